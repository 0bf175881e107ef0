#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace Vorp {

// The bounds on what peers and files may grow, each a key of the group
// "Bounds" of the default settings store. A missing, unreadable or
// non-positive value reads as the default.
class InputBounds
{
public:
    // Identifiers each first-seen list of the usage analytics keeps; the
    // oldest go first ("SeenListEntries", 1000).
    static int seenListEntries();
    // Loudspeaker nodes mirrored at once; a node past it is not connected
    // ("LoudspeakerNodes", 256).
    static int loudspeakerNodes();
    // Of those, nodes at one announced address, so that one host announcing
    // many nodes cannot take every place ("LoudspeakerNodesPerAddress", 4).
    static int loudspeakerNodesPerAddress();
    // Events of one loudspeaker waiting for the user-interface thread; past
    // it that loudspeaker's events are dropped ("LoudspeakerEventsPerNode", 4096).
    static int loudspeakerEventsPerNode();
    // LanBus devices whose settings the store keeps; past it new devices are
    // not stored ("LanBusDeviceIds", 256).
    static int lanBusDeviceIds();
    // Bytes of received mixer lines one connection may have waiting for the
    // user-interface thread; past it the connection is dropped
    // ("MixerLineBytesWaiting", 16 MiB).
    static qint64 mixerLineBytesWaiting();
    // Saved systems read from their index at start; the rest are kept aside
    // in a copy of the index ("SavedSystems", 20000).
    static int savedSystems();
    // The largest application installer downloaded ("InstallerBytes", 512 MiB).
    static qint64 installerBytes();

private:
    static qint64 value(const QString& key, qint64 fallback);
    static int count(const QString& key, int fallback);
};

} // namespace Vorp
