/*
 * Adds the delay's values, as Qt properties, to what FxModel does for a slot. A setter called with
 * fromDevice left false sends a changed value to the mixer. A mixer report comes through
 * EffectParameters, which finds the same setter by name and passes true, so nothing is sent back.
 */
#pragma once

#include "FxModel.h"
#include "mixerlink/MixerValueTable.h"

namespace Vorp {

// A delay in its slot: length, subdivision, feedback, low-pass (six
// significant figures) and the tempo in beats per minute.
class DelayFxModel : public FxModel
{
    Q_OBJECT
    Q_PROPERTY(double delayLength READ delayLength WRITE setDelayLength NOTIFY delayLengthChanged)
    Q_PROPERTY(double delayDiv READ delayDiv WRITE setDelayDiv NOTIFY delayDivChanged)
    Q_PROPERTY(double delayFback READ delayFback WRITE setDelayFback NOTIFY delayFbackChanged)
    Q_PROPERTY(double delayLPF READ delayLPF WRITE setDelayLPF NOTIFY delayLPFChanged)
    Q_PROPERTY(int delayBPM READ delayBPM WRITE setDelayBPM NOTIFY delayBPMChanged)

public:
    explicit DelayFxModel(MixerModel* mixer);

    double delayLength() const { return m_delayLength; }
    double delayDiv() const { return m_delayDiv; }
    double delayFback() const { return m_delayFback; }
    double delayLPF() const { return m_delayLPF; }
    int delayBPM() const { return m_delayBPM; }

public slots:
    void setDelayLength(double delayLength, bool fromDevice = false);
    void setDelayDiv(double delayDiv, bool fromDevice = false);
    void setDelayFback(double delayFback, bool fromDevice = false);
    void setDelayLPF(double delayLPF, bool fromDevice = false);
    // Compared exactly.
    void setDelayBPM(int delayBPM, bool fromDevice = false);

signals:
    // Carries no value, like the other signals here; listeners read the getter.
    void delayLengthChanged();
    void delayDivChanged();
    void delayFbackChanged();
    void delayLPFChanged();
    void delayBPMChanged();

private:
    double m_delayLength = MixerValueTable::initial("delayLength");
    double m_delayDiv = MixerValueTable::initial("delayDiv");
    double m_delayFback = MixerValueTable::initial("delayFback");
    double m_delayLPF = MixerValueTable::initial("delayLPF");
    // Kept as int like its setter's parameter. EffectParameters::apply() passes an int only when
    // the table's format is Integer, and with a double the lookup by name would not match this
    // slot.
    int m_delayBPM = MixerValueTable::initialIndex("delayBPM");
};

} // namespace Vorp
