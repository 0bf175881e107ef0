import QtQuick 2.15
import "Utils.js" as Utils

// The dynamics page of an effect return, inside its strip: the channel page
// on the strip delegate's channel, always at full size, sized by its host.
CompressorPanel {
    mixerChModel: typeof mixerChannel !== "undefined" ? mixerChannel : null
    graphSize: 353 * scaleFactor
    anchors.fill: undefined

    function ratioText(v) {
        return Utils.vToDynRatio(v)
    }
    function attackTime(v) {
        return Utils.vtoDynAttack(v)
    }
    function releaseTime(v) {
        return Utils.vtoDynRelease(v)
    }
    // The effect return's knee is a plain property.
    function writeSoftKnee(checked) {
        if (m)
            m.dynSoftKnee = checked
    }
}
