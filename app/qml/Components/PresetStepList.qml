import QtQuick 2.15
import "../CustomControls"

// A strip's expanded preset list: a title, the names between an up and a down
// arrow, the current row following the owner's index. A click on a row, or an
// arrow, makes that row current and asks the owner to load it; the up arrow on
// the first row (or the down arrow on the last) loads that row again.
Column {
    id: pane

    property alias title: title.text
    property var names: []
    // The owner's current row; the list follows it whatever was clicked before.
    property int current: -1
    property alias list: list
    property alias upArrow: upArrow
    property alias downArrow: downArrow

    signal load(string name)

    function loadRow(row) {
        if (row >= 0 && row < names.length)
            load(names[row])
    }

    function step(by) {
        var row = list.currentIndex + by
        if (row >= 0 && row < names.length)
            list.currentIndex = row
        loadRow(list.currentIndex)
    }

    onCurrentChanged: list.currentIndex = current

    spacing: 8 * scaleFactor

    Text {
        id: title
        textFormat: Text.PlainText
        width: parent.width
        color: "white"
        font.pointSize: 16 * fontFactor
        wrapMode: Text.WordWrap
    }

    ImageButton {
        id: upArrow
        objectName: "presetUpArrow"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 30 * scaleFactor
        height: 20 * scaleFactor
        backgroundImage.source: "qrc:///Icons/UpArrow.png"
        onClicked: pane.step(-1)
    }

    ListView {
        id: list
        objectName: "presetStepList"
        readonly property real rowHeight: 30 * scaleFactor
        width: parent.width
        // Whole rows only: a row cut at the bottom reads as another name.
        height: Math.floor(250 * scaleFactor / rowHeight) * rowHeight
        clip: true
        model: pane.names
        currentIndex: pane.current
        delegate: Text {
            objectName: "presetRow" + index
            width: list.width
            height: list.rowHeight
            // Names come from the mixer, shown on one line as they are. A
            // long one shrinks before it is cut: "Medium Hall" and "Medium
            // Room" cut alike read as one.
            textFormat: Text.PlainText
            text: modelData
            color: ListView.isCurrentItem ? "white" : "#9B9B9B"
            font.pointSize: 14 * fontFactor
            fontSizeMode: Text.HorizontalFit
            minimumPointSize: 6
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    list.currentIndex = index
                    pane.loadRow(index)
                }
            }
        }
    }

    ImageButton {
        id: downArrow
        objectName: "presetDownArrow"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 30 * scaleFactor
        height: 20 * scaleFactor
        backgroundImage.source: "qrc:///Icons/DownArrow.png"
        onClicked: pane.step(1)
    }
}
