import QtQuick 2.15
import QtQuick.Controls 2.15

// The EQ, DYNAMICS and FX tabs of a strip's dynamics view.
TabBar {
    id: tabBar

    objectName: "dynamicsTabs"
    background: Item {}

    Repeater {
        model: ["EQ", "DYNAMICS", "FX"]
        TabButton {
            // The advanced tabs' tips point at these.
            objectName: ["eqTab", "dynamicsTab", "fxTab"][index]
            width: Math.max(80 * scaleFactor, implicitWidth)
            height: 61 * scaleFactor
            background: Item {}
            contentItem: Text {
                text: modelData
                color: tabBar.currentIndex === index ? "white" : "#657280"
                font.pointSize: 18 * fontFactor
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
