import QtQuick 2.15

// A switch with a knob in the colour of its state: right and "ON" while
// checked, left and "OFF" otherwise. Texts are sized in pixels so that they
// stay within their halves at any screen resolution. A click only asks: the
// owner binds checked to its model and changes the model.
Rectangle {
    id: toggle

    property bool checked: false
    property string textChecked: "ON"
    property string textUnChecked: "OFF"
    property color colorChecked: "#6EA62A"
    property color colorUnChecked: "#FF776C"

    // For the owner, which turns the model's state over.
    signal clicked

    width: 100 * scaleFactor
    height: 40 * scaleFactor
    radius: height / 2
    color: "#2E414F"
    state: checked ? "ON" : "OFF"

    Rectangle {
        id: knob
        width: toggle.width / 2
        height: toggle.height
        radius: height / 2
        x: toggle.checked ? toggle.width - width : 0
        color: toggle.checked ? toggle.colorChecked : toggle.colorUnChecked
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.horizontalCenterOffset: -toggle.width / 4
        anchors.verticalCenter: parent.verticalCenter
        text: toggle.textUnChecked
        textFormat: Text.PlainText
        font.pixelSize: 14 * fontFactor
        color: toggle.checked ? "white" : "#171F2B"
        opacity: toggle.checked ? 0.6 : 1.0
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.horizontalCenterOffset: toggle.width / 4
        anchors.verticalCenter: parent.verticalCenter
        text: toggle.textChecked
        textFormat: Text.PlainText
        font.pixelSize: 14 * fontFactor
        color: toggle.checked ? "#171F2B" : "white"
        opacity: toggle.checked ? 1.0 : 0.6
    }

    MouseArea {
        anchors.fill: parent
        onClicked: toggle.clicked()
    }
}
