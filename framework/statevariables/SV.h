#pragma once

#include "statevariables/SVBase.h"
#include "statevariables/SVOverride.h"
#include "values/ValueTypeList.h"

#include <memory>
#include <type_traits>

namespace TQ2 {

// A state variable over one of the sixteen value types.
template <typename T> class SV : public SVBase
{
public:
    // Text and block values have no numbers: adding to them keeps them.
    static constexpr bool isText
        = std::is_same<T, VexString>::value || std::is_same<T, VexBlock>::value || std::is_same<T, VexBigBlock>::value;

    // Starts at the definition's default, unclamped and unannounced.
    SV(ISVDefinition<T>& definition, std::uint16_t svId);
    ~SV() override = default;

    std::uint16_t getClassId() const override { return m_definition.getClassId(); }
    ControlLawBase& getControlLawBase() const override { return getControlLaw(); }
    VexObject* getOwner() const override { return m_definition.getOwner(); }
    VexString getName() const override;
    int getType() const override { return static_cast<int>(ValueTypeTraits<T>::code); }
    const ISVDefinition<T>& getDefinition() const override { return m_definition; }
    std::uint32_t getFlags() const override;
    bool isDefault() const override { return m_value == getDefault(); }

    void setDisplayValue(double display, const GlobalAddress& requester, bool notify) override;
    void addDisplayValue(double amount, const GlobalAddress& requester, bool notify) override;
    double getDisplayValue(const GlobalAddress& requester, bool read) const override;
    void setPosition(double position, const GlobalAddress& requester, bool notify) override;
    void addPosition(double amount, const GlobalAddress& requester, bool notify) override;
    double getPosition(const GlobalAddress& requester, bool read) const override;
    void setVexValue(const VexValue& value, const GlobalAddress& requester, bool notify) override;
    void step(int steps, const GlobalAddress& requester, bool notify) override;
    void validateVexValue(VexValue& candidate, const GlobalAddress& requester) override;

    void setText(const VexString& text, const GlobalAddress& requester, bool notify) override;
    void addText(const VexString& text, const GlobalAddress& requester, bool notify) override;
    VexString getText(const GlobalAddress& requester, const ControlLawStringFormat& format, bool read) const override;
    bool isMinOut() const override;
    bool isMaxOut() const override;
    const std::vector<VexString>& getEnumLabels() const override;
    void setEnumLabels(const std::vector<VexString>& labels) override;
    double getPositionOf(const VexValue& value) const override;
    VexString getTextOf(const VexValue& value, const ControlLawStringFormat& format) const override;
    double getDisplayValueOf(const VexValue& value) const override;
    VexValue positionToVexValue(double position) const override;
    VexValue displayToVexValue(double display) const override;
    VexValue textToVexValue(const VexString& text) const override;
    void revalidate(const GlobalAddress& requester) override;
    VexValue getVexValue(const GlobalAddress& requester, bool read) const override
    {
        return VexValue(getValue(requester, read));
    }
    VexValue getProperty(const VexString& name, const VexValue& fallback) const override
    {
        return m_definition.getProperty(name, fallback);
    }
    std::map<VexString, VexValue> getProperties() const override { return m_definition.getProperties(); }
    void writeToStream(VexStream& stream) const override;
    void readFromStream(VexStream& stream) override;
    void writeToStream(VexStreamFields& fields) const override;
    void readFromStream(VexStreamFields& fields) override;
    void writeValue(VexStream& stream) const override;
    void readValue(VexStream& stream, const GlobalAddress& requester) override;
    VexValue getAttribute(std::uint16_t attributeId) const override;
    void setAttribute(std::uint16_t attributeId, const VexValue& value, const GlobalAddress& requester) override;
    std::uint32_t getMemorySize() const override;

    virtual ControlLaw<T>& getControlLaw() const { return m_definition.getControlLaw(); }
    virtual void setValue(const T& value, const GlobalAddress& requester, bool notify);
    // What a set by this requester would store, computed in place.
    virtual void validateValue(T& candidate, const GlobalAddress& requester);
    virtual T getValue(const GlobalAddress& requester, bool read) const;
    virtual T getMin() const { return m_override ? m_override->getMin() : m_definition.getMin(); }
    virtual T getMax() const { return m_override ? m_override->getMax() : m_definition.getMax(); }
    virtual T getDefault() const { return m_override ? m_override->getDefault() : m_definition.getDefault(); }
    virtual void setMin(const T& value);
    virtual void setMax(const T& value);
    virtual void setDefault(const T& value);
    virtual T getLowest() const;
    virtual T getHighest() const;

    void initValue(const T& value) { setValue(value, ownRequester(), false); }
    // A new state variable read from a record. The record replaces the
    // default, so the default is not set first; what setting it could
    // refuse (no owner; the owner denying the state variable's own writes)
    // still is.
    static SV* readNew(ISVDefinition<T>& definition, std::uint16_t svId, VexStreamFields& fields);
    void initialise(const T& value, const VexString& name, const VexString& alias)
    {
        setNames(name, alias);
        initValue(value);
    }
    SVOverride<T>& getOrCreateOverride();
    bool hasOverride() const { return m_override != nullptr; }
    bool clampValue(T& value) const;

private:
    // Direct reads for the hot paths: no state variable derives from SV<T>.
    // The law and the range in force: the override's, else the definition's.
    SVLawRange<T> lawAndRange() const
    {
        SVLawRange<T> current = m_definition.getLawAndRange();
        if (m_override) {
            current.min = m_override->m_min;
            current.max = m_override->m_max;
        }
        return current;
    }
    // setValue with the owner, law and range already at hand.
    __attribute__((always_inline)) void store(
        VexObject* owner, const T& value, const SVLawRange<T>& current, const GlobalAddress& requester, bool notify);
    __attribute__((always_inline)) bool clampWith(const SVLawRange<T>& current, T& value) const;
    // getValue's body, for the reads that already hold the law and range.
    T readChecked(VexObject* owner, const GlobalAddress& requester, bool read) const;
    // The owner's validation of a notified set, out of the common path.
    void askOwner(VexObject* owner, T& candidate, const GlobalAddress& requester);

    bool labelsApply(const std::vector<VexString>& labels) const
    {
        return !labels.empty() && ValueTypeTraits<T>::hasRange;
    }
    // The label a number selects: above -1 and below the count, NaN none.
    static const VexString* labelAt(const std::vector<VexString>& labels, double number);
    // The index of the first label equal to the text, or -1.
    static int labelIndex(const std::vector<VexString>& labels, const VexString& text);

    T m_value;
    ISVDefinition<T>& m_definition;
    std::unique_ptr<SVOverride<T>> m_override;
};

#define TQ2_SV_EXTERN(T) extern template class SV<T>;
TQ2_FOR_EACH_VALUE_TYPE(TQ2_SV_EXTERN)
#undef TQ2_SV_EXTERN

} // namespace TQ2
