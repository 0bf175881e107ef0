#pragma once

#include "values/VexBlock.h"
#include "values/VexMemoryStream.h"

#include <string>

namespace FrameworkTest {

// "01 C8": the bytes as upper-case hex pairs, one blank apart.
inline std::string hexBytes(const unsigned char* data, std::size_t size)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        if (i > 0)
            out += ' ';
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

inline std::string hexBytes(const TQ2::ByteString& bytes)
{
    return hexBytes(bytes.data(), bytes.size());
}

// What the stream holds from byte `from` on.
inline std::string hexBytes(const TQ2::VexMemoryStream& stream, unsigned from = 0)
{
    return from >= stream.size() ? std::string() : hexBytes(stream.data() + from, stream.size() - from);
}

} // namespace FrameworkTest
