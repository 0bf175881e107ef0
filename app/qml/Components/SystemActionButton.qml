import QtQuick 2.15
import "../CustomControls"

// A button of the "My Systems" row.
DialogButton {
    width: 150 * scaleFactor
    height: 42 * scaleFactor
    backgroundRect.color: enabled ? "#095571" : Qt.darker("#095571", 2)
    backgroundRect.radius: 7 * scaleFactor
    buttonText.color: enabled ? "white" : "#888888"
}
