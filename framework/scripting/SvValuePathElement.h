#pragma once

#include "scripting/ConsolePathElement.h"

#include <cstdint>

namespace TQ2 {

// One kind of console path element.
class SvValuePathElement : public ConsolePathElement
{
public:
    void copyTo(ConsolePath& path) const override;
    void get(const VexString& path, bool asynchronous, VexString& reply, const VexString& format) override;
    bool set(const VexString& value) override;
    void acknowledge(const VexString& path) override;
    bool bump(const VexString& amount) override;
    void subscribe(const VexString& path, bool throttled, const VexString& format) override;
    void unsubscribe(const VexString& path) override;
};

} // namespace TQ2
