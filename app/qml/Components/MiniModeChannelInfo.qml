import QtQuick 2.15
import "../CustomControls"

// One channel as a narrow tile of the compact view: colour bar, image,
// number, mute, meters and where its fader stands. Given a channel, the
// marker shows its send to the selected aux bus in aux-send mode and its
// gain otherwise, and the mute button does the same.
Rectangle {
    id: tile

    property alias channelNumber: channelNumber
    property alias mute: mute
    property alias vuMeter: vuMeterL
    property alias vuMeterL: vuMeterL
    property alias vuMeterR: vuMeterR
    property alias colorCoding: colorCoding
    property alias fader: fader
    property alias channelInfoImgSrc: image

    property QtObject channel: null
    // False where the button works on the channel's own mute in every mode.
    property bool muteFollowsAuxSend: true
    property real levelL: 0
    property real levelR: 0
    readonly property bool auxSendMode: mixerModel.auxSendMode
    readonly property bool metersOff: mixerModel.isDisconnected || mixerModel.inOfflineMode
    readonly property bool muteOnSend: auxSendMode && muteFollowsAuxSend

    width: 70 * scaleFactor
    height: 395 * scaleFactor
    radius: 10
    color: Qt.rgba(0, 0, 0, 0.4)

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10 * scaleFactor

        Rectangle {
            id: colorCoding
            anchors.horizontalCenter: parent.horizontalCenter
            width: 54 * scaleFactor
            height: 2
            color: "transparent"
        }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 65 * scaleFactor
            height: 67 * scaleFactor
            color: "#142632"

            Image {
                id: image
                anchors.centerIn: parent
                width: 40 * scaleFactor
                height: 40 * scaleFactor
                fillMode: Image.PreserveAspectFit
            }
        }

        ChannelLabel {
            id: channelNumber
            anchors.horizontalCenter: parent.horizontalCenter
            width: 66 * scaleFactor
            text: "CH 1"
        }

        ImageButton {
            id: mute
            objectName: "miniMute"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 42 * scaleFactor
            height: 42 * scaleFactor
            checked: tile.channel ? (tile.muteOnSend ? tile.channel.auxSendMute : tile.channel.mute) : false
            backgroundImage.source: checked ? "qrc:///Icons/MuteOFFIcon.png" : "qrc:///Icons/MuteONIcon.png"
            onClicked: {
                if (!tile.channel)
                    return
                if (tile.muteOnSend)
                    tile.channel.auxSendMute = !tile.channel.auxSendMute
                else
                    tile.channel.mute = !tile.channel.mute
            }
        }

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 55 * scaleFactor
            height: 205 * scaleFactor

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                height: parent.height
                spacing: 4 * scaleFactor

                Meter {
                    id: vuMeterL
                    objectName: "miniMeterL"
                    height: parent.height
                    level: tile.metersOff ? 0 : tile.levelL
                }
                Meter {
                    id: vuMeterR
                    objectName: "miniMeterR"
                    visible: false
                    height: parent.height
                    level: tile.metersOff ? 0 : tile.levelR
                }
            }

            MiniModeFaderMarker {
                id: fader
                objectName: "miniFader"
                anchors.horizontalCenter: parent.horizontalCenter
                height: parent.height
                markerWidth: (vuMeterR.visible ? 55 : 35) * scaleFactor
                markerColor: tile.auxSendMode ? "#F5A623" : "#33B5E5"
                value: tile.channel ? (tile.auxSendMode ? tile.channel.auxSendGain : tile.channel.gain) : 0
            }
        }
    }
}
