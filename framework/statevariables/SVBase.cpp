#include "statevariables/SVBase.h"

#include "objects/VexObject.h"
#include "values/Exceptions.h"
#include "values/VexStream.h"

namespace TQ2 {

SVBase::SVBase(std::uint16_t svId, std::uint16_t instanceFlags)
    : m_id(svId)
    , m_instanceFlags(instanceFlags)
{ }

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
    return static_cast<const ControlLawBase&>(getControlLawBase()).getScalePoints();
}

void SVBase::setEnabled(bool enabled, const GlobalAddress& requester)
{
    if (isEnabled() == enabled)
        return;
    VexObject* owner = getOwner();
    if (!owner->hasSvRights(requester, m_id, writeRight))
        throw SecurityException("user cannot set sv");
    m_instanceFlags = enabled ? (m_instanceFlags | SVInstanceEnabled) : (m_instanceFlags & ~SVInstanceEnabled);
    owner->onSVAttributeChange(this, instanceFlagsAttribute, requester);
}

void SVBase::changeInstanceFlags(std::uint16_t flags, const GlobalAddress& requester)
{
    if (flags == m_instanceFlags)
        return;
    VexObject* owner = getOwner();
    if (!owner->hasSvRights(requester, m_id, writeRight))
        throw SecurityException("user cannot set sv");
    m_instanceFlags = flags;
    // UseMinOut and UseMaxOut change what clamping allows.
    revalidate(ownRequester());
    owner->onSVAttributeChange(this, instanceFlagsAttribute, requester);
}

void SVBase::setInstanceFlags(std::uint16_t bits, const GlobalAddress& requester)
{
    changeInstanceFlags(static_cast<std::uint16_t>(m_instanceFlags | bits), requester);
}

void SVBase::clearInstanceFlags(std::uint16_t bits, const GlobalAddress& requester)
{
    changeInstanceFlags(static_cast<std::uint16_t>(m_instanceFlags & ~bits), requester);
}

void SVBase::setName(const VexString& name)
{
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
    stream.writeUByte(m_name ? 1 : 0);
    if (m_name)
        stream.writeString(*m_name);
    stream.writeUByte(m_alias ? 1 : 0);
    if (m_alias)
        stream.writeString(*m_alias);
    stream.writeUWord(m_instanceFlags);
    for (std::uint32_t number : m_groupNumbers)
        stream.writeULong(number);
}

void SVBase::readBaseFromStream(VexStream& stream)
{
    if (stream.readUByte() != 0) {
        VexString name;
        stream.readString(name);
        setName(name);
    }
    if (stream.readUByte() != 0) {
        VexString alias;
        stream.readString(alias);
        setAlias(alias);
    }
    m_instanceFlags = stream.readUWord();
    if (stream.getProperty(0) >= 2)
        for (std::uint32_t& number : m_groupNumbers)
            number = stream.readULong();
}

} // namespace TQ2
