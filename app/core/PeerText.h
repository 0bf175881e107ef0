#pragma once

#include <QtCore/QString>

namespace Vorp {

// Text a mixer or a loudspeaker sends, as the screens take it: without the
// characters that steer the direction of what follows (embeddings,
// overrides, isolates and marks). One such character in a channel's name
// turned the name, and the text laid out after it, around ("RTL" read
// "LTR"); a name shows as the characters it holds, whatever they are.
class PeerText
{
public:
    static bool steersDirection(QChar c);
    static QString shown(const QString& text);
};

} // namespace Vorp
