#pragma once

#include "laws/ControlLawStringFormat.h"
#include "laws/OutValue.h"
#include "laws/UnitsFormatter.h"
#include "values/VexValue.h"

#include <vector>

namespace TQ2 {

// The conversion rule of one state-variable class, without its value type:
// what definitions and state variables hold. ControlLaw<T> is the typed form.
// Laws are configured between construction and registration, then shared
// read-only.
class ControlLawBase
{
public:
    explicit ControlLawBase(const UnitsFormatter& units);
    ControlLawBase(const ControlLawBase&) = delete;
    ControlLawBase& operator=(const ControlLawBase&) = delete;
    virtual ~ControlLawBase() = default;

    virtual int getType() const = 0;
    virtual VexValue valueFromText(const VexString& text) const = 0;
    // 0.0 for a value of another type.
    virtual double toDisplay(const VexValue& value) const = 0;
    virtual VexValue valueFromDisplay(double display) const = 0;
    virtual std::vector<VexValue>& getScalePoints() { return m_scalePoints; }
    virtual std::vector<VexString>& getEnumLabels() { return m_enumLabels; }
    virtual void setDisplayRange(double lo, double hi) = 0;
    virtual void addScalePoint(const VexString& text) = 0;
    virtual const OutValueBase& getMinOut() const = 0;
    virtual const OutValueBase& getMaxOut() const = 0;
    virtual VexValue getMinValue() const = 0;
    virtual VexValue getMaxValue() const = 0;
    virtual UnitsFormatter& getUnitsFormatter() { return m_unitsFormatter; }

    const std::vector<VexValue>& getScalePoints() const { return m_scalePoints; }
    const std::vector<VexString>& getEnumLabels() const { return m_enumLabels; }
    const UnitsFormatter& getUnitsFormatter() const { return m_unitsFormatter; }
    bool hasMinOut() const { return getMinOut().enabled; }
    bool hasMaxOut() const { return getMaxOut().enabled; }
    bool isEnumerated() const { return m_enumerated; }

    void setDisplayScale(double scale, double offset);
    double getDisplayScale() const { return m_displayScale; }
    double getDisplayOffset() const { return m_displayOffset; }
    double getDisplayMin() const { return m_displayMin; }
    double getDisplayMax() const { return m_displayMax; }

    void addEnumLabel(const VexString& label);
    void setEnumLabels(const std::vector<VexString>& labels);

    // Lists the labels of one law in one chained expression.
    class LabelAdder
    {
    public:
        explicit LabelAdder(ControlLawBase* law)
            : m_law(law)
        { }
        LabelAdder& addLabel(const VexString& label)
        {
            m_law->addEnumLabel(label);
            return *this;
        }

    private:
        ControlLawBase* m_law;
    };
    LabelAdder labelAdder() { return LabelAdder(this); }

    ControlLawStringFormat& getStringFormat() { return m_stringFormat; }
    const ControlLawStringFormat& getStringFormat() const { return m_stringFormat; }

    // The label shown for a display value: only above -1 and below the label
    // count (a NaN picks none). Null when none applies.
    const VexString* labelFor(double display) const;

protected:
    UnitsFormatter m_unitsFormatter;
    std::vector<VexValue> m_scalePoints;
    bool m_enumerated = false;
    std::vector<VexString> m_enumLabels;
    double m_displayScale = 1.0;
    double m_displayOffset = 0.0;
    double m_displayMin = 0.0;
    double m_displayMax = 0.0;
    ControlLawStringFormat m_stringFormat;
};

} // namespace TQ2
