#pragma once

#include "scripting/ConsolePathElement.h"

#include <cstdint>

namespace TQ2 {

// One kind of console path element.
class AtPathElement : public ConsolePathElement
{
public:
    void copyTo(ConsolePath& path) const override;
    void get(const VexString& path, bool asynchronous, VexString& reply, const VexString& format) override;
    bool set(const VexString& value) override;
    void getChild(const VexString& token, ConsolePath& path) override;
    void listChildren(std::vector<VexString>& names, std::vector<VexString>& values) override;
};

} // namespace TQ2
