import QtQuick 2.15
import QtQuick.Controls 2.15
import "../CustomControls"

// The user's settings: audible locate of the loudspeakers and sharing of
// usage analytics. The switches act at once.
Popup {
    id: popup

    property string titleString
    property string actionString
    property string cancelString
    property color buttonBackgroundColor: "#095571"
    property alias border: panel.border

    signal actionBtnClicked
    signal cancelBTnClicked

    modal: true
    closePolicy: Popup.NoAutoClose
    padding: 0

    background: Item {
        Rectangle {
            id: panel
            anchors.fill: parent
            anchors.leftMargin: parent.width * 0.02
            anchors.rightMargin: parent.width * 0.02
            anchors.topMargin: parent.height * 0.03
            anchors.bottomMargin: parent.height * 0.03
            color: "black"
            radius: 7 * scaleFactor
        }
    }

    contentItem: Item {
        ImageButton {
            objectName: "closeButton"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 15 * scaleFactor
            width: 30 * scaleFactor
            height: 30 * scaleFactor
            backgroundImage.source: "qrc:///Icons/Icon_Cancel.png"
            onClicked: popup.close()
        }

        Text {
            id: title
            anchors.top: parent.top
            anchors.topMargin: 20 * scaleFactor
            anchors.left: parent.left
            anchors.leftMargin: 30 * scaleFactor
            text: "Settings"
            color: "white"
            font.pointSize: 20 * fontFactor
        }

        Column {
            anchors.top: title.bottom
            anchors.topMargin: 20 * scaleFactor
            anchors.left: parent.left
            anchors.leftMargin: 30 * scaleFactor
            anchors.right: parent.right
            anchors.rightMargin: 30 * scaleFactor
            spacing: 15 * scaleFactor

            Item {
                width: parent.width
                height: 40 * scaleFactor
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 300 * scaleFactor
                    text: "Speaker Audible Locate"
                    color: "white"
                    font.pointSize: 18 * fontFactor
                }
                ToggleButton {
                    objectName: "audibleLocateSwitch"
                    anchors.right: parent.right
                    width: 80 * scaleFactor
                    checked: appState.audibleLocate
                    onClicked: {
                        appState.audibleLocate = !appState.audibleLocate
                        if (!appState.audibleLocate)
                            speakersModel.clearLocates()
                        else if (speakersModel.selectedSpeaker)
                            speakersModel.selectedSpeaker.setLocateOn(true)
                    }
                }
            }

            Item {
                width: parent.width
                height: 40 * scaleFactor
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 300 * scaleFactor
                    text: "Share Application Analytics"
                    color: "white"
                    font.pointSize: 18 * fontFactor
                }
                ToggleButton {
                    objectName: "analyticsSwitch"
                    anchors.right: parent.right
                    width: 80 * scaleFactor
                    checked: appAnalytics.isAnalyticsAllowed
                    onClicked: appAnalytics.setIsAnalyticsAllowed(!appAnalytics.isAnalyticsAllowed)
                }
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 30 * scaleFactor
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 30 * scaleFactor
            layoutDirection: Qt.RightToLeft
            spacing: 10 * scaleFactor

            ImageButton {
                visible: popup.actionString.length > 0
                width: 100 * scaleFactor
                height: 40 * scaleFactor
                text: popup.actionString
                backgroundRect.color: popup.buttonBackgroundColor
                onClicked: popup.actionBtnClicked()
            }
            ImageButton {
                visible: popup.cancelString.length > 0
                width: 100 * scaleFactor
                height: 40 * scaleFactor
                text: popup.cancelString
                buttonText.color: "#657280"
                onClicked: popup.cancelBTnClicked()
            }
        }
    }
}
