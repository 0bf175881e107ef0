/*
 * Holds a device-abstraction type as a map of owned parameter definitions plus default properties.
 * Definitions arrive from the built-in types' helpers or from a stream, and all pass through
 * addParameterDefinition, which keeps ids unique. createParameters then turns them into the
 * parameters of a concrete DA.
 */
#include "definitions/DeviceAbstractionInterface.h"

#include "objects/DAParameter.h"
#include "objects/DeviceAbstraction.h"
#include "objects/VexTypeFactory.h"
#include "values/Exceptions.h"
#include "values/StreamOperators.h"

namespace TQ2 {

DeviceAbstractionInterface::DeviceAbstractionInterface(std::uint32_t typeId, const VexString& name)
    : m_typeId(typeId)
    , m_name(name)
{ }

void DeviceAbstractionInterface::addParameterDefinition(DAParameterDefinitionBase* definition)
{
    const std::uint32_t id = definition->getId();
    // Checked before the map is touched, because reset on an existing entry would delete the
    // definition already held there.
    if (m_parameterDefinitions.count(id) != 0)
        throw DuplicateDAParameterException(id);
    m_parameterDefinitions[id].reset(definition);
}

void DeviceAbstractionInterface::addChannelTextParameter(std::uint32_t id, const VexString& name, std::uint32_t flags)
{
    // The property carries the name that the definition below takes as its size, so the two
    // strings must stay the same.
    m_properties["channels"] = VexValue(1u);
    std::unique_ptr<DAParameterDefinitionBase> definition(new DAParameterDefinition<VexString>(
        id, name, flags, VexString(), VexString(), VexString(), 1, 1, "channels", VexString()));
    addParameterDefinition(definition.get());
    // Released only after the add has succeeded: a throw leaves the local pointer to delete the
    // definition, and release itself cannot throw, so it is never deleted twice.
    definition.release();
}

void DeviceAbstractionInterface::addFloatGridParameter(std::uint32_t id, std::uint32_t flags)
{
    m_properties["width"] = VexValue(1);
    m_properties["height"] = VexValue(1);
    // The single-precision values written 3.4e38, not the largest finite floats.
    std::unique_ptr<DAParameterDefinitionBase> definition(
        new DAParameterDefinition<float>(id, "p_param", flags, -3.4e38f, 3.4e38f, 0.0f, 1, 1, "width", "height"));
    addParameterDefinition(definition.get());
    definition.release();
}

void DeviceAbstractionInterface::createParameters(DeviceAbstraction& abstraction) const
{
    for (const auto& entry : m_parameterDefinitions) {
        std::unique_ptr<DAParameterBase> parameter(entry.second->createParameter());
        // The local pointer keeps ownership until the DA has accepted the parameter, so a throw
        // here does not leak it.
        abstraction.addParameter(parameter.get());
        parameter.release();
    }
}

void DeviceAbstractionInterface::writeToStream(VexStream& stream) const
{
    // The count comes first because the reader needs it to know how many definitions follow the
    // type id and name.
    stream.writeULong(static_cast<std::uint32_t>(m_parameterDefinitions.size()));
    stream.writeULong(m_typeId);
    stream.writeString(m_name);
    for (const auto& entry : m_parameterDefinitions) {
        // The type code precedes each definition so that the reader can pick the factory before
        // the definition reads itself.
        stream << entry.second->getType();
        entry.second->writeToStream(stream);
    }
    stream << m_properties;
}

void DeviceAbstractionInterface::readFromStream(VexStream& stream)
{
    const std::uint32_t count = stream.readULong();
    m_typeId = stream.readULong();
    stream.readString(m_name);
    for (std::uint32_t i = 0; i < count; ++i) {
        VexValueType code;
        stream >> code;
        // Deleted here whenever reading or adding it fails.
        std::unique_ptr<DAParameterDefinitionBase> definition(getTypeFactory(code).newDAParameterDefinition());
        definition->readFromStream(stream);
        // An id already held, from a constructor or earlier in the stream, throws and ends the
        // read.
        addParameterDefinition(definition.get());
        definition.release();
    }
    m_properties.clear();
    stream >> m_properties;
}

} // namespace TQ2
