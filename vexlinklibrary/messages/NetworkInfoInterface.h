/*
 * Holds one interface entry, made of an id, a network id and a network record, as an element of
 * the list in a network information answer.
 */
#pragma once

#include "message/NetworkInfoRecord.h"
#include "values/ValueGroup.h"

namespace vexlinklibrary {

// One interface of a network-information answer: 24 bytes.
class NetworkInfoInterface : public ValueGroup
{
public:
    NetworkInfoInterface() = default;
    NetworkInfoInterface(std::uint32_t interface, std::uint8_t network, const NetworkInfoRecord& info)
        : interfaceId(interface)
        , networkId(network)
        , networkInfo(info)
    { }

    void write(ByteBuffer& buffer) const override;
    void read(const ByteBuffer& buffer, std::uint32_t& position) override;
    // The same for any contents: the 4-byte id and the 1-byte network id leave 19 bytes for the
    // network record.
    std::uint32_t size() const override { return 24; }
    std::unique_ptr<NetworkInfoInterface> clone() const { return std::make_unique<NetworkInfoInterface>(*this); }

    std::uint32_t interfaceId = 0;
    std::uint8_t networkId = 0;
    NetworkInfoRecord networkInfo;
};

} // namespace vexlinklibrary
