import QtQuick 2.15
import ChannelInfo 1.0
import MediaPlayer 1.0
import "../CustomControls"

// The mixer's media player in the channel list: transport, record and the
// player's strip controls; expanded, the playlists and tracks of the USB
// stick. It works on the player alone, not on the row's channel.
ChannelStripBase {
    id: player

    property QtObject channel: mediaPlayer
    property alias info: info
    property alias controls: controls
    property alias playLists: playLists
    property alias tracks: tracks
    property int resizeDuration: 300
    readonly property bool usbPresent: channel.isUSBPresent
    // Changes with the current playlist row and with that row's text.
    readonly property string playListKey: playLists.row >= 0 ? playLists.row + "\n" + selectedPlayList() : ""

    // The playlist a chosen track belongs to: the playlist row chosen, else
    // the player's current playlist.
    readonly property string trackPlayList: playLists.row >= 0 ? selectedPlayList() : channel.currentPlayList

    function selectedPlayList() {
        return playLists.row >= 0 ? channel.playList[playLists.row] : ""
    }

    // Paused or stopped, the track waits for the next play, which switches
    // to it; playing, it switches at once.
    function chooseTrack(row) {
        var playList = trackPlayList
        if (playList === "")
            return
        tracks.row = row
        var track = channel.tracks[row]
        if (channel.playerState === MediaPlayer.PAUSE || channel.playerState === MediaPlayer.STOP) {
            channel.setCurrentPlayList(playList)
            channel.setCurrentTrack(track)
        } else {
            channel.switchTrack(playList, track)
        }
    }

    objectName: "playBackStrip"
    height: parent ? parent.height : 600 * scaleFactor
    channelView: expanded ? ChannelInfo.ExpandedView : ChannelInfo.NormalView
    expandedWidth: 600 * scaleFactor
    channelNumberText: "PLAYER"
    Behavior on width { NumberAnimation { duration: player.resizeDuration } }

    onUsbPresentChanged: {
        if (!usbPresent)
            expanded = false
    }
    onPlayListKeyChanged: {
        if (playListKey !== "")
            channel.getTracksForPlayList(selectedPlayList())
    }

    Connections {
        target: player.channel
        function onIsRecordingActiveChanged() {
            if (!player.channel.isRecordingActive && playLists.row >= 0)
                player.channel.getTracksForPlayList(player.selectedPlayList())
        }
        // A playlist keeps its row while the list still reaches it.
        function onPlayListChanged() {
            if (playLists.row >= player.channel.playList.length)
                playLists.row = -1
        }
        function onTracksChanged() {
            tracks.row = -1
        }
    }

    ChannelStripInfo {
        id: info
        anchors.top: parent.top
        anchors.left: parent.left
        width: player.expanded ? parent.width : 137 * scaleFactor
        channelView: player.channelView
        groupSelectButton.visible: false
        groupSelectButton.enabled: false
        dragArea.enabled: false
        channelNameEdit.readOnly: true
        channelInfoImgSrc: "qrc:///Icons/MusicPlayer.png"
        channelInstrumentText: "Player L-R"
        channelNameText: player.usbPresent ? "USB Present" : "USB Not Present"
        channelInputNameText: player.channel.currentPlayList
        channelPresetText: player.channel.currentTrack
        editButton.objectName: "playerEdit"
        editButton.enabled: player.usbPresent
        editButton.opacity: player.usbPresent ? 1 : 0.4
        editButton.onClicked: player.expanded = true
        editShortcut.enabled: player.usbPresent
        editShortcut.onDoubleClicked: player.expanded = true
        okButton.visible: false
        closeButton.onClicked: player.expanded = false
    }

    StereoStripControls {
        id: controls
        anchors.top: info.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10 * scaleFactor
        anchors.left: parent.left
        channel: player.channel
        namePrefix: "player"
        label: "PLAYER L-R"
        buttons: Grid {
            columns: 2
            spacing: 8 * scaleFactor

            PlayerButton {
                objectName: "playerPlay"
                // What a press does: pause while playing, else play.
                backgroundImage.source: player.channel.playerState === MediaPlayer.PLAY
                                        ? "qrc:///Icons/Icon_Pause.png" : "qrc:///Icons/Icon_Play.png"
                onClicked: {
                    if (player.channel.playerState === MediaPlayer.PLAY)
                        player.channel.pause()
                    else
                        player.channel.play()
                }
            }
            PlayerButton {
                objectName: "playerRecord"
                enabled: player.channel.recEnabled
                opacity: enabled ? 1 : 0.5
                backgroundImage.source: player.channel.isRecordingActive
                                        ? "qrc:///Icons/Icon_RecordEnabledActive.png"
                                        : player.channel.recEnabled ? "qrc:///Icons/Icon_RecordEnabled.png"
                                                                    : "qrc:///Icons/Icon_RecordDisabled.png"
                onClicked: player.channel.recordToggle()
            }
            PlayerButton {
                objectName: "playerPrev"
                backgroundImage.source: "qrc:///Icons/Icon_Prev.png"
                onClicked: player.channel.prev()
            }
            PlayerButton {
                objectName: "playerNext"
                backgroundImage.source: "qrc:///Icons/Icon_Next.png"
                onClicked: player.channel.next()
            }
        }
    }

    Image {
        id: splitter
        visible: player.expanded
        anchors.left: controls.right
        anchors.top: info.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20 * scaleFactor
        width: 6 * scaleFactor
        source: "qrc:///Icons/Splitter.png"
        fillMode: Image.Stretch
    }

    Row {
        id: lists
        visible: player.expanded
        anchors.left: splitter.right
        anchors.right: parent.right
        anchors.top: info.bottom
        anchors.bottom: parent.bottom
        anchors.margins: 10 * scaleFactor
        spacing: 10 * scaleFactor
        opacity: player.expanded ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 1000 } }

        PlayerList {
            id: playLists
            objectName: "playerPlayLists"
            title: "Playlists"
            model: player.channel.playList
            onChosen: playLists.row = row
        }

        PlayerList {
            id: tracks
            objectName: "playerTracks"
            title: "Tracks"
            model: player.channel.tracks
            // A track is played from a playlist: none known, none can be chosen.
            enabled: player.trackPlayList !== ""
            opacity: enabled ? 1 : 0.4
            onChosen: player.chooseTrack(row)
        }
    }

    component PlayerButton: ImageButton {
        width: 42 * scaleFactor
        height: 42 * scaleFactor
        backgroundRect.color: "black"
        backgroundRect.opacity: 0.5
        backgroundRect.radius: 6 * scaleFactor
    }

    // A titled list of names with arrows moving its current row, -1 for none.
    component PlayerList: Column {
        id: column

        property string title
        property var model
        property int row: -1
        property alias list: list

        // A row was clicked.
        signal chosen(int row)

        // The list's own current index is not used: a new model resets it.
        onRowChanged: {
            if (row >= 0)
                list.positionViewAtIndex(row, ListView.Contain)
        }

        width: (lists.width - lists.spacing) / 2
        height: lists.height
        spacing: 8 * scaleFactor

        Text {
            text: column.title
            textFormat: Text.PlainText
            color: "white"
            font.pointSize: 16 * fontFactor
        }

        ImageButton {
            objectName: column.objectName + "Up"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 30 * scaleFactor
            height: 20 * scaleFactor
            backgroundImage.source: "qrc:///Icons/UpArrow.png"
            onClicked: {
                if (column.row > 0)
                    --column.row
            }
        }

        ListView {
            id: list
            objectName: column.objectName + "List"
            width: parent.width
            height: parent.height - 4 * parent.spacing - 70 * scaleFactor
            clip: true
            model: column.model
            delegate: Text {
                objectName: column.objectName + "Row" + index
                width: list.width
                height: 30 * scaleFactor
                // Names from the mixer's USB stick.
                textFormat: Text.PlainText
                text: modelData
                color: index === column.row ? "white" : "#9B9B9B"
                font.pointSize: 14 * fontFactor
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                MouseArea {
                    anchors.fill: parent
                    onClicked: column.chosen(index)
                }
            }
        }

        ImageButton {
            objectName: column.objectName + "Down"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 30 * scaleFactor
            height: 20 * scaleFactor
            backgroundImage.source: "qrc:///Icons/DownArrow.png"
            onClicked: {
                if (column.row < list.count - 1)
                    ++column.row
            }
        }
    }
}
