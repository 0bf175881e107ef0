#pragma once

#include "values/Exceptions.h"
#include "values/VexStream.h"

#include <cstring>
#include <string>

namespace FrameworkTest {

// A stream that is not a memory stream: its bytes move through read and
// write only, as a file's or a socket's do.
class ByteStream : public TQ2::VexStream
{
public:
    void write(const void* buffer, unsigned length) override
    {
        bytes.append(static_cast<const char*>(buffer), length);
        m_bytesWritten += length;
    }
    void read(void* buffer, unsigned length) override
    {
        if (length > bytes.size() - at)
            throw TQ2::VexStreamReadException(static_cast<std::int32_t>(bytes.size()));
        std::memcpy(buffer, bytes.data() + at, length);
        at += length;
        m_bytesRead += length;
    }

    std::string bytes;
    unsigned at = 0;
};

} // namespace FrameworkTest
