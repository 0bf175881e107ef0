#pragma once

#include "definitions/DAParameterDefinition.h"
#include "values/VexString.h"
#include "values/VexValue.h"

#include <cstdint>
#include <map>
#include <memory>

namespace TQ2 {

class DeviceAbstraction;
class VexStream;

// One device-abstraction type: its parameter definitions by id and the
// property defaults of every device abstraction of the type.
class DeviceAbstractionInterface
{
public:
    DeviceAbstractionInterface() = default;
    DeviceAbstractionInterface(std::uint32_t typeId, const VexString& name);
    DeviceAbstractionInterface(const DeviceAbstractionInterface&) = delete;
    DeviceAbstractionInterface& operator=(const DeviceAbstractionInterface&) = delete;
    // Deletes every parameter definition it owns.
    virtual ~DeviceAbstractionInterface() = default;
    virtual void writeToStream(VexStream& stream) const;
    // Definitions already held stay; the properties are replaced.
    virtual void readFromStream(VexStream& stream);

    std::uint32_t getTypeId() const { return m_typeId; }
    VexString getName() const { return m_name; }
    bool isType(std::uint32_t typeId) const { return typeId == m_typeId; }
    // Takes ownership; an id already present throws DuplicateDAParameterException
    // and the caller keeps the definition.
    void addParameterDefinition(DAParameterDefinitionBase* definition);
    // One new parameter per definition, in ascending id order, added to the DA.
    void createParameters(DeviceAbstraction& abstraction) const;
    // The property defaults of every device abstraction of the type.
    void getProperties(std::map<VexString, VexValue>& out) const { out = m_properties; }
    void setDefaultProperties(const std::map<VexString, VexValue>& properties) { m_properties = properties; }
    const std::map<std::uint32_t, std::unique_ptr<DAParameterDefinitionBase>>& getParameterDefinitions() const
    {
        return m_parameterDefinitions;
    }

protected:
    // For the built-in types: a text parameter, one element per channel,
    // sized by the "channels" property (which starts at ULong 1).
    void addChannelTextParameter(std::uint32_t id, const VexString& name, std::uint32_t flags);
    // For the built-in control types: a Float32 grid "p_param" sized by the
    // "width" and "height" properties (which start at Long 1).
    void addFloatGridParameter(std::uint32_t id, std::uint32_t flags);

private:
    std::uint32_t m_typeId = 0;
    VexString m_name;
    std::map<std::uint32_t, std::unique_ptr<DAParameterDefinitionBase>> m_parameterDefinitions;
    std::map<VexString, VexValue> m_properties;
};

} // namespace TQ2
