import QtQuick 2.15

// A one-line label that stands where a name could be edited: it shows the
// user's text, or the blank text while there is none.
Item {
    id: input

    property bool inEditMode: false
    property string userText
    property string blankText: "NAME"
    property bool isBlankAllowed: false
    property color color: "white"

    signal update(string newText)

    width: parent ? parent.width : implicitWidth
    implicitHeight: label.implicitHeight
    enabled: false

    Text {
        id: label
        anchors.fill: parent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: input.userText.length > 0 ? input.userText : input.blankText
        textFormat: Text.PlainText
        color: input.color
        font.pointSize: 14 * fontFactor
        elide: Text.ElideRight
    }
}
