/*
 * Declares a catalogue entry whose values are Qt properties, each with a getter, a slot and a
 * change signal, so that QML can bind to them. The enumerations come from InstrumentBase, which
 * also makes the entry a QObject. An entry that stands for a whole type has UnKnown as its
 * instrument, while a catalogue instrument names both its type and itself.
 */
#pragma once

#include "InstrumentBase.h"

#include <QtCore/QString>

namespace Vorp {

// One entry of the instrument catalogue (an instrument type or an
// instrument) with what the strips and the chooser show of it.
class InstrumentInfo : public InstrumentBase
{
    Q_OBJECT
    Q_PROPERTY(InstrumentType instrumentType READ instrumentType WRITE setInstrumentType NOTIFY instrumentTypeChanged)
    Q_PROPERTY(Instrument instrument READ instrument WRITE setInstrument NOTIFY instrumentChanged)
    Q_PROPERTY(QString instrumentName READ instrumentName WRITE setInstrumentName NOTIFY instrumentNameChanged)
    Q_PROPERTY(QString instrumentIconNormal READ instrumentIconNormal WRITE setInstrumentIconNormal NOTIFY
            instrumentIconNormalChanged)
    Q_PROPERTY(QString instrumentIconActive READ instrumentIconActive WRITE setInstrumentIconsActive NOTIFY
            instrumentIconsActiveChanged)
    Q_PROPERTY(QString instrumentIconInactive READ instrumentIconInactive WRITE setInstrumentIconInactive NOTIFY
            instrumentIconInactiveChanged)
    Q_PROPERTY(QString instrumentColorCoding READ instrumentColorCoding WRITE setInstrumentColorCoding NOTIFY
            instrumentColorCodingChanged)
    Q_PROPERTY(QString defaultPreset READ defaultPreset WRITE setDefaultPreset NOTIFY defaultPresetChanged)

public:
    // Six strings follow the two enumerations, and the compiler cannot tell them apart: name, then
    // normal, active and inactive icon, then colour and preset.
    InstrumentInfo(InstrumentType instrumentType, Instrument instrument, const QString& instrumentName,
        const QString& instrumentIconNormal, const QString& instrumentIconActive, const QString& instrumentIconInactive,
        const QString& instrumentColorCoding, const QString& defaultPreset);

    InstrumentType instrumentType() const { return m_instrumentType; }
    Instrument instrument() const { return m_instrument; }
    QString instrumentName() const { return m_instrumentName; }
    // The icons are complete "qrc:" URLs as InstrumentCluster builds them, not bare file names.
    QString instrumentIconNormal() const { return m_instrumentIconNormal; }
    QString instrumentIconActive() const { return m_instrumentIconActive; }
    QString instrumentIconInactive() const { return m_instrumentIconInactive; }
    // Text such as "#98287F" in the catalogue, where all instruments of a type share one colour;
    // the chooser's type rows have none.
    QString instrumentColorCoding() const { return m_instrumentColorCoding; }
    // A factory channel preset's name; empty when the instrument has none.
    QString defaultPreset() const { return m_defaultPreset; }

public slots:
    // The enumerations are written with their full scope because Qt's meta-object system matches
    // signal and slot parameters by the type's name as spelt.
    void setInstrumentType(Vorp::InstrumentBase::InstrumentType instrumentType);
    void setInstrument(Vorp::InstrumentBase::Instrument instrument);
    void setInstrumentName(const QString& instrumentName);
    void setInstrumentIconNormal(const QString& instrumentIconNormal);
    void setInstrumentIconsActive(const QString& instrumentIconActive);
    void setInstrumentIconInactive(const QString& instrumentIconInactive);
    void setInstrumentColorCoding(const QString& instrumentColorCoding);
    void setDefaultPreset(const QString& defaultPreset);

signals:
    // These are the NOTIFY signals of the properties above, and the setters pass them on by member
    // pointer, so renaming one means changing the property and the setter as well.
    void instrumentTypeChanged(Vorp::InstrumentBase::InstrumentType instrumentType);
    void instrumentChanged(Vorp::InstrumentBase::Instrument instrument);
    void instrumentNameChanged(const QString& instrumentName);
    void instrumentIconNormalChanged(const QString& instrumentIconNormal);
    void instrumentIconsActiveChanged(const QString& instrumentIconActive);
    void instrumentIconInactiveChanged(const QString& instrumentIconInactive);
    void instrumentColorCodingChanged(const QString& instrumentColorCoding);
    void defaultPresetChanged(const QString& defaultPreset);

private:
    // The enumerations need these defaults: the constructor calls the setters, which pass the old
    // value to compareAndStore(), and without an initialiser that value would be indeterminate.
    // The strings start empty by themselves.
    InstrumentType m_instrumentType = InstrNone;
    Instrument m_instrument = UnKnown;
    QString m_instrumentName;
    QString m_instrumentIconNormal;
    QString m_instrumentIconActive;
    QString m_instrumentIconInactive;
    QString m_instrumentColorCoding;
    QString m_defaultPreset;
};

} // namespace Vorp
