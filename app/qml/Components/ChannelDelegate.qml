import QtQuick 2.15

// The strip of a normal input channel, bound to the list row's channel.
ChannelStrip {
    id: cStrip
    channel: mixerChannel
    height: parent ? parent.height : 600 * scaleFactor
}
