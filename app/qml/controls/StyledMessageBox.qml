import QtQuick 2.15
import "../CustomControls"

// A message popup whose buttons each show only when asked for.
PopupBase {
    property bool okVis: false
    property bool cancelVis: false

    width: 700 * scaleFactor
    height: 220 * scaleFactor
    okButton.visible: okVis
    cancelButton.visible: cancelVis
}
