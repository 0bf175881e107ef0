#pragma once

#include "laws/ControlLaw.h"
#include "values/VexString.h"
#include "values/VexValue.h"

#include <cstdint>
#include <map>
#include <vector>

namespace TQ2 {

class VexObject;

// Definition flags (getFlags).
enum SVDefinitionFlags : std::uint32_t
{
    SVFlagDeveloper = 0x1,
    SVFlagSensor = 0x2,
    SVFlagProtected = 0x4,
    SVFlagModified = 0x8,
    SVFlagEvent = 0x10,
    SVFlagReadonly = 0x20,
    SVFlagInPreset = 0x10000,
    SVFlagNoInitialSet = 0x20000,
    SVFlagInCurrent = 0x40000
};

// Instance flags (getInstanceFlags): the starting flags of every state
// variable built from a definition.
enum SVInstanceFlags : std::uint16_t
{
    SVInstanceEnabled = 0x1,
    SVInstanceUseMinOut = 0x2,
    SVInstanceUseMaxOut = 0x4
};

// How a state variable sees its class-level description.
class ISVDefinitionBase
{
public:
    virtual ~ISVDefinitionBase() = default;

    virtual std::uint32_t getId() const = 0;
    virtual std::uint16_t getSVId() const = 0;
    virtual bool isInsideGroup(std::uint32_t groupId) const = 0;
    virtual std::uint16_t getClassId() const = 0;
    virtual ControlLawBase& getControlLawBase() const = 0;
    virtual VexString getName() const = 0;
    // The full name the owning object gives the state variable of that id.
    virtual VexString getInstanceName(std::uint16_t svId) const = 0;
    virtual VexString getAlias() const = 0;
    virtual std::uint32_t getFlags() const = 0;
    virtual std::uint16_t getInstanceFlags() const = 0;
    // The definition's own labels when it has any (even none), else its law's.
    virtual const std::vector<VexString>& getEnumLabels() const = 0;
    // OwnerNotSetException without an owner.
    virtual VexObject* getOwner() const = 0;
    virtual VexValue getProperty(const VexString& name, const VexValue& defaultValue) const = 0;
    virtual std::map<VexString, VexValue> getProperties() const = 0;
};

// A law with the range it works over.
template <typename T> struct SVLawRange
{
    ControlLaw<T>* law;
    T min;
    T max;
};

template <typename T> class ISVDefinition : public ISVDefinitionBase
{
public:
    virtual T getDefault() const = 0;
    virtual T getMin() const = 0;
    virtual T getMax() const = 0;
    // The registered law of the class id, else the default law of T.
    virtual ControlLaw<T>& getControlLaw() const = 0;
    // getControlLaw, getMin and getMax in one call: the set and read paths
    // need all three.
    virtual SVLawRange<T> getLawAndRange() const = 0;
};

} // namespace TQ2
