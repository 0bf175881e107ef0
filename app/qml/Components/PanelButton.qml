import QtQuick 2.15
import "../CustomControls"

// A text button of the equaliser and dynamics pages: filled while checked,
// outlined otherwise. Its owner binds `checked` to the state it shows.
ImageButton {
    id: button

    width: 44 * scaleFactor
    height: 44 * scaleFactor
    backgroundRect.color: checked ? "#095571" : "#082037"
    backgroundRect.border.width: 1
    backgroundRect.border.color: checked ? "transparent" : "#657280"
    backgroundRect.radius: 5
    buttonText.color: checked ? "white" : "#657280"
    buttonText.font.pointSize: 16 * fontFactor
    // Long labels shrink to the button.
    buttonText.width: width - 6 * scaleFactor
    buttonText.height: height
    buttonText.verticalAlignment: Text.AlignVCenter
    buttonText.horizontalAlignment: Text.AlignHCenter
    buttonText.fontSizeMode: Text.HorizontalFit
    buttonText.minimumPointSize: 6
}
