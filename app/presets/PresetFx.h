#pragma once

#include "Preset.h"

namespace Vorp {

// The preset of one effect (type "fxrev", "fxdel", "fxcho" or "fxroom"),
// for an effect slot or an effect return. Recalled data go to the mixer as
// that effect's parameters.
class PresetFx : public Preset
{
    Q_OBJECT

public:
    explicit PresetFx(MixerModel* mixerModel, QObject* parent = nullptr);

    int fxIndex() const { return m_fxIndex; }

public slots:
    void setFxIndex(int fxIndex);
    // When this is the recall awaited, keeps the data and sends each value
    // as "SETD^f." index key "^" value.
    void onPresetData(const QString& presetName, const QString& presetJsonData, bool factory) override;
    // A parameter a slot model took from the mixer: the working object
    // follows it when the slot is this preset's and it holds "." param.
    void onParamChanged(int fxIndex, const QString& param, const QString& val);

signals:
    void fxIndexChanged(int fxIndex);

private:
    int m_fxIndex = -1;
};

} // namespace Vorp
