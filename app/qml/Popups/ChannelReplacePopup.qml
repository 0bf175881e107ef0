import QtQuick 2.15
import QtQuick.Controls 2.15
import "../CustomControls"

// Asks before an instrument dropped on a used strip replaces its channel.
PopupBase {
    id: popup
    objectName: "channelReplacePopup"

    property int instrumentType: -1
    property int instrument: -1
    property int channelIndex: -1

    text: "Do you want to replace the Channel?"
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    okButton.text: "Yes"
    okButton.objectName: "replaceYesButton"
    cancelButton.text: "No"
    cancelButton.objectName: "replaceNoButton"

    Connections {
        target: popup.okButton
        function onClicked() {
            mixerModel.addInstrumentAtChannelSlot(popup.channelIndex, popup.instrument, popup.instrumentType)
        }
    }
}
