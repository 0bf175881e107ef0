#pragma once

#include "MixerChModel.h"

namespace Vorp {

// The stereo line input. So far only what the root model and the line
// dispatcher call: it is a strip of its own kind, with the setters of every
// strip.
class LineInChannel : public MixerChModel
{
    Q_OBJECT

public:
    explicit LineInChannel(MixerModel* parent);
};

} // namespace Vorp
