import QtQuick 2.15

// The channel's send to effect slot 0.
FxSlotStrip {
    slot: 0
    fxModel: mixerModel.fxModel1
    levelProperty: "fxReverb"
    muteProperty: "fxReverbMute"
}
