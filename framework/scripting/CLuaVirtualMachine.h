#pragma once

#include "values/VexString.h"

#include <cstdint>

namespace TQ2 {

// One Lua state with the framework's libraries opened.
class CLuaVirtualMachine
{
public:
    virtual ~CLuaVirtualMachine() = default;
    bool initialise();
    void destroy();
    bool isOk() const;
    bool runBuffer(const VexString& code, const VexString& name);
};

} // namespace TQ2
