#pragma once

#include "scripting/ConsolePathElement.h"

#include <cstdint>

namespace TQ2 {

// One kind of console path element.
class DasPathElement : public ConsolePathElement
{
public:
    void copyTo(ConsolePath& path) const override;
    void getChild(const VexString& token, ConsolePath& path) override;
    void listChildren(std::vector<VexString>& names, std::vector<VexString>& values) override;
};

} // namespace TQ2
