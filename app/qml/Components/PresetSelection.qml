import QtQuick 2.15
import "../CustomControls"

// The input type, phantom power and channel preset lists of an expanded
// strip. The embedding strip provides mixerChannel and, for a stereo pair,
// pairModel; while the channel is paired the pair's names are shown and set.
Item {
    id: selection

    property alias phantom: phantomButton
    property alias inputTypeUpButton: inputTypeUp
    property alias inputTypeDownButton: inputTypeDown
    property alias inputTypeList: inputTypeList
    property alias presetUpButton: presetUp
    property alias presetDownButton: presetDown
    property alias presetList: presetList

    readonly property var inputTypes: ["Zog RVBi Mic", "Zog T7i Mic", "vqm Tp4", "Direct Box", "1/4\" Line Level",
        "XLR Live Level", "Microphone"]

    // The embedding strip's names; a strip without a pair has no pairModel.
    readonly property var channel: typeof mixerChannel !== "undefined" ? mixerChannel : null
    readonly property var pair: typeof pairModel !== "undefined" ? pairModel : null

    function paired() {
        return channel !== null && channel.isPaired() && pair !== null
    }

    function followInput(ownName) {
        if (channel === null)
            return
        var name = !ownName && paired() ? pair.inputName : channel.inputName
        inputTypeList.currentIndex = inputTypes.indexOf(name)
    }

    function followPreset(name) {
        presetList.currentIndex = presetList.model ? presetList.model.indexOf(name) : -1
    }

    function recall(name) {
        if (paired())
            pair.loadPreset(name)
        else if (channel !== null)
            channel.preset.loadPreset(name)
    }

    // Moves the highlight by step within the list and recalls what it shows,
    // also at an end.
    function stepPreset(step) {
        var next = presetList.currentIndex + step
        if (next >= 0 && next < presetList.count)
            presetList.currentIndex = next
        if (presetList.currentIndex >= 0)
            recall(presetList.selectedItemText)
    }

    // The two lists share the height the other rows leave, in whole rows.
    readonly property real rowPitch: 47 * scaleFactor
    readonly property real fixedHeight: 3 * inputCaption.height + 4 * inputTypeUp.height + phantomButton.height
                                        + 10 * column.spacing
    readonly property real listHeight: Math.max(1, Math.floor((height - fixedHeight) / 2 / rowPitch)) * rowPitch
                                       - 2 * scaleFactor

    implicitWidth: 137 * scaleFactor
    implicitHeight: 400 * scaleFactor

    Behavior on width {
        NumberAnimation {
            duration: 300
        }
    }
    Behavior on opacity {
        NumberAnimation {
            duration: 1000
        }
    }

    Component.onCompleted: {
        followInput(false)
        if (channel !== null)
            followPreset(channel.presetName)
    }
    onVisibleChanged: followInput(false)

    Connections {
        target: selection.channel
        ignoreUnknownSignals: true
        function onInputNameChanged() {
            selection.followInput(false)
        }
        function onStereoIndexChanged() {
            selection.followInput(true)
        }
        function onPresetNameChanged() {
            selection.followPreset(selection.channel.presetName)
        }
    }

    Connections {
        target: selection.channel ? selection.channel.preset : null
        ignoreUnknownSignals: true
        function onPresetNameListChanged() {
            selection.followPreset(selection.paired() ? selection.pair.presetText : selection.channel.presetName)
        }
    }

    Connections {
        target: selection.pair
        ignoreUnknownSignals: true
        function onInputNameChanged() {
            selection.followInput(false)
        }
    }

    component Caption: Text {
        width: parent.width
        // The column is narrow: a caption wraps rather than run over the divider.
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        color: "white"
        font.pixelSize: 16 * fontFactor
    }

    component Arrow: Image {
        width: parent.width
        height: 10 * scaleFactor
        fillMode: Image.PreserveAspectFit
        signal clicked
        MouseArea {
            anchors.fill: parent
            onClicked: parent.clicked()
        }
    }

    Column {
        id: column
        anchors.fill: parent
        spacing: 10 * scaleFactor

        Caption {
            id: inputCaption
            text: "Select Input Type"
        }
        Arrow {
            id: inputTypeUp
            objectName: "inputTypeUp"
            source: "qrc:///Icons/UpArrow.png"
            onClicked: if (inputTypeList.currentIndex > 0) inputTypeList.currentIndex -= 1
        }
        CustomListView {
            id: inputTypeList
            objectName: "inputTypeList"
            width: parent.width
            height: selection.listHeight
            model: selection.inputTypes
            onClicked: {
                if (selection.paired())
                    selection.pair.inputName = selectedItemText
                else if (selection.channel !== null)
                    selection.channel.inputName = selectedItemText
            }
        }
        Arrow {
            id: inputTypeDown
            objectName: "inputTypeDown"
            source: "qrc:///Icons/DownArrow.png"
            onClicked: if (inputTypeList.currentIndex < inputTypeList.count - 1) inputTypeList.currentIndex += 1
        }

        Caption {
            text: "Phantom power"
        }
        ImageButton {
            id: phantomButton
            objectName: "phantomButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 110 * scaleFactor
            height: 45 * scaleFactor
            text: "Phantom"
            buttonText.anchors.horizontalCenterOffset: 12 * scaleFactor
            buttonText.color: checked ? "#ff776c" : "#657280"
            buttonText.font.pointSize: 16 * fontFactor
            Image {
                anchors.right: phantomButton.buttonText.left
                anchors.rightMargin: 5 * scaleFactor
                anchors.verticalCenter: parent.verticalCenter
                height: 20 * scaleFactor
                width: height
                fillMode: Image.PreserveAspectFit
                source: phantomButton.checked ? "qrc:///Icons/PhantomOn.png" : "qrc:///Icons/PhantomOff.png"
            }
        }

        Caption {
            text: "Select a Preset"
        }
        Arrow {
            id: presetUp
            objectName: "presetUp"
            source: "qrc:///Icons/UpArrow.png"
            onClicked: selection.stepPreset(-1)
        }
        CustomListView {
            id: presetList
            objectName: "presetList"
            width: parent.width
            height: selection.listHeight
            model: selection.channel && selection.channel.preset ? selection.channel.preset.presetNameList : []
            onClicked: selection.recall(selectedItemText)
        }
        Arrow {
            id: presetDown
            objectName: "presetDown"
            source: "qrc:///Icons/DownArrow.png"
            onClicked: selection.stepPreset(1)
        }
    }
}
