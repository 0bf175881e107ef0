#pragma once

#include "MixerChModel.h"

namespace Vorp {

// One effect return. So far only what the root model and the line dispatcher
// call: its slot (0 reverb, 1 delay, 2 chorus, 3 room) and the setters of
// every strip.
class GlobalFXModel : public MixerChModel
{
    Q_OBJECT
    Q_PROPERTY(int fxChannelIndex READ fxChannelIndex WRITE setFxChannelIndex NOTIFY fxChannelIndexChanged)

public:
    explicit GlobalFXModel(MixerModel* parent);

    int fxChannelIndex() const { return m_fxChannelIndex; }

public slots:
    void setFxChannelIndex(int fxChannelIndex);

signals:
    void fxChannelIndexChanged(int fxChannelIndex);

private:
    int m_fxChannelIndex = -1;
};

} // namespace Vorp
