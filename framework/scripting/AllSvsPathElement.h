#pragma once

#include "scripting/ConsolePathElement.h"

#include <cstdint>

namespace TQ2 {

// One kind of console path element.
class AllSvsPathElement : public ConsolePathElement
{
public:
    void copyTo(ConsolePath& path) const override;
    void getChild(const VexString& token, ConsolePath& path) override;
    void listChildren(std::vector<VexString>& names, std::vector<VexString>& values) override;
    void subscribe(const VexString& path, bool throttled, const VexString& format) override;
    void unsubscribe(const VexString& path) override;
    bool lock(const VexString& lockName) override;
    void unlock(const VexString& lockName) override;
};

} // namespace TQ2
