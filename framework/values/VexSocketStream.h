#pragma once

#include "values/VexSocket.h"
#include "values/VexStream.h"

#include <vector>

namespace TQ2 {

// Buffers both directions over a socket it does not own. Waiting bytes are
// not sent on destruction: a writer flushes first.
class VexSocketStream : public VexStream
{
public:
    VexSocketStream(VexSocket& socket, unsigned readBufferSize, unsigned writeBufferSize);
    ~VexSocketStream() override = default;

    void read(void* buffer, unsigned length) override;
    void write(const void* buffer, unsigned length) override;
    void flush() override;

private:
    VexSocket& m_socket;
    std::vector<unsigned char> m_readBuffer;
    unsigned m_readFill = 0;
    unsigned m_readPosition = 0;
    std::vector<unsigned char> m_writeBuffer;
    unsigned m_writeFill = 0;
};

} // namespace TQ2
