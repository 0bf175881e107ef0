import QtQuick 2.15

// The channel's send to effect slot 3.
FxSlotStrip {
    slot: 3
    fxModel: mixerModel.fxModel4
    levelProperty: "fxRoom"
    muteProperty: "fxRoomMute"
}
