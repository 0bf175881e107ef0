import QtQuick 2.15

// One colour set of a text button.
QtObject {
    property string text
    property color borderColor
    property color backgroundColor
    property color textColor
}
