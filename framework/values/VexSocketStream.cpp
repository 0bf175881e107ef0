/*
 * Moves bytes between callers and a socket through two separate buffers. Reads drain the read
 * buffer and refill it only when it is empty; writes collect until the buffer is full or flush is
 * called. Reading does not flush, so a caller expecting a reply must flush its request first.
 * Socket failures leave as stream exceptions.
 */
#include "values/VexSocketStream.h"

#include "values/Exceptions.h"

#include <algorithm>
#include <cstring>

namespace TQ2 {

VexSocketStream::VexSocketStream(VexSocket& socket, unsigned readBufferSize, unsigned writeBufferSize)
    : m_socket(socket)
    , m_readBuffer(std::max(readBufferSize, 1u))
    , m_writeBuffer(std::max(writeBufferSize, 1u))
{ }

void VexSocketStream::read(void* buffer, unsigned length)
{
    auto* out = static_cast<unsigned char*>(buffer);
    while (length > 0) {
        // Bytes left from an earlier receive are used up before the socket is asked again, since a
        // refill overwrites the buffer from its start.
        if (m_readPosition == m_readFill) {
            unsigned received = 0;
            try {
                received = m_socket.receive(m_readBuffer.data(), static_cast<unsigned>(m_readBuffer.size()));
            } catch (const SocketException&) {
                throw VexStreamReadException();
            }
            // A closed peer delivers nothing, ever: waiting again would spin.
            if (received == 0)
                throw VexStreamReadException();
            m_readFill = std::min(received, static_cast<unsigned>(m_readBuffer.size()));
            m_readPosition = 0;
        }
        const unsigned n = std::min(length, m_readFill - m_readPosition);
        std::memcpy(out, m_readBuffer.data() + m_readPosition, n);
        m_readPosition += n;
        out += n;
        length -= n;
    }
}

void VexSocketStream::write(const void* buffer, unsigned length)
{
    const auto* in = static_cast<const unsigned char*>(buffer);
    while (length > 0) {
        // With a 4-byte buffer, writing 10 bytes sends 4 and 4 and leaves 2 waiting.
        const unsigned n = std::min(length, static_cast<unsigned>(m_writeBuffer.size()) - m_writeFill);
        std::memcpy(m_writeBuffer.data() + m_writeFill, in, n);
        m_writeFill += n;
        in += n;
        length -= n;
        if (m_writeFill == m_writeBuffer.size())
            flush();
    }
}

void VexSocketStream::flush()
{
    if (m_writeFill == 0)
        return;
    try {
        m_socket.send(m_writeBuffer.data(), m_writeFill);
    } catch (const SocketException&) {
        throw VexStreamWriteException();
    }
    // Reached only after a successful send; on failure the bytes stay buffered.
    m_writeFill = 0;
}

} // namespace TQ2
