import QtQuick 2.15
import ChannelInfo 1.0
import "../CustomControls"
import "../CustomControls/NameRefusal.js" as NameRefusal

// The top of a strip: instrument, names and the buttons acting on the strip.
// Collapsed it is a compact column; expanded it offers the name for editing.
Item {
    id: info

    property string colorCoding: "transparent"
    property string channelInfoImgSrc
    property string channelInstrumentText
    property string channelNameText
    property string channelInputNameText
    property string channelPresetText
    property int channelView: ChannelInfo.EmptyView
    property alias channelNameEdit: nameEdit
    property alias editButton: editButton
    property alias okButton: okButton
    property alias closeButton: closeButton
    property alias groupSelectButton: groupSelectButton
    property alias dragArea: dragArea
    property alias editShortcut: editShortcut
    // Where a tip pointing at the selection button must leave the texts
    // readable; the head alone when not set.
    property Item selectionTipArea: null

    // The user typed a name the field accepts.
    signal nameEdited(string text)

    readonly property bool expandedView: channelView === ChannelInfo.ExpandedView

    // A name from the model replaces what the field shows.
    onChannelNameTextChanged: {
        if (nameEdit.text !== channelNameText)
            nameEdit.text = channelNameText
    }

    width: 136 * scaleFactor
    height: 186 * scaleFactor
    clip: true
    // A strip fades in when it is given an instrument, but an emptied one
    // goes at once: its names faded out over the empty slot.
    visible: channelView !== ChannelInfo.EmptyView
    opacity: channelView === ChannelInfo.EmptyView ? 0 : 1
    Behavior on opacity { NumberAnimation { duration: 1000 } }

    Column {
        id: compact
        visible: !info.expandedView
        anchors.horizontalCenter: parent.horizontalCenter
        width: 129 * scaleFactor

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width / 1.7
            height: 2
            color: info.colorCoding
        }

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 20 * scaleFactor
            height: 10 * scaleFactor
            source: "qrc:///Icons/Icon_Drag.png"
            fillMode: Image.PreserveAspectFit
        }

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40 * scaleFactor
            height: 40 * scaleFactor
            source: info.channelInfoImgSrc
            fillMode: Image.PreserveAspectFit

            MouseArea {
                id: dragArea
                objectName: "dragArea"
                anchors.fill: parent
            }
        }

        Text {
            width: parent.width
            height: 18 * scaleFactor
            text: info.channelInstrumentText
            textFormat: Text.PlainText
            color: "white"
            opacity: 0.4
            font.pointSize: 16 * fontFactor
            // On smaller screens the line is lower than the font, and a long
            // name wider than the strip: shrink the text rather than cut it
            // or let it run into the user name below.
            fontSizeMode: Text.Fit
            minimumPointSize: 8
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        Item {
            width: parent.width
            height: 96 * scaleFactor

            Rectangle {
                anchors.fill: parent
                color: "#657280"
                opacity: 0.15
            }

            Column {
                anchors.fill: parent
                Repeater {
                    model: [info.channelNameText, info.channelInputNameText, info.channelPresetText]
                    Text {
                        width: parent.width
                        height: 30 * scaleFactor
                        text: modelData
                        textFormat: Text.PlainText
                        color: "#9B9B9B"
                        font.pointSize: 16 * fontFactor
                        // A long name shrinks before it is cut, and a line
                        // lower than the font (smaller screens) shrinks it
                        // too rather than run into the lines around it.
                        fontSizeMode: Text.Fit
                        minimumPointSize: 7
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }

            MouseArea {
                id: editShortcut
                objectName: "editShortcut"
                anchors.fill: parent
            }
        }
    }

    Column {
        id: expandedLook
        visible: info.expandedView
        y: 50 * scaleFactor
        x: 5 * scaleFactor
        width: parent.width - 10 * scaleFactor
        spacing: 8 * scaleFactor

        Image {
            visible: info.channelInstrumentText === ""
            width: 65 * scaleFactor
            height: 55 * scaleFactor
            source: info.channelInfoImgSrc
            fillMode: Image.PreserveAspectFit
        }

        Row {
            visible: info.channelInstrumentText !== ""
            spacing: 8 * scaleFactor
            Image {
                width: 55 * scaleFactor
                height: 55 * scaleFactor
                source: "qrc:///Icons/EmptyStripTextBackground.png"
                Image {
                    anchors.fill: parent
                    anchors.margins: 8 * scaleFactor
                    source: info.channelInfoImgSrc
                    fillMode: Image.PreserveAspectFit
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: info.channelInstrumentText
                textFormat: Text.PlainText
                color: "white"
                opacity: 0.4
                font.pointSize: 16 * fontFactor
            }
        }

        TextInput {
            id: nameEdit
            objectName: "channelNameEdit"
            width: parent.width
            height: 30 * scaleFactor
            text: info.channelNameText
            color: "white"
            font.pointSize: 18 * fontFactor
            maximumLength: 20
            validator: RegExpValidator { regExp: /^[a-zA-Z0-9 ']{0,20}$/ }
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            onTextEdited: info.nameEdited(text)
            // The validator drops any other character without a word: say
            // why, as a name holding "^" or a line break cannot reach the mixer.
            Keys.onPressed: {
                var refusal = NameRefusal.forCharacter(event.text, /^[a-zA-Z0-9 ']$/, "a channel name",
                                                       "letters, figures, spaces and ' only")
                if (refusal.length > 0) {
                    nameRefusal.text = refusal
                    nameRefusalTimer.restart()
                }
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: nameEdit.text === ""
                text: "NAME"
                color: "grey"
                font.pointSize: 18 * fontFactor
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: "#657280"
        }

        Text {
            id: nameRefusal
            objectName: "channelNameRefusal"
            width: parent.width
            visible: text.length > 0
            textFormat: Text.PlainText
            color: "#ed8c84"
            wrapMode: Text.Wrap
            font.pointSize: 11 * fontFactor

            Timer {
                id: nameRefusalTimer
                interval: 3000
                onTriggered: nameRefusal.text = ""
            }
        }
    }

    ImageButton {
        id: groupSelectButton
        objectName: "groupSelectButton"
        property Item tipLabelArea: info.selectionTipArea
        x: 0
        y: 0
        width: 40 * scaleFactor
        height: 40 * scaleFactor
        backgroundImage.source: checked ? "qrc:///Icons/Icon_Selected.png" : "qrc:///Icons/Icon_UnSelected.png"
    }

    ImageButton {
        id: editButton
        anchors.right: parent.right
        anchors.top: parent.top
        width: 40 * scaleFactor
        height: 40 * scaleFactor
        visible: info.channelView === ChannelInfo.NormalView
        backgroundImage.source: "qrc:///Icons/Icon_ChannelActions.png"
    }

    Row {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 5 * scaleFactor
        visible: info.expandedView
        spacing: 5 * scaleFactor

        ImageButton {
            id: closeButton
            objectName: "closeButton"
            width: 30 * scaleFactor
            height: 30 * scaleFactor
            backgroundImage.source: "qrc:///Icons/Icon_Collapse.png"
        }

        ImageButton {
            id: okButton
            objectName: "okButton"
            width: 30 * scaleFactor
            height: 30 * scaleFactor
            backgroundImage.source: "qrc:///Icons/Icon_Cancel.png"
            backgroundImage.opacity: 0.5
        }
    }
}
