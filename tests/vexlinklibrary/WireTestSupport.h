#pragma once

#include "codec/ByteBuffer.h"
#include "codec/Exception.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>

namespace vexlinktest {

using vexlinklibrary::ByteBuffer;

// "02 19 00" -> bytes; spaces are ignored.
inline ByteBuffer bytes(const std::string& hex)
{
    ByteBuffer out;
    std::string digits;
    for (char c : hex) {
        if (c != ' ')
            digits.push_back(c);
    }
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return out;
}

inline std::string hex(const ByteBuffer& buffer)
{
    std::string out;
    char digits[4];
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        std::snprintf(digits, sizeof digits, i == 0 ? "%02X" : " %02X", buffer[i]);
        out += digits;
    }
    return out;
}

// Runs f and reports the text of the NetworkException it throws, or "" when
// nothing was thrown. Anything else escaping fails the test.
inline std::string networkErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vexlinklibrary::NetworkException& e) {
        return e.message();
    }
    return "";
}

// Every prefix of a complete encoding must fail cleanly with the decoder's
// one error text.
inline void expectEveryCutThrows(
    const ByteBuffer& whole, const std::function<void(const ByteBuffer&)>& decode, std::size_t firstCut = 0)
{
    for (std::size_t cut = firstCut; cut < whole.size(); ++cut) {
        const ByteBuffer part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(networkErrorOf([&] { decode(part); }), "Buffer too short for value") << "cut at " << cut;
    }
}

} // namespace vexlinktest
