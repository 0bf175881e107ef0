#pragma once

#include "Preset.h"

namespace Vorp {

class MixerChModel;

// The whole-channel preset of one strip (type "ch"): a recall sets the
// channel's equaliser, dynamics and gate values in one go and shows the
// preset on the strip (name, factory flag, list index).
class PresetCh : public Preset
{
    Q_OBJECT

public:
    // The strip is the parent.
    PresetCh(SystemFileWriter& files, MixerModel* mixerModel, QObject* parent);

    // What a system's file keeps of the preset: the working object and the
    // strip's dynamics switch, which the line input and the effect returns
    // keep nowhere else. A restore of it puts the switch back.
    QJsonObject systemRecord() const;

public slots:
    void loadPreset(const QString& presetName, bool fromCache = false) override;
    void onParamChanged(int chIndex, const QString& param, const QString& val) override;
    void onLoadOfflineUserPresets();
    // The working object takes the strip's gate values.
    void followGate();

protected:
    // When this is the recall awaited: the strip's EQ and dynamics turned
    // on, then every value to the mixer, whose echo sets the strip. A
    // restore sends the system's values and switches as they were kept.
    void takePresetData(const QString& presetName, const Data& data, bool factory) override;
    // The strip shows the preset it had before the refused recall.
    void awaitedDataRefused(const QString& presetName) override;

private:
    // The strip that owns the preset; without one, the strip its numbers name.
    MixerChModel* strip() const;
    // The line input and the media player share their channel number with
    // the first effect return.
    bool sharesChannelNumber() const;

    // What the strip showed before the recall on its way.
    QString m_nameBeforeRecall;
    bool m_factoryBeforeRecall = false;
};

} // namespace Vorp
