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
    virtual ~DeviceAbstractionInterface() = default;
    virtual void writeToStream(VexStream& stream);
    virtual void readFromStream(VexStream& stream);

    std::uint32_t getTypeId() const { return m_typeId; }
    VexString getName() const { return m_name; }
    bool isType(std::uint32_t typeId) const { return typeId == m_typeId; }
    // Takes ownership; DuplicateDAParameterException for an id already present.
    void addParameterDefinition(DAParameterDefinitionBase* definition);
    void createParameters(DeviceAbstraction& abstraction) const;
    void getProperties(std::map<VexString, VexValue>& out) const { out = m_properties; }
    void setProperties(const std::map<VexString, VexValue>& properties) { m_properties = properties; }
    const std::map<std::uint32_t, std::unique_ptr<DAParameterDefinitionBase>>& getParameterDefinitions() const
    {
        return m_parameterDefinitions;
    }

private:
    std::uint32_t m_typeId = 0;
    VexString m_name;
    std::map<std::uint32_t, std::unique_ptr<DAParameterDefinitionBase>> m_parameterDefinitions;
    std::map<VexString, VexValue> m_properties;
};

} // namespace TQ2
