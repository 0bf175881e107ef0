import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../CustomControls"

// The controls acting on both legs of a stereo pair.
Item {
    id: master

    property QtObject pair: pairModel
    property string phantomSource: "qrc:///Icons/PhantomOff.png"
    property alias preAmpControl: preAmpControl
    property alias panCtrl: panCtrl
    property alias muteButton: muteButton
    property alias soloButton: soloButton
    property alias pairFaderCtrl: pairFaderCtrl
    // The pair's fader writes at most once in this period while held.
    property alias faderInterval: faderPacer.interval
    readonly property bool metersOff: mixerModel.isDisconnected || mixerModel.inOfflineMode

    width: 137 * scaleFactor

    QtObject {
        id: follow
        property bool fromModel: false
        function show(control, value) {
            fromModel = true
            control.value = value
            fromModel = false
        }
    }

    Component.onCompleted: {
        follow.show(preAmpControl, pair.inputGain)
        follow.show(panCtrl, pair.pan)
        follow.show(pairFaderCtrl, pair.gain)
    }

    Connections {
        target: master.pair
        function onInputGainChanged() { follow.show(preAmpControl, master.pair.inputGain) }
        function onPanChanged() { follow.show(panCtrl, master.pair.pan) }
        function onGainChanged() {
            if (!pairFaderCtrl.pressed)
                follow.show(pairFaderCtrl, master.pair.gain)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.bottomMargin: 10 * scaleFactor
        spacing: 12 * scaleFactor

        Grid {
            Layout.alignment: Qt.AlignHCenter
            columns: 2
            spacing: 4 * scaleFactor
            Repeater {
                model: master.pair
                ChannelLabel {
                    text: "CH " + (mixerChannel.channelIndex + 1)
                }
            }
        }

        Item {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 137 * scaleFactor
            Layout.preferredHeight: 122 * scaleFactor

            Text {
                id: preAmpCaption
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Preamp"
                color: "#657280"
                font.pointSize: 16 * fontFactor
            }

            // After the caption, as on a single strip: at a fixed place it
            // lay over the caption's last letter on larger fonts.
            Image {
                objectName: "pairPhantomMark"
                anchors.left: preAmpCaption.right
                anchors.leftMargin: 4 * scaleFactor
                anchors.verticalCenter: preAmpCaption.verticalCenter
                width: 8 * scaleFactor
                height: 8 * scaleFactor
                source: master.phantomSource
            }

            DialZoom {
                id: preAmpControl
                objectName: "preAmpControl"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                width: 90 * scaleFactor
                height: 90 * scaleFactor
                from: 0
                to: 1
                stepSize: 0.01
                valueText: master.pair ? master.pair.inputGainInDB : ""
                onValueChanged: {
                    if (!follow.fromModel)
                        master.pair.inputGain = value
                }
            }
        }

        PanZoom {
            id: panCtrl
            objectName: "panCtrl"
            Layout.alignment: Qt.AlignHCenter
            from: 0
            to: 1
            stepSize: 0.01
            onValueChanged: {
                if (!follow.fromModel)
                    master.pair.pan = value
            }
        }

        ImageButton {
            id: muteButton
            objectName: "pairMute"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 50 * scaleFactor
            Layout.preferredHeight: 42 * scaleFactor
            checked: master.pair ? master.pair.mute : false
            backgroundImage.source: checked ? "qrc:///Icons/MuteOFFIcon.png" : "qrc:///Icons/MuteONIcon.png"
            onClicked: master.pair.mute = !master.pair.mute
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 50 * scaleFactor

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.horizontalCenterOffset: -parent.width / 4
                height: parent.height
                spacing: 4 * scaleFactor
                Repeater {
                    model: master.pair
                    Meter {
                        objectName: "pairMeter" + index
                        height: parent.height
                        level: master.metersOff ? 0 : mixerChannel.vuPostFader
                    }
                }
            }

            CustomSlider {
                id: pairFaderCtrl
                objectName: "pairFaderCtrl"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.horizontalCenterOffset: parent.width / 6
                width: 40 * scaleFactor
                height: parent.height
                orientation: Qt.Vertical
                from: 0
                to: 1
                stepSize: 0.1
                onValueChanged: {
                    if (!follow.fromModel)
                        faderPacer.moved()
                }
            }

            PacedWriter {
                id: faderPacer
                objectName: "pairFaderPacer"
                interval: 100
                position: pairFaderCtrl.value
                pressed: pairFaderCtrl.pressed
                onWrite: master.pair.gain = value
            }
        }

        ImageButton {
            id: soloButton
            objectName: "pairSolo"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 42 * scaleFactor
            Layout.preferredHeight: 42 * scaleFactor
            checked: master.pair ? master.pair.solo : false
            backgroundImage.source: checked ? "qrc:///Icons/SoloONIcon.png" : "qrc:///Icons/SoloIcon.png"
            onClicked: master.pair.solo = !master.pair.solo
        }
    }
}
