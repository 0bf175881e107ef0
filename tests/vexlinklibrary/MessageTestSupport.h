/*
 * Builds and takes apart message buffers for tests of the message classes. received() makes a
 * header and appends a given payload, decoderOf() hides a concrete message type behind a common
 * function type, and payloadOf() cuts the header off again.
 */
#pragma once

#include "WireTestSupport.h"

#include "message/MessageHeader.h"
#include "message/VexlinkMessage.h"

#include <memory>

namespace vexlinktest {

using MessagePtr = std::unique_ptr<vexlinklibrary::VexlinkMessage>;
using Decoder = std::function<MessagePtr(const ByteBuffer&)>;

inline const vexlinklibrary::VexlinkAddressImpl sourceA { 1, 0, 0 };
inline const vexlinklibrary::VexlinkAddressImpl destinationB { 2, 3, 0x010203 };

template <typename M> Decoder decoderOf()
{
    return [](const ByteBuffer& buffer) { return MessagePtr(std::make_unique<M>(buffer)); };
}

// A received message: a header with the given id and flags, then the payload.
inline ByteBuffer received(std::uint16_t id, std::uint16_t flags, const ByteBuffer& payload)
{
    vexlinklibrary::MessageHeader header(id, sourceA, destinationB);
    header.setFlags(flags);
    // The flags must be set before this: they can lengthen the header. With 0x0100 it has 27
    // bytes, so a 4-byte payload gives 31.
    header.setMessageLength(static_cast<std::uint32_t>(header.headerLength() + payload.size()));
    ByteBuffer buffer;
    header.encode(buffer);
    buffer.append(payload.data(), payload.size());
    return buffer;
}

inline ByteBuffer encoded(const vexlinklibrary::VexlinkMessage& message)
{
    ByteBuffer buffer;
    message.encode(buffer);
    return buffer;
}

inline ByteBuffer payloadOf(const ByteBuffer& message)
{
    return ByteBuffer(message.begin() + vexlinklibrary::MessageHeader::peekHeaderLength(message), message.end());
}

} // namespace vexlinktest
