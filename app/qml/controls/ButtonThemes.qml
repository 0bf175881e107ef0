import QtQuick 2.15
import QvControls 1.0

// The colour sets of drop-downs: "white", "blue" or, for any other theme
// name, white on blue; a bypassed control takes the dimmed colours.
QtObject {
    property string colorTheme: "blue"
    property bool isBypassed: false

    readonly property string current: colorTheme === "white" || colorTheme === "blue" ? colorTheme : "whiteOnBlue"
    readonly property color borderColor: current === "blue" ? (isBypassed ? QmlColors.darkBlue : QmlColors.lightBlue)
                                       : current === "white" ? (isBypassed ? QmlColors.gray77 : QmlColors.white)
                                       : (isBypassed ? "#082037" : "#071c28")
    readonly property color fillColor: current === "blue" ? (isBypassed ? QmlColors.mostlyblackBlue : QmlColors.darkBlue)
                                     : current === "white" ? (isBypassed ? QmlColors.gray45 : QmlColors.gray77)
                                     : (isBypassed ? "#082037" : "#071c28")
    readonly property color textColor: current === "blue" ? (isBypassed ? QmlColors.darkBlue : QmlColors.lightBlue)
                                     : current === "white" ? (isBypassed ? QmlColors.gray77 : QmlColors.white)
                                     : "#9B9B9B"
}
