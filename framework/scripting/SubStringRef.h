#pragma once

#include "values/VexString.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace TQ2 {

// A piece of a text by start and length, without copying it. The text must
// outlive the reference.
class SubStringRef
{
public:
    SubStringRef() = default;
    SubStringRef(const std::string& text, std::size_t start, std::size_t length)
        : text(&text)
        , start(start)
        , length(length)
    { }

    // Assigns the referenced characters; leaves the target alone without a text.
    void copyTo(std::string& target) const;
    // False without a text.
    bool equals(const std::string& other) const
    {
        return text != nullptr && other.size() == length
            && std::char_traits<char>::compare(text->data() + start, other.data(), length) == 0;
    }
    // Empty without a text.
    std::string_view view() const
    {
        return text != nullptr ? std::string_view(text->data() + start, length) : std::string_view();
    }
    VexString toString() const;

    const std::string* text = nullptr;
    std::size_t start = 0;
    std::size_t length = 0;
};

} // namespace TQ2
