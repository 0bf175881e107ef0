import QtQuick 2.15

// A drop-down of texts in the colours of a ButtonThemes set. A click on the
// box opens or closes the list; a click on a row makes it current and closes.
Item {
    id: combo

    property var model: []
    property alias selectedItem: shownText.text
    property alias selectedIndex: list.currentIndex
    property bool isBypassed: false
    property real itemPixelSize: fs10
    property real itemMargin: 8 * qResolution.visibleRatio
    property string colorTheme: "blue"
    property real pointerWidth: 0.3 * height
    property ButtonThemes buttonColors: ButtonThemes {
        colorTheme: combo.colorTheme
        isBypassed: combo.isBypassed
    }
    // A screen that keeps the shown text itself sets this.
    property bool fullyMVC: false

    signal currentIndexChanged

    implicitWidth: 100 * qResolution.visibleRatio
    implicitHeight: 25 * qResolution.visibleRatio
    z: zcombobox

    readonly property real rowHeight: appState.scaleMouseArea(itemPixelSize + 2 * itemMargin)

    Rectangle {
        id: box
        anchors.fill: parent
        border.width: 2 * qResolution.visibleRatio
        radius: 5
        color: combo.buttonColors.fillColor
        border.color: combo.buttonColors.borderColor

        Text {
            id: shownText
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: combo.itemMargin
            anchors.right: pointer.left
            text: combo.model && combo.model.length > 0 ? combo.model[0] : ""
            textFormat: Text.PlainText
            color: combo.buttonColors.textColor
            font.pixelSize: combo.itemPixelSize
            elide: Text.ElideRight
        }

        Canvas {
            id: pointer
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            anchors.rightMargin: combo.itemMargin
            width: combo.pointerWidth
            height: combo.pointerWidth * 0.707
            property color fill: combo.buttonColors.textColor
            onFillChanged: requestPaint()
            onPaint: {
                var ctx = getContext("2d")
                ctx.reset()
                ctx.fillStyle = fill
                ctx.beginPath()
                ctx.moveTo(0, 0)
                ctx.lineTo(width, 0)
                ctx.lineTo(width / 2, height)
                ctx.closePath()
                ctx.fill()
            }
        }

        MouseArea {
            anchors.fill: parent
            onClicked: combo.state = combo.state === "dropDown" ? "" : "dropDown"
        }
    }

    Rectangle {
        id: dropDown
        objectName: "dropDown"
        anchors.top: box.bottom
        anchors.topMargin: 2 * qResolution.visibleRatio
        width: box.width
        height: 0
        clip: true
        radius: 4
        border.width: qResolution.visibleRatio
        color: combo.buttonColors.fillColor
        border.color: combo.buttonColors.borderColor

        ListView {
            id: list
            anchors.fill: parent
            interactive: false
            currentIndex: 0
            model: combo.model
            delegate: Item {
                width: list.width
                height: combo.rowHeight
                Text {
                    anchors.centerIn: parent
                    text: modelData
                    textFormat: Text.PlainText
                    color: combo.buttonColors.textColor
                    font.pixelSize: combo.itemPixelSize
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        combo.state = ""
                        list.currentIndex = index
                    }
                }
            }
            onCurrentIndexChanged: {
                if (!combo.model || currentIndex < 0)
                    return
                if (!combo.fullyMVC)
                    combo.selectedItem = combo.model[currentIndex]
                combo.currentIndexChanged()
            }
        }
    }

    states: State {
        name: "dropDown"
        PropertyChanges { target: dropDown; height: combo.rowHeight * list.count }
    }

    transitions: Transition {
        NumberAnimation { target: dropDown; property: "height"; duration: 100; easing.type: Easing.OutExpo }
    }
}
