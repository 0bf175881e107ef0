#pragma once

#include "transport/ConnectionHandle.h"

namespace Vexlink3 {

// Tells the framing whether a connection is reading lines or a text block.
class IQueryConnection
{
public:
    virtual bool IsLineMode(ConnectionHandle connection) = 0;

protected:
    ~IQueryConnection() = default;
};

} // namespace Vexlink3
