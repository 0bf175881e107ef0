import QtQuick 2.15
import QtQuick.Layouts 1.15
import ChannelInfo 1.0
import "../CustomControls"

// The controls of a strip, top to bottom: number, preamp, pre/post, pan,
// mute, meters with the fader, solo. The owner binds them to its channel.
Item {
    id: controls

    property alias channelNumber: channelNumber
    property alias pan: pan
    property alias fader: fader
    property alias mute: mute
    property alias solo: solo
    property alias prePostButton: prePostButton
    property alias prePostHolder: prePostHolder
    property alias preAmp: preAmp
    property alias phantomIcon: phantomIcon
    property alias vuMeter: vuMeterL
    property alias vuMeterL: vuMeterL
    property alias vuMeterR: vuMeterR
    property bool expanded: false
    // Aux-send mode trades the preamp for the pre/post switch.
    property bool showPreAmp: true
    property bool showPrePost: false
    property int channelView: ChannelInfo.NormalView

    width: 137 * scaleFactor
    height: 600 * scaleFactor

    ColumnLayout {
        anchors.fill: parent
        anchors.bottomMargin: 10 * scaleFactor
        spacing: 12 * scaleFactor

        ChannelLabel {
            id: channelNumber
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: width
            Layout.preferredHeight: height
            text: "CH 1"
        }

        Item {
            id: preAmpBox
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 110 * scaleFactor
            Layout.preferredHeight: 122 * scaleFactor
            visible: controls.showPreAmp

            Text {
                id: preAmpCaption
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Preamp"
                color: "#657280"
                font.pointSize: 16 * fontFactor
            }

            Image {
                id: phantomIcon
                anchors.left: preAmpCaption.right
                anchors.leftMargin: 4 * scaleFactor
                anchors.verticalCenter: preAmpCaption.verticalCenter
                width: 8 * scaleFactor
                height: 8 * scaleFactor
                source: "qrc:///Icons/PhantomOff.png"
            }

            DialZoom {
                id: preAmp
                objectName: "preAmp"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                width: 90 * scaleFactor
                height: 90 * scaleFactor
                from: 0
                to: 1
                stepSize: 0.01
            }
        }

        Item {
            id: prePostHolder
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 110 * scaleFactor
            Layout.preferredHeight: 45 * scaleFactor
            visible: controls.showPrePost

            ToggleButton {
                id: prePostButton
                objectName: "prePostButton"
                anchors.centerIn: parent
                textUnChecked: "Pre"
                textChecked: "Post"
                colorChecked: "#50E3C2"
                colorUnChecked: "#50E3C2"
            }
        }

        PanZoom {
            id: pan
            objectName: "pan"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 75 * scaleFactor
            Layout.preferredHeight: 52 * scaleFactor
            from: 0
            to: 1
            stepSize: 0.01
        }

        ImageButton {
            id: mute
            objectName: "mute"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 42 * scaleFactor
            Layout.preferredHeight: 50 * scaleFactor
            backgroundImage.source: checked ? "qrc:///Icons/MuteOFFIcon.png" : "qrc:///Icons/MuteONIcon.png"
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

                Meter {
                    id: vuMeterL
                    objectName: "vuMeterL"
                    height: parent.height
                }

                Meter {
                    id: vuMeterR
                    objectName: "vuMeterR"
                    height: parent.height
                }
            }

            CustomSlider {
                id: fader
                objectName: "fader"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.horizontalCenterOffset: parent.width / 6
                width: 40 * scaleFactor
                height: parent.height
                orientation: Qt.Vertical
                from: 0
                to: 1
                stepSize: 0.1
                value: 0.5
            }
        }

        ImageButton {
            id: solo
            objectName: "solo"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 42 * scaleFactor
            Layout.preferredHeight: 42 * scaleFactor
            backgroundImage.source: checked ? "qrc:///Icons/SoloONIcon.png" : "qrc:///Icons/SoloIcon.png"
        }
    }

    Image {
        visible: controls.channelView === ChannelInfo.ExpandedView
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 2 * scaleFactor
        source: "qrc:///Icons/Splitter.png"
        fillMode: Image.Stretch
    }
}
