import QtQuick 2.15

// Opens the selected loudspeaker's back-panel settings.
StripPageButton {
    id: root

    hintText: "To adjust, select LOUDSPEAKER"
    labelText: "SETTINGS"

    Image {
        anchors.fill: parent
        fillMode: Image.PreserveAspectFit
        source: "qrc:///Icons/Setting.png"
    }
}
