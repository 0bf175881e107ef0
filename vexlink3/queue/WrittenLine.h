#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vexlink3 {

// A line written once for many receivers: its text, ending in its line break
// (held requests merge by text), and the bytes the runtime sends, made once
// instead of once per receiver.
struct WrittenLine
{
    WrittenLine() = default;
    explicit WrittenLine(std::string textWithBreak)
        : text(std::move(textWithBreak))
        , bytes(text.begin(), text.end())
    { }

    std::string text;
    std::vector<std::uint8_t> bytes;
};

} // namespace Vexlink3
