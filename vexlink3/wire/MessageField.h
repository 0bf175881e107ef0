#pragma once

#include <string>

namespace Vexlink3 {

struct MessageField
{
    MessageField() = default;
    // A null key or value is stored as an empty text.
    MessageField(const char* key, const char* value)
        : key(key ? key : "")
        , value(value ? value : "")
    { }
    MessageField(std::string key, std::string value)
        : key(std::move(key))
        , value(std::move(value))
    { }

    std::string key;
    std::string value;
};

} // namespace Vexlink3
