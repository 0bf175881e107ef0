import QtQuick 2.15

// A jack of the mixer's device panel: a combo jack (dark centre, three
// holes) or an XLR jack (three pins), with its label and an optional number
// badge (0 shows none). Colours tell input from output, selection and
// whether the attached device is matched.
Item {
    id: jack

    property bool isCombo: false
    property string label: ""
    property int number: 0
    property bool isSelected: false
    property bool isMatched: false
    property bool hasDevice: false
    property bool isOutput: false

    readonly property color cyan: "#33B5E5"
    readonly property color halfCyan: Qt.rgba(0.2, 0.71, 0.9, 0.5)
    readonly property color dark: "#071623"
    readonly property color pinColor: !isOutput || hasDevice || isSelected ? dark : halfCyan
    readonly property color innerColor: {
        if (isSelected)
            return "white"
        if (hasDevice)
            return isMatched ? Qt.rgba(0.43, 0.65, 0.16, 0.5) : Qt.rgba(1, 0.47, 0.42, 0.5)
        return isOutput ? dark : halfCyan
    }
    readonly property color rimColor: !hasDevice ? cyan : (isMatched ? "#6EA62A" : "#FF776C")

    signal jackClicked

    implicitWidth: 60 * scaleFactor
    implicitHeight: 80 * scaleFactor

    Text {
        id: caption
        objectName: "jackLabel"
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        text: jack.label
        textFormat: Text.PlainText
        color: "white"
        font.pointSize: 9 * fontFactor
    }

    Rectangle {
        id: rim
        objectName: "jackRim"
        anchors.top: caption.bottom
        anchors.topMargin: 4 * scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(jack.width, jack.height - caption.height - 4 * scaleFactor)
        height: width
        radius: width / 2
        color: jack.innerColor
        border.width: 3 * scaleFactor
        border.color: jack.rimColor

        Rectangle {
            visible: jack.isCombo
            anchors.centerIn: parent
            width: parent.width * 0.3
            height: width
            radius: width / 2
            color: jack.dark
        }

        Repeater {
            model: 3
            delegate: Rectangle {
                readonly property real angle: -Math.PI / 2 + index * 2 * Math.PI / 3
                width: rim.width * (jack.isCombo ? 0.1 : 0.14)
                height: width
                radius: width / 2
                x: rim.width / 2 + Math.cos(angle) * rim.width * 0.28 - width / 2
                y: rim.height / 2 + Math.sin(angle) * rim.height * 0.28 - height / 2
                color: jack.isCombo ? jack.dark : jack.pinColor
            }
        }

        MouseArea {
            anchors.fill: parent
            onPressed: jack.jackClicked()
        }
    }

    Rectangle {
        objectName: "jackBadge"
        visible: jack.number !== 0
        anchors.right: rim.right
        anchors.top: rim.top
        width: 18 * scaleFactor
        height: width
        radius: width / 2
        color: jack.cyan
        Text {
            anchors.centerIn: parent
            text: jack.number
            textFormat: Text.PlainText
            color: "white"
            font.pointSize: 8 * fontFactor
        }
    }
}
