/*
 * Composes the set-up line from a bus number, a model and a network, once no text field is found
 * to hold a character that separates fields; one refused field means no line at all.
 */
#include "LanBusLine.h"

#include "MixerLine.h"

#include <QtCore/QDebug>

namespace Vorp {

namespace {

const QChar fieldStart(0x80);
const QChar fieldEnd(0x81);

// Adds this line's own three delimiters to the general field check: one inside a name would shift
// the fields after it.
bool isSafeCredential(const QString& text)
{
    return MixerLine::isSafeField(text) && !text.contains(QLatin1Char(',')) && !text.contains(fieldStart)
        && !text.contains(fieldEnd);
}

} // namespace

std::optional<QByteArray> LanBusLine::build(int bus, const QString& modelWord, const LanBusNetwork& network)
{
    if (!isSafeCredential(modelWord) || !isSafeCredential(network.network) || !isSafeCredential(network.password)) {
        qWarning().noquote() << "LanBus line for bus" << bus
                             << "not sent: the network name or password holds a character the line cannot carry";
        return std::nullopt;
    }
    const QString busText = QString::number(bus);
    const QString line = QLatin1String("LANBUS^") + busText + QLatin1Char(':') + fieldStart + modelWord
        + QLatin1Char(':') + busText + fieldEnd + network.network + QLatin1Char(',') + network.password
        + QLatin1Char(',') + QString::fromLatin1(securityWord(network.security));
    // In UTF-8 each field marker takes two bytes, so the length on the wire is this array's size,
    // not the string's length.
    return line.toUtf8();
}

QByteArray LanBusLine::securityWord(int security)
{
    switch (security) {
    case 0:
        return QByteArrayLiteral("open");
    case 1:
        return QByteArrayLiteral("wep");
    default:
        return QByteArrayLiteral("wpa");
    }
}

} // namespace Vorp
