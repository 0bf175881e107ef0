/*
 * Implements what state variables share whatever their value type: names, instance flags, base
 * stream fields and attributes addressed by id or by name. Changes made for a requester check the
 * write right first, then alter the field, then tell the owner through onSVAttributeChange. Plain
 * setters and stream reading skip both the check and the notification. Typed attributes and values
 * are reached through virtual calls such as getAttribute, setAttribute and revalidate, which the
 * typed class supplies.
 */
#include "statevariables/SVBase.h"

#include "objects/VexObject.h"
#include "values/Exceptions.h"
#include "values/VexStreamFields.h"

namespace TQ2 {

// One shared address stands for a state variable acting on its own behalf; being a local static,
// it stays valid for callers that keep the reference.
const InternalAddress& SVBase::ownRequester()
{
    static const InternalAddress requester;
    return requester;
}

LocalSVAddress SVBase::getAddress() const
{
    return LocalSVAddress(getOwner()->getLocalAddress(), m_id);
}

VexString SVBase::getName() const
{
    return m_name ? *m_name : VexString();
}

VexString SVBase::getAlias() const
{
    return m_alias ? *m_alias : VexString();
}

const OutValueBase& SVBase::getMinOut() const
{
    return getControlLawBase().getMinOut();
}

const OutValueBase& SVBase::getMaxOut() const
{
    return getControlLawBase().getMaxOut();
}

const std::vector<VexValue>& SVBase::getScalePoints() const
{
    // The cast to a const reference makes the call use the const form of getScalePoints.
    return static_cast<const ControlLawBase&>(getControlLawBase()).getScalePoints();
}

// Hands back the owner so that callers can notify it after their change without looking it up
// again.
VexObject* SVBase::checkWriteRight(const GlobalAddress& requester) const
{
    VexObject* owner = getOwner();
    if (!owner->hasSvRights(requester, m_id, writeRight))
        throw SecurityException("user cannot set sv");
    return owner;
}

void SVBase::setEnabled(bool enabled, const GlobalAddress& requester)
{
    // Asking for the state already in force returns before the right check, so it succeeds for any
    // requester and notifies nobody.
    if (isEnabled() == enabled)
        return;
    VexObject* owner = checkWriteRight(requester);
    m_instanceFlags = enabled ? (m_instanceFlags | SVInstanceEnabled) : (m_instanceFlags & ~SVInstanceEnabled);
    owner->onSVAttributeChange(this, instanceFlagsAttribute, requester);
}

void SVBase::changeInstanceFlags(std::uint16_t flags, const GlobalAddress& requester)
{
    if (flags == m_instanceFlags)
        return;
    VexObject* owner = checkWriteRight(requester);
    // The flags must be in place before revalidate, because clampWith reads them from the member.
    // The owner is told last, when the value already fits them.
    m_instanceFlags = flags;
    // UseMinOut and UseMaxOut change what clamping allows.
    revalidate(ownRequester());
    owner->onSVAttributeChange(this, instanceFlagsAttribute, requester);
}

void SVBase::setInstanceFlags(std::uint16_t bits, const GlobalAddress& requester)
{
    // Adds bits and keeps the rest: flags 5 with bits 2 gives 7. The cast is needed because the
    // operation is carried out in int.
    changeInstanceFlags(static_cast<std::uint16_t>(m_instanceFlags | bits), requester);
}

void SVBase::clearInstanceFlags(std::uint16_t bits, const GlobalAddress& requester)
{
    // Removes only the given bits: flags 7 with bits 2 gives 5.
    changeInstanceFlags(static_cast<std::uint16_t>(m_instanceFlags & ~bits), requester);
}

void SVBase::setName(const VexString& name)
{
    // An empty text is still stored as a name, whereas setAlias treats an empty text as no alias.
    m_name = name;
}

void SVBase::setAlias(const VexString& alias)
{
    if (alias.empty())
        m_alias.reset();
    else
        m_alias = alias;
}

void SVBase::setNames(const VexString& name, const VexString& alias)
{
    setName(name);
    setAlias(alias);
}

void SVBase::triggerSensorBinding()
{
    getOwner()->triggerSensorBinding(this);
}

void SVBase::writeBaseToStream(VexStream& stream) const
{
    VexStreamFields fields(stream);
    writeBaseToStream(fields);
}

void SVBase::writeBaseToStream(VexStreamFields& fields) const
{
    // A presence byte precedes each optional text, so an absent name differs from an empty one in
    // the stream.
    fields.writeUByte(m_name ? 1 : 0);
    if (m_name)
        fields.writeString(*m_name);
    fields.writeUByte(m_alias ? 1 : 0);
    if (m_alias)
        fields.writeString(*m_alias);
    fields.writeUWord(m_instanceFlags);
    // No count is written, so reader and writer must agree on how many group numbers there are.
    for (std::uint32_t number : m_groupNumbers)
        fields.writeULong(number);
}

void SVBase::readBaseFromStream(VexStream& stream)
{
    VexStreamFields fields(stream);
    readBaseFromStream(fields, stream.getProperty(0));
}

void SVBase::readBaseFromStream(VexStreamFields& fields, int version)
{
    // Each text is read whole before it replaces the old one, so a cut
    // stream leaves it, and is then moved in rather than copied.
    if (fields.readUByte() != 0) {
        VexString name;
        fields.readString(name);
        m_name = std::move(name);
    }
    if (fields.readUByte() != 0) {
        VexString alias;
        fields.readString(alias);
        // Applies the same rule as setAlias, so an empty alias from a stream does not end up
        // stored as a present one.
        if (alias.empty())
            m_alias.reset();
        else
            m_alias = std::move(alias);
    }
    // Assigned directly: the value is not revalidated and the owner is not told.
    m_instanceFlags = fields.readUWord();
    // Streams below version 2 hold no group numbers; nothing is consumed for them and the members
    // keep their values.
    if (version >= 2)
        for (std::uint32_t& number : m_groupNumbers)
            number = fields.readULong();
}

namespace {

// The names in the order they are compared.
std::uint16_t attributeIdOf(const VexString& name)
{
    if (name == SVAttributeNames::min)
        return SVAttributeMin;
    if (name == SVAttributeNames::max)
        return SVAttributeMax;
    if (name == SVAttributeNames::instanceName)
        return SVAttributeInstanceName;
    if (name == SVAttributeNames::flags)
        return SVAttributeFlags;
    if (name == SVAttributeNames::defaultValue)
        return SVAttributeDefault;
    if (name == SVAttributeNames::instanceFlags)
        return SVAttributeInstanceFlags;
    // Only the six names above are understood; other attributes have to be addressed by id.
    throw BadAttributeException(name);
}

} // namespace

// Minimum, maximum and default depend on the value type and are answered by the typed
// getAttribute, which passes the remaining ids here.
VexValue SVBase::getCommonAttribute(std::uint16_t attributeId) const
{
    switch (attributeId) {
    case SVAttributeType:
        return VexValue(static_cast<unsigned char>(getType()));
    case SVAttributeInstanceName:
        return VexValue(getName());
    case SVAttributeClassId:
        return VexValue(getClassId());
    case SVAttributeFlags:
        // InPreset, NoInitialSet and InCurrent lie above the low 16 bits.
        return VexValue(static_cast<std::uint16_t>(getFlags() & 0xffff));
    case SVAttributeReserved:
        return VexValue(static_cast<unsigned char>(0));
    case SVAttributeCustomByte:
        return VexValue(m_customByte);
    case SVAttributeInstanceFlags:
        return VexValue(m_instanceFlags);
    default:
        throw BadAttributeException(attributeId);
    }
}

void SVBase::setCommonAttribute(std::uint16_t attributeId, const VexValue& value, const GlobalAddress& requester)
{
    // Each case that reaches the notification below has set this through checkWriteRight; the
    // other cases return or throw first.
    VexObject* owner = nullptr;
    switch (attributeId) {
    case SVAttributeClassId:
    case SVAttributeFlags:
    case SVAttributeReserved:
    case 8:
    case 9:
        // Writes to these ids are ignored without an exception or a right check, as are values of
        // the wrong type in the cases below.
        return;
    case SVAttributeInstanceName:
        if (value.getType() != VexValueType::String)
            return;
        // The right is checked before the name changes, so a refused requester leaves the old name
        // in place.
        owner = checkWriteRight(requester);
        setName(value.get<VexString>());
        break;
    case SVAttributeCustomByte:
        if (value.getType() != VexValueType::UByte)
            return;
        owner = checkWriteRight(requester);
        m_customByte = value.get<unsigned char>();
        break;
    case SVAttributeInstanceFlags:
        if (value.getType() != VexValueType::UWord)
            return;
        owner = checkWriteRight(requester);
        // Taken as it comes: the value is not revalidated against new out flags.
        m_instanceFlags = value.get<unsigned short>();
        break;
    default:
        throw BadAttributeException(attributeId);
    }
    owner->onSVAttributeChange(this, attributeId, requester);
}

VexValue SVBase::getAttributeByName(const VexString& name) const
{
    return getAttribute(attributeIdOf(name));
}

void SVBase::setAttributeByName(const VexString& name, const VexValue& value, const GlobalAddress& requester)
{
    const std::uint16_t attributeId = attributeIdOf(name);
    setAttribute(attributeId, value, requester);
    // Setting the default by name also sets the current value, which setting it by id does not do.
    if (attributeId == SVAttributeDefault)
        setVexValue(value, requester, true);
}

void SVBase::writeAttribute(VexStream& stream, std::uint16_t attributeId) const
{
    getAttribute(attributeId).write(stream);
}

void SVBase::readAttribute(VexStream& stream, std::uint16_t attributeId, const GlobalAddress& requester)
{
    VexValue value;
    // The value is taken from the stream before setAttribute can ignore or refuse it, so the
    // stream has moved past it either way.
    value.read(stream);
    setAttribute(attributeId, value, requester);
}

} // namespace TQ2
