#pragma once

#include "wire/IParser.h"

namespace Vexlink3 {

// Writes error replies: no path separator, so nothing is quoted and the echoed
// line keeps its carets.
class ErrorParser : public IParser
{
public:
    char GetPathSeparator() const override { return 0; }
    char GetFieldSeparator() const override { return '^'; }
};

} // namespace Vexlink3
