#pragma once

#include "wire/IParser.h"

namespace Vexlink3 {

// Writes every ordinary request and reply (quoting on: it has a path separator).
class MachineParser : public IParser
{
public:
    char GetPathSeparator() const override { return '/'; }
    char GetFieldSeparator() const override { return '^'; }
};

} // namespace Vexlink3
