#pragma once

#include "MixerChModel.h"

namespace Vorp {

// The stereo line input: one strip for the mixer's two legs "l.0" and "l.1".
// So far what the root model and the line dispatcher call: every line it
// sends goes to both legs, and its pan is a balance over them.
class LineInChannel : public MixerChModel
{
    Q_OBJECT

public:
    explicit LineInChannel(MixerModel* parent);

public slots:
    // A pan from the mixer is one leg's: the balance ignores it.
    void setPan(double pan, bool fromDevice = false, bool fromCache = false) override;

protected:
    QByteArray channelPath(const QByteArray& suffix) const override;
    void sendLine(const QByteArray& line) const override;
};

} // namespace Vorp
