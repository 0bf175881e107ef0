import QtQuick 2.15
import QtQuick.Window 2.15

// The scene's root until the application's own window lands: it draws one
// frame, says so and quits, so a start in the sandbox ends by itself.
Window {
    width: 1366
    height: 768
    visible: true
    title: "Quillon"
    color: "#1e1e1e"

    onFrameSwapped: {
        console.info("first frame")
        Qt.callLater(Qt.quit)
    }
}
