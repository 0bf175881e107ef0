import QtQuick 2.15
import QtQuick.Controls 2.15
import "../CustomControls"

// Offered when a strip is dropped on another: group them, pair them, or let
// the dragged channel replace the other.
Popup {
    id: popup
    objectName: "dragDropActionPopup"

    property int channel1: -1
    property int channel2: -1

    function onboardingPauses() {
        var series = onBoardingWizard.getCurrentSeriesID()
        if ((series === "SERIES_INSTRUMENT" || series === "SERIES_CHANNEL") && (channel1 === 0 || channel2 === 0))
            onBoardingWizard.resumeVisible = false
    }

    function act(action) {
        if (action === "group") {
            onboardingPauses()
            mixerModel.group(channel1, channel2)
        } else if (action === "pair") {
            onboardingPauses()
            mixerModel.pair(channel1, channel2)
        } else {
            mixerModel.moveChannel(channel1, channel2)
        }
        close()
    }

    width: 800 * scaleFactor
    height: 370 * scaleFactor
    modal: true
    dim: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0

    background: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.85)
        radius: 10 * scaleFactor
        border.color: "black"
    }

    contentItem: Item {
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 30 * scaleFactor
            spacing: 20 * scaleFactor

            Repeater {
                model: [
                    { "action": "group", "image": "qrc:///Icons/Icon_Group.png", "title": "Group Channel",
                      "text": "Group both these channels and be controlled  independently" },
                    { "action": "pair", "image": "qrc:///Icons/Icon_Pair_popup.png", "title": "Pair",
                      "text": "Pair these channels and control both the channels at the same time" },
                    { "action": "replace", "image": "qrc:///Icons/Icon_ReplaceChannel.png", "title": "Replace Channel",
                      "text": "Replaces the channel with the new instrument" }
                ]

                Rectangle {
                    objectName: modelData.action + "Tile"
                    width: 240 * scaleFactor
                    height: 250 * scaleFactor
                    color: "#101b20"
                    radius: 8 * scaleFactor

                    Column {
                        anchors.fill: parent
                        anchors.margins: 15 * scaleFactor
                        spacing: 10 * scaleFactor

                        Image {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 80 * scaleFactor
                            height: 80 * scaleFactor
                            source: modelData.image
                            fillMode: Image.PreserveAspectFit
                        }

                        Text {
                            width: parent.width
                            text: modelData.title
                            textFormat: Text.PlainText
                            color: "white"
                            font.pointSize: 18 * fontFactor
                            horizontalAlignment: Text.AlignHCenter
                        }

                        Text {
                            width: parent.width
                            text: modelData.text
                            textFormat: Text.PlainText
                            color: "#9B9B9B"
                            font.pointSize: 14 * fontFactor
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignHCenter
                        }
                    }

                    MouseArea {
                        anchors.fill: parent
                        onClicked: popup.act(modelData.action)
                    }
                }
            }
        }

        ImageButton {
            objectName: "dragDropCancelButton"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 20 * scaleFactor
            width: 100 * scaleFactor
            height: 40 * scaleFactor
            text: "Cancel"
            buttonText.color: "#657280"
            onClicked: popup.close()
        }
    }
}
