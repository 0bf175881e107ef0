#pragma once

#include <string>

namespace Vexlink3 {

// Gives a named interface of its implementer, or null.
class IReportInterface
{
public:
    virtual void* GetInterface(const std::string& name) = 0;

protected:
    ~IReportInterface() = default;
};

} // namespace Vexlink3
