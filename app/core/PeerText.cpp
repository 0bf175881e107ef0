/*
 * Drops direction-steering characters from text: shown() tests each character with
 * steersDirection() and keeps the rest in their order.
 */
#include "PeerText.h"

#include <algorithm>
#include <iterator>

namespace Vorp {

bool PeerText::steersDirection(QChar c)
{
    const ushort code = c.unicode();
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) || code == 0x200E || code == 0x200F
        || code == 0x061C;
}

QString PeerText::shown(const QString& text)
{
    // Text without such characters comes back sharing its data, with no new string built.
    if (std::none_of(text.cbegin(), text.cend(), steersDirection))
        return text;
    QString kept;
    kept.reserve(text.size());
    std::copy_if(text.cbegin(), text.cend(), std::back_inserter(kept), [](QChar c) { return !steersDirection(c); });
    return kept;
}

} // namespace Vorp
