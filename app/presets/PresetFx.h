#pragma once

#include "Preset.h"

namespace Vorp {

// The preset of one effect engine, for an effect slot or an effect return.
// Its type follows the engine's effect ("fxrev", "fxdel", "fxcho" or
// "fxroom"); recalled data go to the engine as its parameters.
class PresetFx : public Preset
{
    Q_OBJECT
    Q_PROPERTY(int fxIndex READ fxIndex WRITE setFxIndex NOTIFY fxIndexChanged)

public:
    explicit PresetFx(SystemFileWriter& files, MixerModel* mixerModel, QObject* parent = nullptr);

    int fxIndex() const { return m_fxIndex; }

public slots:
    // A parameter the mixer model took for an engine ("par1" …): the working
    // object follows it when the engine is this preset's and the template
    // holds "." param.
    void onParamChanged(int fxIndex, const QString& param, const QString& val) override;
    void setFxIndex(int fxIndex);
    void onLoadOfflineUserPresets();

signals:
    void fxIndexChanged(int fxIndex);

protected:
    // When this is the recall awaited, sends each value as "SETD^f." engine
    // key "^" value; without an engine nothing is sent.
    void takePresetData(const QString& presetName, const Data& data, bool factory) override;

private:
    int m_fxIndex = -1;
};

} // namespace Vorp
