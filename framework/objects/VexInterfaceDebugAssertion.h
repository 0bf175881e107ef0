#pragma once

namespace TQ2 {

// The guard a device interface calls before each of its operations; this
// one checks nothing.
class VexInterfaceDebugAssertion
{
public:
    virtual ~VexInterfaceDebugAssertion() = default;
    virtual void check() { }
};

} // namespace TQ2
