/*
 * Adds three chorus values, as Qt properties, to what FxModel does for a slot. A report from the
 * mixer reaches them by name: EffectParameters turns a property such as chorusDetune into
 * setChorusDetune and invokes it with a double and a bool. The setters must therefore stay slots
 * with these names and parameter types.
 */
#pragma once

#include "FxModel.h"
#include "mixerlink/MixerValueTable.h"

namespace Vorp {

// A chorus, which only slot 2 runs: detune, density and low-pass, six
// significant figures; values closer than 0.00001 count as equal.
class ChorusFxModel : public FxModel
{
    Q_OBJECT
    Q_PROPERTY(double chorusDetune READ chorusDetune WRITE setChorusDetune NOTIFY chorusDetuneChanged)
    Q_PROPERTY(double chorusDensity READ chorusDensity WRITE setChorusDensity NOTIFY chorusDensityChanged)
    Q_PROPERTY(double chorusLPF READ chorusLPF WRITE setChorusLPF NOTIFY chorusLPFChanged)

public:
    explicit ChorusFxModel(MixerModel* mixer);

    double chorusDetune() const { return m_chorusDetune; }
    double chorusDensity() const { return m_chorusDensity; }
    double chorusLPF() const { return m_chorusLPF; }

public slots:
    void setChorusDetune(double chorusDetune, bool fromDevice = false);
    void setChorusDensity(double chorusDensity, bool fromDevice = false);
    void setChorusLPF(double chorusLPF, bool fromDevice = false);

signals:
    void chorusDetuneChanged(double chorusDetune);
    void chorusDensityChanged(double chorusDensity);
    void chorusLPFChanged(double chorusLPF);

private:
    // A start value from the table. FxModel lists the property as known only once its setter has
    // been called.
    double m_chorusDetune = MixerValueTable::initial("chorusDetune");
    double m_chorusDensity = MixerValueTable::initial("chorusDensity");
    double m_chorusLPF = MixerValueTable::initial("chorusLPF");
};

} // namespace Vorp
