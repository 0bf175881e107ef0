/*
 * Gives the text of a JSON value for use in a caret line, with the number format chosen here
 * instead of by the JSON library.
 */
#include "jsonmode/JSONText.h"

#include <charconv>

namespace Vexlink3 {

std::string JSONText(const Json::Value& value)
{
    switch (value.type()) {
    case Json::nullValue:
        return std::string();
    case Json::intValue:
        return std::to_string(value.asLargestInt());
    case Json::uintValue:
        return std::to_string(value.asLargestUInt());
    case Json::realValue: {
        // Not asString: it appends ".0" to integral reals.
        char text[32];
        // With 17 digits a double survives the round trip: 0.1 is written 0.10000000000000001, and
        // 1.0 is written 1. The longest result, about 24 characters, fits the buffer.
        const auto result = std::to_chars(text, text + sizeof text, value.asDouble(), std::chars_format::general, 17);
        return std::string(text, result.ptr);
    }
    case Json::booleanValue:
        return value.asBool() ? "true" : "false";
    default:
        return value.asString(); // strings; arrays and objects throw
    }
}

} // namespace Vexlink3

namespace Vexlink3 {

// Appends a string straight from its storage, sparing a temporary; other types go through
// JSONText.
void AppendJSONText(const Json::Value& value, std::string& text)
{
    const char* begin = nullptr;
    const char* end = nullptr;
    if (value.isString() && value.getString(&begin, &end))
        text.append(begin, end);
    else
        text += JSONText(value);
}

} // namespace Vexlink3
