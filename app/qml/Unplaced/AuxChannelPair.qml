import QtQuick 2.15
import "../CustomControls"
import "../Components"

// Two aux master strips of the earlier design, linked by "LINK".
Row {
    id: root

    property var leftAux: null
    property var rightAux: null
    property bool linked: false

    signal linkClicked(bool link)

    spacing: 4 * scaleFactor

    AuxMasterChannel {
        objectName: "leftAux"
        auxModel: root.leftAux
        height: root.height
    }
    ImageButton {
        objectName: "linkButton"
        anchors.verticalCenter: parent.verticalCenter
        width: 50 * scaleFactor
        height: 28 * scaleFactor
        text: "LINK"
        buttonText.font.pointSize: 9 * fontFactor
        backgroundRect.color: root.linked ? "#095571" : "#373A3C"
        onClicked: root.linkClicked(!root.linked)
    }
    AuxMasterChannel {
        objectName: "rightAux"
        auxModel: root.rightAux
        height: root.height
    }
}
