/*
 * Answers a state variable's questions about its definition from public fields, read at each call,
 * so a test can change flags, limits or law between two calls. The ids, names and property answers
 * are fixed in code instead.
 */
#pragma once

#include "definitions/ISVDefinition.h"
#include "statevariables/DefaultControlLaws.h"
#include "values/Exceptions.h"

#include <optional>
#include <string>
#include <vector>

// A definition in code: every answer is a field the test sets.
template <typename T> class FakeDefinition : public TQ2::ISVDefinition<T>
{
public:
    // Inside the parentheses law is the parameter, which hides the field; null selects the default
    // law for T. The pointer is not owned here, so a law passed in must outlive this object.
    explicit FakeDefinition(TQ2::ControlLaw<T>* law = nullptr)
        : law(law != nullptr ? law : &TQ2::defaultControlLaw<T>())
    { }

    std::uint32_t getId() const override { return 1; }
    std::uint16_t getSVId() const override { return 5; }
    bool isInsideGroup(std::uint32_t) const override { return false; }
    std::uint16_t getClassId() const override { return classId; }
    TQ2::ControlLawBase& getControlLawBase() const override { return *law; }
    TQ2::VexString getName() const override { return "Gain"; }
    TQ2::VexString getInstanceName(std::uint16_t svId) const override { return "Gain_" + std::to_string(svId); }
    TQ2::VexString getAlias() const override { return {}; }
    std::uint32_t getFlags() const override { return flags; }
    std::uint16_t getInstanceFlags() const override { return instanceFlags; }
    const std::vector<TQ2::VexString>& getEnumLabels() const override
    {
        // An engaged but empty list still wins over the law's labels; only an unset optional falls
        // through to the law.
        return labels ? *labels : static_cast<const TQ2::ControlLawBase&>(*law).getEnumLabels();
    }
    TQ2::VexObject* getOwner() const override
    {
        if (owner == nullptr)
            throw TQ2::OwnerNotSetException();
        return owner;
    }
    TQ2::VexValue getProperty(const TQ2::VexString&, const TQ2::VexValue& defaultValue) const override
    {
        return defaultValue;
    }
    std::map<TQ2::VexString, TQ2::VexValue> getProperties() const override { return {}; }
    T getDefault() const override { return defaultValue; }
    T getMin() const override { return min; }
    T getMax() const override { return max; }
    TQ2::ControlLaw<T>& getControlLaw() const override { return *law; }
    TQ2::SVLawRange<T> getLawAndRange() const override { return { law, min, max }; }

    TQ2::ControlLaw<T>* law;
    TQ2::VexObject* owner = nullptr;
    std::uint16_t classId = 4000;
    std::uint32_t flags = 0;
    std::uint16_t instanceFlags = TQ2::SVInstanceEnabled;
    std::optional<std::vector<TQ2::VexString>> labels;
    // Value-initialised, so for a numeric T the range is 0 to 0 until the test sets it.
    T min {};
    T max {};
    T defaultValue {};
};
