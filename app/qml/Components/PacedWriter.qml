import QtQuick 2.15

// Writes a held control's position at most once a period, and on release
// the final position when it differs from the last one written, so that a
// release inside the period never loses the user's last move.
Timer {
    id: pacer

    // The control's position now.
    property real position: 0
    // Only while the control is held, or whenever the period ends.
    property bool whilePressedOnly: false
    property bool pressed: false
    property real lastWritten: NaN

    // Hands the position to the model.
    signal write(real value)

    function moved() {
        if (!running)
            start()
    }

    function flush() {
        lastWritten = position
        write(position)
    }

    onTriggered: {
        if (!whilePressedOnly || pressed)
            flush()
    }

    onPressedChanged: {
        if (pressed) {
            lastWritten = position
            return
        }
        stop()
        if (lastWritten !== position)
            flush()
    }

    repeat: false
}
