import QtQuick 2.15

// A list of texts whose current row is highlighted.
ListView {
    id: list

    readonly property string selectedItemText: currentIndex >= 0 && currentItem ? currentItem.rowText : ""
    property int horizontalTextAlignment: Text.AlignHCenter

    signal clicked
    signal doubleClicked

    clip: true
    spacing: 2

    delegate: Item {
        id: row
        readonly property bool current: ListView.isCurrentItem
        readonly property string rowText: typeof modelData === "string" ? modelData
                                          : (model.text !== undefined ? model.text : (model.display !== undefined ? model.display : ""))
        width: list.width
        height: 45 * scaleFactor

        Rectangle {
            anchors.fill: parent
            color: row.current ? "#50E3C2" : "#657280"
            opacity: 0.15
        }

        Text {
            objectName: "rowText"
            anchors.fill: parent
            anchors.leftMargin: 8 * scaleFactor
            anchors.rightMargin: 8 * scaleFactor
            horizontalAlignment: list.horizontalTextAlignment
            verticalAlignment: Text.AlignVCenter
            text: row.rowText
            textFormat: Text.PlainText
            color: "white"
            opacity: row.current ? 1.0 : 0.4
            // A long name takes a second line and then a smaller size before
            // it is cut: names that differ only at their end ("Female
            // Vocal 1", "Female Vocal 2") must not read the same.
            font.pointSize: 16 * fontFactor
            fontSizeMode: Text.Fit
            minimumPointSize: 9 * fontFactor
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        MouseArea {
            anchors.fill: parent
            onClicked: {
                list.currentIndex = index
                list.clicked()
            }
            onDoubleClicked: {
                list.currentIndex = index
                list.doubleClicked()
            }
        }
    }
}
