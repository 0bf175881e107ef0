#pragma once

#include "scripting/ConsolePathElement.h"

#include <cstdint>

namespace TQ2 {

// One kind of console path element.
class SvAttribValuePathElement : public ConsolePathElement
{
public:
    void copyTo(ConsolePath& path) const override;
    void get(const VexString& path, bool asynchronous, VexString& reply, const VexString& format) override;
    bool set(const VexString& value) override;
};

} // namespace TQ2
