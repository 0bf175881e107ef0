import QtQuick 2.15

// The media player in the compact view; it works on the player, not on the
// row's channel.
MiniModeChannelInfo {
    channel: mediaPlayer
    levelL: auxSendMode ? mediaPlayer.auxSendVuPostL : mediaPlayer.vuPostFaderL
    levelR: auxSendMode ? mediaPlayer.auxSendVuPostR : mediaPlayer.vuPostFaderR
    channelInfoImgSrc.source: "qrc:///Icons/MusicPlayer.png"
    channelNumber.text: "PLAYER"
    vuMeterR.visible: true
}
