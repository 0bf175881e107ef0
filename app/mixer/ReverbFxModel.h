/*
 * Holds the five parameters of a reverb effect and offers them to QML as properties that can be
 * read, written and watched.
 */
#pragma once

#include "FxModel.h"
#include "mixerlink/MixerValueTable.h"

namespace Vorp {

// A reverb in its slot: time, high-frequency damping, bass gain, low-pass and
// high-pass, sent with ten decimals.
class ReverbFxModel : public FxModel
{
    Q_OBJECT
    Q_PROPERTY(double reverbTime READ reverbTime WRITE setReverbTime NOTIFY reverbTimeChanged)
    Q_PROPERTY(double reverbHF READ reverbHF WRITE setReverbHF NOTIFY reverbHFChanged)
    Q_PROPERTY(double reverbBass READ reverbBass WRITE setReverbBass NOTIFY reverbBassChanged)
    Q_PROPERTY(double reverbLPF READ reverbLPF WRITE setReverbLPF NOTIFY reverbLPFChanged)
    Q_PROPERTY(double reverbHPF READ reverbHPF WRITE setReverbHPF NOTIFY reverbHPFChanged)

public:
    // Fixes the effect kind to MixerEffect::Reverb in the base class; the mixer is passed on to it
    // and not kept here.
    explicit ReverbFxModel(MixerModel* mixer);

    double reverbTime() const { return m_reverbTime; }
    double reverbHF() const { return m_reverbHF; }
    double reverbBass() const { return m_reverbBass; }
    double reverbLPF() const { return m_reverbLPF; }
    double reverbHPF() const { return m_reverbHPF; }

public slots:
    // A property write from QML passes the value alone, so fromDevice stays false and the change
    // counts as made on this side; code that relays a report of the mixer has to pass true.
    void setReverbTime(double reverbTime, bool fromDevice = false);
    void setReverbHF(double reverbHF, bool fromDevice = false);
    void setReverbBass(double reverbBass, bool fromDevice = false);
    void setReverbLPF(double reverbLPF, bool fromDevice = false);
    void setReverbHPF(double reverbHPF, bool fromDevice = false);

signals:
    // The signals carry no value, so a handler reads the new one through the getter.
    void reverbTimeChanged();
    void reverbHFChanged();
    void reverbBassChanged();
    void reverbLPFChanged();
    void reverbHPFChanged();

private:
    // Start values are looked up by the same keys the setters pass to takeParameter; a key renamed
    // here has to be renamed there too.
    double m_reverbTime = MixerValueTable::initial("reverbTime");
    double m_reverbHF = MixerValueTable::initial("reverbHF");
    double m_reverbBass = MixerValueTable::initial("reverbBass");
    double m_reverbLPF = MixerValueTable::initial("reverbLPF");
    double m_reverbHPF = MixerValueTable::initial("reverbHPF");
};

} // namespace Vorp
