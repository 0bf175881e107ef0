import QtQuick 2.15
import "../Popups"

// A question answered yes or no: the action prompt with "Yes" and "No", and
// Return or Escape for the two on a keyboard. It only reports the answer;
// its owner hides it and hands the answer to whoever asked, through callback.
ActionPromptPopup {
    id: dialog

    property var callback: null

    signal yesnoClick(bool yes)

    actionString: "Yes"
    cancelString: "No"
    focus: true

    onActionBtnClicked: yesnoClick(true)
    onCancelBTnClicked: yesnoClick(false)
    // A button pressed last time would keep the focus, and with it the keys.
    onOpened: keyboard.forceActiveFocus()

    Item {
        id: keyboard
        Keys.onReturnPressed: dialog.yesnoClick(true)
        Keys.onEnterPressed: dialog.yesnoClick(true)
        Keys.onEscapePressed: dialog.yesnoClick(false)
    }
}
