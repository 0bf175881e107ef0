import QtQuick 2.15

// The line input in the compact view.
MiniModeChannelInfo {
    channel: mixerChannel
    levelL: auxSendMode ? mixerChannel.auxSendVuPostL : mixerChannel.vuPostFaderL
    levelR: auxSendMode ? mixerChannel.auxSendVuPostR : mixerChannel.vuPostFaderR
    colorCoding.color: "white"
    channelInfoImgSrc.source: "qrc:///Icons/Icon_PairInactive.png"
    channelNumber.text: "LINE IN"
    vuMeterR.visible: true
}
