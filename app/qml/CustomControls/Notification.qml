import QtQuick 2.15
import QtQuick.Controls 2.15

// A passing message that closes itself a while after it opens or after its
// text last changed.
Popup {
    id: notification

    property string notificationMessgae: "Notification"
    property int closeInterval: 5000

    modal: true
    dim: false

    onOpened: closeTimer.restart()
    onClosed: closeTimer.stop()
    onNotificationMessgaeChanged: {
        if (opened)
            closeTimer.restart()
    }

    Timer {
        id: closeTimer
        objectName: "closeTimer"
        interval: notification.closeInterval
        onTriggered: notification.close()
    }

    background: Rectangle {
        color: "#0c2c40"
        radius: 10
        opacity: 0.8
    }

    contentItem: Text {
        text: notification.notificationMessgae
        color: "white"
        font.pointSize: 12
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
