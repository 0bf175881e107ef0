/*
 * Takes a snapshot of the host's network interfaces as plain values, unfiltered: validity and
 * flags are copied for the caller to judge.
 */
#include "MixerDiscoverySettings.h"

namespace Vorp {

QList<DiscoveryInterface> DiscoveryInterface::systemInterfaces()
{
    QList<DiscoveryInterface> interfaces;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces())
        interfaces.append({ iface.name(), iface.index(), iface.isValid(), iface.flags(), iface.addressEntries() });
    return interfaces;
}

} // namespace Vorp
