#pragma once

#include "MixerChModel.h"

namespace Vorp {

// One effect return. So far only what the root model and the line dispatcher
// call: a strip of its own kind whose slot (0 reverb, 1 delay, 2 chorus,
// 3 room) is its effect channel index, with the setters of every strip on
// the return's own paths ("f." slot).
class GlobalFXModel : public MixerChModel
{
    Q_OBJECT

public:
    explicit GlobalFXModel(MixerModel* parent);

protected:
    QByteArray channelPath(const QByteArray& suffix) const override;
};

} // namespace Vorp
