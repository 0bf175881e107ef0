#pragma once

#include <cstdint>

namespace TQ2 {

// Checked around every call through a device interface; the default checks nothing.
class VexInterfaceDebugAssertion
{
public:
    virtual ~VexInterfaceDebugAssertion() = default;
    virtual void enter() { }
    virtual void leave() { }
};

} // namespace TQ2
