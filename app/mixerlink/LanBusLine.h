#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace Vorp {

// The Wi-Fi network that LanBus loudspeakers on the mixer's outputs are to join.
struct LanBusNetwork
{
    QString network;
    QString password;
    int security = 0; // 0 open, 1 WEP, anything else WPA
};

// The LanBus set-up line of one output bus: "LANBUS^" bus ":" U+0080 model ":"
// bus U+0081 network "," password "," security word. U+0080, U+0081 and ","
// delimit the fields, so a network name or password holding one of them (or a
// line break or caret) is refused. Nothing here logs the network or password.
class LanBusLine
{
public:
    static std::optional<QByteArray> build(int bus, const QString& modelWord, const LanBusNetwork& network);
    static QByteArray securityWord(int security);
};

} // namespace Vorp
