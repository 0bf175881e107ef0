import QtQuick 2.15
import QvControls 1.0

// Opens the equaliser of the whole system or of a monitor loudspeaker. The
// mixer's strips place it too and set buttonUp and handle btnClicked
// themselves.
StripPageButton {
    id: root

    readonly property bool hasSpeakers: typeof speakersModel !== "undefined" && speakersModel !== null
    property int groupType: hasSpeakers ? speakersModel.selectedGroupType : QmlEnums.None
    property var speaker: hasSpeakers ? speakersModel.selectedSpeaker : null
    property bool isMonitor: speaker ? speaker.group >= QmlEnums.Monitor1 && speaker.group <= QmlEnums.Monitor8 : false

    active: (groupType === QmlEnums.SystemGroup && hasSpeakers
             && (speakersModel.hasMainSpeakers || speakersModel.hasSubSpeakers)) || isMonitor
    hintText: "To adjust, select FULL SYSTEM"
    labelText: "EQ"

    PEQGraph {
        objectName: "eqButtonGraph"
        anchors.fill: parent
        eqModel: appState.eqModel
        // One column per pixel, as the full graph draws; none draws nothing.
        horizontalDivisions: Math.abs(width)
        isButton: true
        simpleComposite: true
        showAxes: false
        compCurveColor: "#32B5E4"
        color: "transparent"
        primaryLineColor: "transparent"
        visibleRatio: qResolution.visibleRatio
    }
}
