#pragma once

#include "values/VexString.h"

#include <cstddef>
#include <string>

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
    bool equals(const std::string& other) const;
    VexString toString() const;

    const std::string* text = nullptr;
    std::size_t start = 0;
    std::size_t length = 0;
};

} // namespace TQ2
