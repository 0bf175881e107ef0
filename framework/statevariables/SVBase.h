#pragma once

#include "definitions/ISVDefinition.h"
#include "laws/ControlLawStringFormat.h"
#include "values/GlobalAddress.h"
#include "values/LocalSVAddress.h"
#include "values/VexValue.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace TQ2 {

class SVBinding;
class VexObject;
class VexStream;
class VexStreamFields;

// The attributes of a state variable, by id.
enum SVAttributeId : std::uint16_t
{
    SVAttributeType = 0,
    SVAttributeInstanceName = 1,
    SVAttributeMin = 2,
    SVAttributeMax = 3,
    SVAttributeClassId = 4,
    SVAttributeFlags = 5,
    SVAttributeDefault = 6,
    SVAttributeReserved = 7,
    SVAttributeCustomByte = 10,
    SVAttributeInstanceFlags = 0xffff
};

// The names of the attributes that have one, for everyone who addresses
// state-variable attributes by name; compared exactly.
namespace SVAttributeNames {
inline const VexString min = "Min";
inline const VexString max = "Max";
inline const VexString instanceName = "Instance_Name";
inline const VexString flags = "Flags";
inline const VexString defaultValue = "Default";
inline const VexString instanceFlags = "Instance_Flags";
} // namespace SVAttributeNames

// A state variable: one live parameter of a processing object, seen without
// its value type. Every write ends in setValue (rights, enable check, the
// owner's validation, clamping, notification), every read in getValue.
class SVBase
{
public:
    // Rights masks asked of the owner.
    static constexpr std::uint32_t readRight = 0x10000;
    static constexpr std::uint32_t writeRight = 0x20000;
    // The attribute id under which instance-flag changes are announced.
    static constexpr std::uint16_t instanceFlagsAttribute = 0xffff;

    SVBase(std::uint16_t svId, std::uint16_t instanceFlags)
        : m_id(svId)
        , m_instanceFlags(instanceFlags)
    { }
    SVBase(const SVBase&) = delete;
    SVBase& operator=(const SVBase&) = delete;
    virtual ~SVBase() = default;

    virtual std::uint16_t getClassId() const = 0;
    virtual ControlLawBase& getControlLawBase() const = 0;
    // OwnerNotSetException without an owner.
    virtual VexObject* getOwner() const = 0;
    virtual LocalSVAddress getAddress() const;
    virtual VexString getName() const;
    virtual VexString getAlias() const;
    virtual int getType() const = 0;
    virtual const ISVDefinitionBase& getDefinition() const = 0;
    virtual const OutValueBase& getMinOut() const;
    virtual const OutValueBase& getMaxOut() const;
    // The definition's flags after the owner's adjustment.
    virtual std::uint32_t getFlags() const = 0;
    virtual bool isDefault() const = 0;
    virtual bool isSensor() const { return (getFlags() & SVFlagSensor) != 0; }
    virtual bool isInPreset() const { return (getFlags() & SVFlagInPreset) != 0; }
    virtual bool isInCurrent() const { return (getFlags() & SVFlagInCurrent) != 0; }
    virtual bool isEvent() const { return (getFlags() & SVFlagEvent) != 0; }
    virtual bool isNoInitialSet() const { return (getFlags() & SVFlagNoInitialSet) != 0; }
    virtual bool isEnabled() const { return (m_instanceFlags & SVInstanceEnabled) != 0; }
    virtual bool useMinOut() const { return (m_instanceFlags & SVInstanceUseMinOut) != 0; }
    virtual bool useMaxOut() const { return (m_instanceFlags & SVInstanceUseMaxOut) != 0; }
    virtual void setEnabled(bool enabled, const GlobalAddress& requester);

    virtual void setDisplayValue(double display, const GlobalAddress& requester, bool notify) = 0;
    virtual void addDisplayValue(double amount, const GlobalAddress& requester, bool notify) = 0;
    virtual double getDisplayValue(const GlobalAddress& requester, bool read) const = 0;
    virtual void setPosition(double position, const GlobalAddress& requester, bool notify) = 0;
    virtual void addPosition(double amount, const GlobalAddress& requester, bool notify) = 0;
    virtual double getPosition(const GlobalAddress& requester, bool read) const = 0;
    virtual void setVexValue(const VexValue& value, const GlobalAddress& requester, bool notify) = 0;
    virtual void step(int steps, const GlobalAddress& requester, bool notify) = 0;
    virtual void validateVexValue(VexValue& candidate, const GlobalAddress& requester) = 0;

    virtual void setText(const VexString& text, const GlobalAddress& requester, bool notify) = 0;
    virtual void addText(const VexString& text, const GlobalAddress& requester, bool notify) = 0;
    virtual VexString getText(
        const GlobalAddress& requester, const ControlLawStringFormat& format, bool read) const = 0;
    virtual bool isMinOut() const = 0;
    virtual bool isMaxOut() const = 0;
    virtual const std::vector<VexString>& getEnumLabels() const = 0;
    virtual void setEnumLabels(const std::vector<VexString>& labels) = 0;
    virtual double getPositionOf(const VexValue& value) const = 0;
    virtual VexString getTextOf(const VexValue& value, const ControlLawStringFormat& format) const = 0;
    virtual double getDisplayValueOf(const VexValue& value) const = 0;
    virtual VexValue positionToVexValue(double position) const = 0;
    virtual VexValue displayToVexValue(double display) const = 0;
    virtual VexValue textToVexValue(const VexString& text) const = 0;
    virtual const std::vector<VexValue>& getScalePoints() const;
    // The value as a VexValue of its own type, through getValue.
    virtual VexValue getVexValue(const GlobalAddress& requester, bool read) const = 0;
    virtual void revalidate(const GlobalAddress& requester) = 0;

