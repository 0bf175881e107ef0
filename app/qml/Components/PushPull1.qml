import QtQuick 2.15
import QvControls 1.0
import "../controls"

// "Open Show": whether the loudspeakers stand where they stood last time, so
// that discovered ones can be matched to their places automatically.
Rectangle {
    id: root

    readonly property real fs16: 16 * fontFactor
    property real btnHeight: 3 * fs16
    property real btnWidth: width * 0.8
    // Both answers in one type size: the largest up to fs16 at which the
    // longer line keeps this margin inside its border on either side.
    readonly property real answerMargin: 12 * scaleFactor
    readonly property real answerFontSize: {
        var widest = Math.max(automatchLine.advanceWidth, rematchLine.advanceWidth)
        return widest > 0 ? fs16 * Math.min(1, (btnWidth - 2 * answerMargin) / widest) : fs16
    }

    // The user chose automatic matching; the owner asks to confirm.
    signal automatch
    signal rematch

    color: QmlColors.gray34
    border.color: QmlColors.gray120
    border.width: 4 * qResolution.visibleRatio
    radius: 10 * qResolution.visibleRatio
    visible: false

    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: 16 * scaleFactor

        Text {
            objectName: "openShowTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Open Show"
            color: "white"
            font.pointSize: 18 * fontFactor
        }
        Text {
            objectName: "openShowText"
            width: parent.width - 40 * scaleFactor
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "Are your speakers all in the same locations they were in the last\ntime you used this show?"
            color: "white"
            font.pointSize: 14 * fontFactor
        }
        TextButton {
            objectName: "automatchButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.btnWidth
            // Two lines, each as far from the border as the other answer's one.
            height: root.btnHeight + Math.max(0, textHeight - rematchButton.textHeight)
            toggle: false
            buttonFontSize: root.answerFontSize
            lineHt: 0.8
            buttonText: "YES, THE SPEAKERS ARE IN THE SAME LOCATIONS--\n                          AUTOMATCH"
            onBtnClicked: {
                root.visible = false
                root.automatch()
            }
        }
        TextButton {
            id: rematchButton
            objectName: "rematchButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.btnWidth
            height: root.btnHeight
            toggle: false
            buttonFontSize: root.answerFontSize
            buttonText: "NO, I'VE MOVED THINGS AND NEED TO REMATCH"
            onBtnClicked: {
                speakersModel.matchMode = SpeakersModeModel.None
                root.visible = false
                root.rematch()
            }
        }
    }

    TextMetrics {
        id: automatchLine
        font.pointSize: root.fs16
        text: "YES, THE SPEAKERS ARE IN THE SAME LOCATIONS--"
    }
    TextMetrics {
        id: rematchLine
        font.pointSize: root.fs16
        text: "NO, I'VE MOVED THINGS AND NEED TO REMATCH"
    }

    // The page catches every click while the question is up.
    MouseArea {
        anchors.fill: parent
        z: -1
    }
}
