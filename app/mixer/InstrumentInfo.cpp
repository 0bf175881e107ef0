/*
 * Fills and changes a single instrument entry. The constructor and later callers use the same
 * setters, and each setter hands its field, the new value and the matching change signal to
 * compareAndStore().
 */
#include "InstrumentInfo.h"

#include "core/PropertyConventions.h"

namespace Vorp {

// Takes no parent, so whoever creates an entry must delete it, as InstrumentCluster does for its
// rows and its catalogue. A signal sent from here reaches nobody, since nothing can be connected
// yet.
InstrumentInfo::InstrumentInfo(InstrumentType instrumentType, Instrument instrument, const QString& instrumentName,
    const QString& instrumentIconNormal, const QString& instrumentIconActive, const QString& instrumentIconInactive,
    const QString& instrumentColorCoding, const QString& defaultPreset)
{
    setInstrumentType(instrumentType);
    setInstrument(instrument);
    setInstrumentName(instrumentName);
    setInstrumentIconNormal(instrumentIconNormal);
    setInstrumentIconsActive(instrumentIconActive);
    setInstrumentIconInactive(instrumentIconInactive);
    setInstrumentColorCoding(instrumentColorCoding);
    setDefaultPreset(defaultPreset);
}

void InstrumentInfo::setInstrumentType(InstrumentType instrumentType)
{
    // Changes the entry alone. The catalogue's key was fixed on insertion, so the entry stays
    // listed under its former type.
    compareAndStore(this, m_instrumentType, instrumentType, &InstrumentInfo::instrumentTypeChanged);
}

void InstrumentInfo::setInstrument(Instrument instrument)
{
    // findInstrument() compares this field at each look-up, so a new value counts from the next
    // search on.
    compareAndStore(this, m_instrument, instrument, &InstrumentInfo::instrumentChanged);
}

void InstrumentInfo::setInstrumentName(const QString& instrumentName)
{
    compareAndStore(this, m_instrumentName, instrumentName, &InstrumentInfo::instrumentNameChanged);
}

void InstrumentInfo::setInstrumentIconNormal(const QString& instrumentIconNormal)
{
    compareAndStore(this, m_instrumentIconNormal, instrumentIconNormal, &InstrumentInfo::instrumentIconNormalChanged);
}

void InstrumentInfo::setInstrumentIconsActive(const QString& instrumentIconActive)
{
    // The plural in the setter's and the signal's name is what the property declaration refers to.
    compareAndStore(this, m_instrumentIconActive, instrumentIconActive, &InstrumentInfo::instrumentIconsActiveChanged);
}

void InstrumentInfo::setInstrumentIconInactive(const QString& instrumentIconInactive)
{
    compareAndStore(
        this, m_instrumentIconInactive, instrumentIconInactive, &InstrumentInfo::instrumentIconInactiveChanged);
}

void InstrumentInfo::setInstrumentColorCoding(const QString& instrumentColorCoding)
{
    compareAndStore(
        this, m_instrumentColorCoding, instrumentColorCoding, &InstrumentInfo::instrumentColorCodingChanged);
}

void InstrumentInfo::setDefaultPreset(const QString& defaultPreset)
{
    // Stores a name only; no preset is loaded here.
    compareAndStore(this, m_defaultPreset, defaultPreset, &InstrumentInfo::defaultPresetChanged);
}

} // namespace Vorp