    // The definition's properties; a state variable has none of its own.
    virtual VexValue getProperty(const VexString& name, const VexValue& fallback) const = 0;
    virtual std::map<VexString, VexValue> getProperties() const = 0;
    // The whole state variable: base part, the value as stored, whether it
    // has an override, and the override's record. Reading stores the value
    // as it comes: no right, clamp or notification. Streams of this form are
    // in-memory copies only.
    virtual void writeToStream(VexStream& stream) const = 0;
    virtual void readFromStream(VexStream& stream) = 0;
    // The same inside a record whose other fields the caller codes.
    virtual void writeToStream(VexStreamFields& fields) const = 0;
    virtual void readFromStream(VexStreamFields& fields) = 0;
    // The value alone as a VexValue; reading sets it through setValue.
    virtual void writeValue(VexStream& stream) const = 0;
    virtual void readValue(VexStream& stream, const GlobalAddress& requester) = 0;
    // One attribute as a VexValue; reading sets it through setAttribute.
    virtual void writeAttribute(VexStream& stream, std::uint16_t attributeId) const;
    virtual void readAttribute(VexStream& stream, std::uint16_t attributeId, const GlobalAddress& requester);
    // BadAttributeException for ids 8, 9 and those the table lacks.
    virtual VexValue getAttribute(std::uint16_t attributeId) const = 0;
    virtual VexValue getAttributeByName(const VexString& name) const;
    // BadAttributeException for ids 0 and those the table lacks; ids that
    // take no writes and values of another type are dropped quietly; an
    // accepted write needs the write right and is announced to the owner.
    virtual void setAttribute(std::uint16_t attributeId, const VexValue& value, const GlobalAddress& requester) = 0;
    // "Default" also sets the value from the same VexValue, as setVexValue
    // does, even when the attribute write dropped it.
    virtual void setAttributeByName(const VexString& name, const VexValue& value, const GlobalAddress& requester);
    // The object, its own name and its override; not the alias or labels.
    virtual std::uint32_t getMemorySize() const = 0;

    std::uint16_t getId() const { return m_id; }
    std::uint16_t getInstanceFlags() const { return m_instanceFlags; }
    // Changing the word needs the write right: a disabled state variable
    // ignores everyone's sets.
    void setInstanceFlags(std::uint16_t bits, const GlobalAddress& requester);
    void clearInstanceFlags(std::uint16_t bits, const GlobalAddress& requester);
    // An empty name is a name; an empty alias is none.
    void setName(const VexString& name);
    void setAlias(const VexString& alias);
    void setNames(const VexString& name, const VexString& alias);
    bool hasOwnName() const { return m_name.has_value(); }
    void triggerSensorBinding();
    std::uint32_t getGroupNumber(int group) const { return m_groupNumbers[group - 1]; }
    void setGroupNumber1(std::uint32_t n) { m_groupNumbers[0] = n; }
    void setGroupNumber2(std::uint32_t n) { m_groupNumbers[1] = n; }
    void setGroupNumber3(std::uint32_t n) { m_groupNumbers[2] = n; }
    void setGroupNumber4(std::uint32_t n) { m_groupNumbers[3] = n; }
    SVBinding* getSensorBinding() const { return m_sensorBinding; }
    void setSensorBinding(SVBinding* binding) { m_sensorBinding = binding; }
    std::uint8_t getCustomByte() const { return m_customByte; }
    void setCustomByte(std::uint8_t value) { m_customByte = value; }

    void writeBaseToStream(VexStream& stream) const;
    void readBaseFromStream(VexStream& stream);
    // The same, inside a record: the caller has the fields and the stream's
    // version at hand.
    void writeBaseToStream(VexStreamFields& fields) const;
    void readBaseFromStream(VexStreamFields& fields, int version);

protected:
    // The requester that acts on the state variable's own behalf (session 1).
    static const InternalAddress& ownRequester();
    // The attributes that do not depend on the value type.
    VexValue getCommonAttribute(std::uint16_t attributeId) const;
    // An attribute write other than to the range and default.
    void setCommonAttribute(std::uint16_t attributeId, const VexValue& value, const GlobalAddress& requester);
    // SecurityException "user cannot set sv" when the owner refuses the write
    // right; answers the owner.
    VexObject* checkWriteRight(const GlobalAddress& requester) const;
    // Checks the right, stores the word, revalidates and announces it.
    void changeInstanceFlags(std::uint16_t flags, const GlobalAddress& requester);

    std::uint16_t m_id;
    std::uint16_t m_instanceFlags;
    std::uint8_t m_customByte = 0;
    std::optional<VexString> m_name;
    std::optional<VexString> m_alias;
    std::uint32_t m_groupNumbers[4] = { 0, 0, 0, 0 };
    SVBinding* m_sensorBinding = nullptr;
};

} // namespace TQ2
