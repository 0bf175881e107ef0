#pragma once

#include "definitions/DAParameterIndex.h"
#include "values/VexString.h"
#include "values/VexValue.h"
#include <map>

#include <cstdint>

namespace TQ2 {

class DAParameterBase;
class DAParameterListener;
class DeviceAbstractionInterface;
class StructureMember;
class VexObject;
class VexStream;

// A device-level block of parameters that state variables bind to.
class DeviceAbstraction
{
public:
    virtual ~DeviceAbstraction() = default;
    std::uint32_t getId() const;
    VexString getName() const;
    void addParameter(DAParameterBase* parameter);
    DAParameterBase* getParameter(std::uint32_t parameterId) const;
    DAParameterBase* getParameterByName(const VexString& name) const;
    void addListener(DAParameterListener* listener);
    void removeListener(DAParameterListener* listener);
    void setProperty(const VexString& name, const VexValue& value);
    VexValue getProperty(const VexString& name, const VexValue& defaultValue) const;
    void updateDimensions();
    virtual void writeToStream(VexStream& stream) const;
    virtual void readFromStream(VexStream& stream);
};

} // namespace TQ2
