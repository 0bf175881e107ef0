#pragma once

#include "scripting/ConsolePathElement.h"

#include <cstdint>

namespace TQ2 {

// One kind of console path element.
class ParamPathElement : public ConsolePathElement
{
public:
    void copyTo(ConsolePath& path) const override;
    void get(const VexString& path, bool asynchronous, VexString& reply, const VexString& format) override;
    bool set(const VexString& value) override;
    bool bump(const VexString& amount) override;
    void subscribe(const VexString& path, bool throttled, const VexString& format) override;
    void unsubscribe(const VexString& path) override;
    void acknowledge(const VexString& path) override;
    void getChild(const VexString& token, ConsolePath& path) override;
    void listChildren(std::vector<VexString>& names, std::vector<VexString>& values) override;
};

} // namespace TQ2
