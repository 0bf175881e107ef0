import QtQuick 2.15
import QvControls 1.0

// A numbered band button of the equaliser panel; pressed while its band is
// the selected one.
TextButton {
    id: bandButton

    property bool grayed: false

    toggle: false
    buttonFontSize: 12 * fontFactor
    unavailable: ButtonColorSet {
        text: bandButton.buttonText
        textColor: bandButton.grayed ? QmlColors.gray45 : QmlColors.gray77
        borderColor: bandButton.grayed ? QmlColors.gray45 : QmlColors.gray77
        backgroundColor: "transparent"
    }
    available: ButtonColorSet {
        text: bandButton.buttonText
        textColor: "#657280"
        borderColor: "#657280"
        backgroundColor: "#082037"
    }
    active: ButtonColorSet {
        text: bandButton.buttonText
        textColor: "#FFFFFF"
        borderColor: "#095571"
        backgroundColor: "#095571"
    }
}
