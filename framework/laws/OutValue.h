#pragma once

#include "values/VexString.h"

namespace TQ2 {

// A special value at one end of a law's range (min-out or max-out), such as
// a gain minimum shown as "-inf".
class OutValueBase
{
public:
    OutValueBase() = default;
    OutValueBase(bool enabled, const VexString& text)
        : enabled(enabled)
        , text(text)
    { }
    OutValueBase(const OutValueBase&) = default;
    OutValueBase& operator=(const OutValueBase&) = default;
    virtual ~OutValueBase() = default;

    bool enabled = false;
    VexString text;
};

template <typename T> class OutValue : public OutValueBase
{
public:
    // Disabled; its value is never read.
    OutValue() = default;
    OutValue(const T& value, const VexString& text)
        : OutValueBase(true, text)
        , value(value)
    { }
    OutValue(const OutValue&) = default;
    OutValue& operator=(const OutValue&) = default;
    ~OutValue() override = default;

    T value {};
};

} // namespace TQ2
