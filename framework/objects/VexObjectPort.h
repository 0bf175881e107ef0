#pragma once

#include "values/VexString.h"
#include "values/VexValue.h"

#include <cstdint>

namespace TQ2 {

class SVBase;
class VexObject;
class VexObjectStructure;
class VexStream;

// An input or output of an object: its state variables by class and its properties.
class VexObjectPort
{
public:
    VexString getName() const;
    void addSv(SVBase* sv);
    VexValue getProperty(const VexString& name, const VexValue& defaultValue) const;
    void setProperty(const VexString& name, const VexValue& value);
    void writeToStream(VexStream& stream) const;
    void readFromStream(VexStream& stream, VexObjectStructure* structure);
};

} // namespace TQ2
