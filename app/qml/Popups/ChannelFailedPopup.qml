import QtQuick 2.15
import "../CustomControls"

// Tells that no input was free for a new strip.
PopupBase {
    text: "Channel strip not created!. No Slots available."
    cancelButton.visible: false
}
