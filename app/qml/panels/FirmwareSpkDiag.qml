import QtQuick 2.15
import QtQuick.Controls 2.15
import QvControls 1.0
import "../CustomControls"

// The loudspeaker firmware screen: fetches the newest firmware, lists each
// loudspeaker's installed and available version, and updates the ticked
// ones. Follows the firmware manager's status; lives in the main window's
// firmware overlay.
Rectangle {
    id: screen
    objectName: "firmwareDialog"

    property string msg
    property string updateLabel: "Update"

    function followStatus(status) {
        if (status === KWDFirmware.None || status === KWDFirmware.Cancelled) {
            updateLabel = "UPDATE"
            speakersModel.changeSubscriptions(true)
        } else if (status === KWDFirmware.RetryUpload || status === KWDFirmware.RetryDownload) {
            kwdFirmware.status = KWDFirmware.None
        }
    }

    function check() {
        kwdFirmware.clearMessages()
        kwdFirmware.checkForCurrentFirmware()
    }

    function tick(checked) {
        if (checked) {
            kwdFirmware.status = KWDFirmware.None
            kwdFirmware.checkCount = kwdFirmware.checkCount + 1
        } else {
            kwdFirmware.checkCount = kwdFirmware.checkCount - 1
        }
    }

    function update() {
        if (kwdFirmware.status === KWDFirmware.None)
            kwdFirmware.updateAllFoundSpeakers()
    }

    function closeScreen() {
        kwdFirmware.clearFirmwareList()
        spkFirmwareOverlay.close()
        if (speakersModel.inDiag)
            speakersModel.stopDiags()
    }

    function openWifiSettings() {
        spkFirmwareOverlay.close()
        visible = false
        if (!mixerModel.isDisconnected && !mixerModel.inOfflineMode) {
            wapOverlay.open()
            wapDialog.visible = true
        } else if (!appState.inMixerMode) {
            speakerOnBoardingDiag1.state = "Page1"
            onBoardingSpeakerOverlay.open()
            speakerOnBoardingDiag1.visible = true
        }
    }

    color: "black"
    radius: 10 * scaleFactor

    onVisibleChanged: {
        if (!visible)
            return
        kwdFirmware.clear()
        kwdFirmware.clearTicks()
        kwdFirmware.readFirmwareSettings()
    }

    // Built while shown: the manager is read only then.
    Loader {
        id: content
        anchors.fill: parent
        active: screen.visible
        sourceComponent: Item {
            id: page
            // The manager's state, read only while the screen is shown.
            readonly property int progState: kwdFirmware.status
            readonly property int checkBtnCount: kwdFirmware.checkCount
            readonly property string storedVersion: kwdFirmware.storedVersion.length === 0 ? "None"
                                                                                            : kwdFirmware.storedVersion
            readonly property int numFound: foundSpeakers.count
            readonly property bool updateEnabled: storedVersion !== "None" && numFound !== 0 && checkBtnCount > 0
            readonly property real rowHeight: 30 * scaleFactor
            readonly property real rowSpacing: 20 * scaleFactor

            Connections {
                target: kwdFirmware
                function onStatusChanged() {
                    screen.followStatus(kwdFirmware.status)
                }
                function onMessage(message) {
                    screen.msg = message
                }
                function onShowMessage(show) {
                    messageText.visible = show
                }
            }

            // A mixer that goes away in mixer mode takes the screen with it.
            Connections {
                target: mixerModel
                function onIsDisconnectedChanged() {
                    if (mixerModel.isDisconnected && appState.inMixerMode && spkFirmwareOverlay.visible) {
                        spkFirmwareOverlay.close()
                        screen.visible = false
                    }
                }
            }

            Text {
                id: title
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.margins: 20 * scaleFactor
                text: "Firmware Updates"
                color: "white"
                font.pixelSize: 20 * fontFactor
            }

            ImageButton {
                objectName: "closeButton"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 20 * scaleFactor
                width: 30 * scaleFactor
                height: 30 * scaleFactor
                backgroundImage.source: "qrc:///Icons/Icon_Cancel.png"
                onClicked: screen.closeScreen()
            }

            Column {
                id: body
                anchors.top: title.bottom
                anchors.topMargin: 15 * scaleFactor
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 20 * scaleFactor
                anchors.rightMargin: 20 * scaleFactor
                spacing: 8 * scaleFactor

                Item {
                    id: header
                    width: parent.width
                    height: 170 * scaleFactor

                    Text {
                        id: note
                        text: "Make sure your Wi-Fi has internet access before checking for updates."
                        color: "#9b9b9b"
                        font.pixelSize: 16 * fontFactor
                    }

                    DialogButton {
                        id: checkButton
                        objectName: "checkButton"
                        anchors.top: note.bottom
                        anchors.topMargin: 15 * scaleFactor
                        width: header.width / 3.5
                        height: 45 * scaleFactor
                        visible: page.progState !== KWDFirmware.Upload
                        text: "Check Internet for Updates"
                        backgroundRect.color: "#095571"
                        backgroundRect.radius: 10 * scaleFactor
                        onClicked: screen.check()
                    }

                    Text {
                        id: messageText
                        objectName: "messageText"
                        anchors.top: checkButton.top
                        anchors.left: checkButton.right
                        anchors.leftMargin: 20 * scaleFactor
                        width: header.width * 0.8 - checkButton.width
                        visible: false
                        text: screen.msg
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 18 * fontFactor
                        wrapMode: Text.Wrap
                    }

                    Column {
                        anchors.top: checkButton.bottom
                        anchors.topMargin: 15 * scaleFactor
                        spacing: 4 * scaleFactor
                        Text {
                            text: "Current downloaded version:"
                            color: "white"
                            font.pixelSize: 16 * fontFactor
                        }
                        Text {
                            objectName: "storedVersionText"
                            text: "KWD300:" + "               " + page.storedVersion
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 16 * fontFactor
                        }
                    }
                }

                Rectangle {
                    width: parent.width
                    height: 1
                    color: "#9b9b9b"
                }

                Row {
                    width: parent.width
                    Repeater {
                        model: ["Component", "Version\nInstalled", "Current Available\nVersion", "Update"]
                        Text {
                            width: body.width / 4
                            text: modelData
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 16 * fontFactor
                        }
                    }
                }

                Rectangle {
                    width: parent.width
                    height: 1
                    color: "#9b9b9b"
                }

                ListView {
                    id: firmwareList
                    objectName: "firmwareList"
                    width: parent.width
                    height: count === 0 ? 0
                                        : Math.min(200 * scaleFactor,
                                                   count * page.rowHeight + (count - 1) * page.rowSpacing + 4 * scaleFactor)
                    spacing: page.rowSpacing
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: kwdFirmware.kwdDevices

                    delegate: Row {
                        id: firmwareRow
                        width: firmwareList.width
                        height: page.rowHeight

                        Text {
                            width: parent.width / 4
                            anchors.verticalCenter: parent.verticalCenter
                            text: "VKT " + model.name
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 16 * fontFactor
                            elide: Text.ElideRight
                        }
                        Text {
                            width: parent.width / 4
                            anchors.verticalCenter: parent.verticalCenter
                            text: model.fwStoredVersion
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 16 * fontFactor
                        }
                        Text {
                            width: parent.width / 4
                            anchors.verticalCenter: parent.verticalCenter
                            text: model.fwCloudVersion
                            textFormat: Text.PlainText
                            color: model.spkFwCldVersionTxtColor ? "#9b9b9b" : "white"
                            font.pixelSize: 16 * fontFactor
                        }
                        Item {
                            width: parent.width / 4
                            height: parent.height

                            // The row's outcome: done, failed and why, or
                            // (over the progress bar) how far it got.
                            Text {
                                objectName: "statusText"
                                anchors.verticalCenter: parent.verticalCenter
                                anchors.verticalCenterOffset: model.spkFirmStatus === KWDFirmware.Updating
                                                              ? -8 * scaleFactor : 0
                                width: parent.width - 10 * scaleFactor
                                visible: model.spkFirmStatus !== KWDFirmware.NotUpdated
                                text: model.spkFirmStatus === KWDFirmware.FailedToUpdate
                                      ? (model.firmwareNote.length > 0 ? "Update Failed: " + model.firmwareNote
                                                                       : "Update Failed")
                                      : model.spkFirmStatus === KWDFirmware.Updating ? model.firmwareNote
                                                                                     : "up to date"
                                textFormat: Text.PlainText
                                color: model.spkFirmStatus === KWDFirmware.FailedToUpdate ? "#F5A623" : "white"
                                font.pixelSize: (model.spkFirmStatus === KWDFirmware.Updating ? 13 : 16) * fontFactor
                                wrapMode: Text.WordWrap
                                lineHeight: 0.9
                            }

                            // Its state is the row's own: unticked whenever the row is built,
                            // and again whenever it shows after an update ended.
                            CustomCheckBox {
                                objectName: "updateCheckBox"
                                anchors.verticalCenter: parent.verticalCenter
                                impWd: 25 * scaleFactor
                                impHt: 25 * scaleFactor
                                visible: model.spkFirmStatus === KWDFirmware.NotUpdated && page.storedVersion !== "None"
                                path: "qrc:///Icons/CheckMark.png"
                                backgroundColor: isChecked ? "#70FAE0" : "transparent"
                                borderColor: isChecked ? "transparent" : "#9b9b9b"
                                bgCheckBx.border.width: isChecked ? 0 : 2 * qResolution.visibleRatio
                                onVisibleChanged: isChecked = model.spkUpdateChecked
                                onCheckClicked: {
                                    isChecked = !isChecked
                                    model.spkUpdateChecked = isChecked
                                    screen.tick(isChecked)
                                }
                            }

                            Rectangle {
                                objectName: "progressBar"
                                anchors.verticalCenter: parent.verticalCenter
                                anchors.verticalCenterOffset: 9 * scaleFactor
                                visible: model.spkFirmStatus === KWDFirmware.Updating
                                width: 140 * scaleFactor
                                height: 6 * scaleFactor
                                radius: 5
                                color: "#2e414f"
                                Rectangle {
                                    width: parent.width * Math.max(0, Math.min(1, model.progressPercentage))
                                    height: parent.height
                                    radius: 5
                                    color: "#33B5E5"
                                }
                            }
                        }
                    }
                }

                Rectangle {
                    width: parent.width
                    height: 1
                    color: "#9b9b9b"
                }

                Item {
                    width: parent.width
                    height: 40 * scaleFactor
                    DialogButton {
                        id: updateButton
                        objectName: "updateButton"
                        anchors.right: parent.right
                        width: 140 * scaleFactor
                        height: 40 * scaleFactor
                        enabled: page.updateEnabled
                        text: screen.updateLabel
                        backgroundRect.color: enabled ? "#095571" : "#9b9b9b"
                        backgroundRect.radius: 10 * scaleFactor
                        onClicked: screen.update()
                    }
                }
            }

            Item {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 20 * scaleFactor
                height: 180 * scaleFactor

                Text {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width * 0.8
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    fontSizeMode: Text.Fit
                    minimumPixelSize: 8
                    text: "UPDATING KWD300 LOUDSPEAKERS FOR THE FIRST TIME?"
                          + "\n\n1. While connected to the Internet press \"Check Internet for Updates\" above to download the latest."
                          + "\n\n2. If you're NOT already connected to your loudspeakers, press \"Wi-Fi Settings\" to get connected."
                          + "\n\n3. Once you're connected, come back here to \"Fimrware Update\" to update your speakers."
                    color: "#a1a7ab"
                    font.pixelSize: 16 * fontFactor
                    wrapMode: Text.Wrap
                }

                DialogButton {
                    objectName: "wifiSettingsButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width * 0.18
                    height: 45 * scaleFactor
                    text: "Wi-Fi Settings"
                    backgroundRect.color: "#095571"
                    backgroundRect.radius: 10 * scaleFactor
                    onClicked: screen.openWifiSettings()
                }
            }

            // While loudspeakers are updated nothing on the screen takes a click.
            Popup {
                id: busyOverlay
                objectName: "firmwareBusyOverlay"
                parent: screen
                width: screen.width
                height: screen.height
                modal: true
                dim: false
                padding: 0
                closePolicy: Popup.NoAutoClose
                visible: kwdFirmware.showBusyIndicator && screen.visible
                background: Rectangle {
                    color: "black"
                    opacity: 0.5
                    radius: screen.radius
                }
                contentItem: Item {
                    AnimatedImage {
                        anchors.fill: parent
                        source: "qrc:///Icons/DiscoveryAnimation.gif"
                        fillMode: Image.PreserveAspectFit
                        playing: busyOverlay.visible
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: parent.height * 0.6
                        width: parent.width * 0.9
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: "Updating firmware... This can take several minutes.\n\nDo not lock the device or minimize the application."
                        color: "white"
                        font.pixelSize: 24 * fontFactor
                    }
                }
            }
        }
    }
}
