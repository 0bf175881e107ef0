import QtQuick 2.15

// The channel's send to effect slot 2.
FxSlotStrip {
    slot: 2
    fxModel: mixerModel.fxModel3
    levelProperty: "fxChorus"
    muteProperty: "fxChorusMute"
}
