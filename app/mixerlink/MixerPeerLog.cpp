#include "MixerPeerLog.h"

#include <QtNetwork/QHostAddress>

namespace Vorp {

bool admitMixerLine(Vexlink3::SenderLogLimit& limit, const QString& address, const char* kind, QByteArray& untold)
{
    std::uint64_t suppressed = 0;
    if (!limit.admit(QHostAddress(address).toIPv4Address(), kind, suppressed))
        return false;
    untold = QByteArray::fromStdString(Vexlink3::SenderLogLimit::untold(suppressed));
    return true;
}

} // namespace Vorp
