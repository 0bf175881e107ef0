import QtQuick 2.15
import "../controls"

// The marker of a device on the device link, placed as a loudspeaker's.
SpeakerIcon {
    color: "#4FDFBF"
}
