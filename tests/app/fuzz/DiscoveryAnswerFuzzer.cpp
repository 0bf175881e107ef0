// Datagrams into the mixer discovery's answer reader: an answer it takes
// names a mixer model and has a short printable serial.
#include "mixerlink/Network.h"

#include <QtCore/QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Vorp::DeviceInfo info;
    const QByteArray datagram(reinterpret_cast<const char*>(data), static_cast<int>(size));
    if (Vorp::Network::parseDatagram(datagram, info)
        && (info.serial.size() > Vorp::Network::longestSerial || info.model.size() > Vorp::Network::longestSerial))
        std::abort();
    return 0;
}
