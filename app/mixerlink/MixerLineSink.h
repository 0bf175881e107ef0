#pragma once

#include <QtCore/QByteArray>

namespace Vorp {

// Where the mixer link hands every line to apply: received from the mixer,
// echoed after sending, or answered by the offline simulation. Called on the
// thread that made the link (the user-interface thread), in arrival order.
class MixerLineSink
{
public:
    virtual ~MixerLineSink() = default;
    // One line without its "\n".
    virtual void dispatchLine(const QByteArray& line) = 0;
};

} // namespace Vorp
