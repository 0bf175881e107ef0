import QtQuick 2.15

// The channel's send to effect slot 1.
FxSlotStrip {
    slot: 1
    fxModel: mixerModel.fxModel2
    levelProperty: "fxDelay"
    muteProperty: "fxDelayMute"
}
