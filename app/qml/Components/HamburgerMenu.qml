import QtQuick 2.15

// The side menu: six entries, each sending its analytics event, doing its
// action and closing the drawer. In mixer mode the loudspeaker entries are
// greyed out, and Wi-Fi settings need a connected, online mixer.
Rectangle {
    id: menu

    // What the main window does for each entry.
    signal mySystemsRequested
    signal wifiSettingsRequested
    signal wifiDiagnosticsRequested
    signal firmwareUpdateRequested
    signal tipsRequested
    signal settingsRequested
    signal closeRequested

    readonly property bool mixerOnline: !mixerModel.isDisconnected && !mixerModel.inOfflineMode

    function entryEnabled(index) {
        if (!appState.inMixerMode)
            return true
        if (index === 1)
            return mixerOnline
        return index !== 2 && index !== 3
    }

    function trigger(index) {
        if (!entryEnabled(index))
            return
        appAnalytics.sendEvent("HamburgerMenu", entries.get(index).action)
        switch (index) {
        case 0: mySystemsRequested(); break
        case 1: wifiSettingsRequested(); break
        case 2: wifiDiagnosticsRequested(); break
        case 3: firmwareUpdateRequested(); break
        case 4: tipsRequested(); break
        case 5: settingsRequested(); break
        }
        list.currentIndex = -1
        closeRequested()
    }

    color: "#01070b"

    ListModel {
        id: entries
        ListElement { name: "My Systems"; action: "MySystems" }
        ListElement { name: "Wi-Fi Settings"; action: "Wi-FiSettings" }
        ListElement { name: "Wi-Fi Diagnostics"; action: "Wi-FiDiagnostics" }
        ListElement { name: "Firmware Update"; action: "FirmwareUpdate" }
        ListElement { name: "Tips"; action: "Tips" }
        ListElement { name: "Settings"; action: "Settings" }
    }

    ListView {
        id: list
        objectName: "menuList"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: versionLine.top
        currentIndex: -1
        interactive: false
        model: entries
        delegate: Item {
            objectName: "menuEntry" + index
            readonly property bool entryEnabled: menu.entryEnabled(index)
            width: list.width
            height: 60 * scaleFactor
            Text {
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.leftMargin: 10 * scaleFactor
                text: name
                textFormat: Text.PlainText
                color: parent.entryEnabled ? "#f1f1f1" : "#475660"
                font.pointSize: 22 * fontFactor
            }
            MouseArea {
                anchors.fill: parent
                onClicked: menu.trigger(index)
            }
        }
    }

    Text {
        id: versionLine
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.leftMargin: 10 * scaleFactor
        height: 50 * scaleFactor
        verticalAlignment: Text.AlignVCenter
        text: appVersion + (showBuild ? " (" + buildVersion + ")" : "")
        textFormat: Text.PlainText
        color: Qt.lighter("#f1f1f1", 2)
        font.pointSize: 14 * fontFactor
    }
}
