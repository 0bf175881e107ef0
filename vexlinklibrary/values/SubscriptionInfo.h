/*
 * Plain field holders for a subscription, in a full form with the subscriber's address and a short
 * form with two identifiers. Both are ValueGroup records without the id of BaseValueGroup. The
 * default constructors let a list reader create an empty record first and then fill it through
 * read.
 */
#pragma once

#include "message/VexlinkAddress.h"
#include "values/ValueGroup.h"

namespace vexlinklibrary {

// A subscription to a state variable of the publishing node.
class SubscriptionInfo : public ValueGroup
{
public:
    SubscriptionInfo() = default;
    SubscriptionInfo(std::uint16_t publisherSv, std::uint8_t type, const VexlinkAddressImpl& subscriber,
        std::uint16_t subscriberSv, std::uint8_t reservedByte, std::uint16_t reservedWord, std::uint16_t param)
        : publisherSvId(publisherSv)
        , subscriptionType(type)
        , subscriberAddress(subscriber)
        , subscriberSvId(subscriberSv)
        , reserved1(reservedByte)
        , reserved2(reservedWord)
        , parameter(param)
    { }
    void write(ByteBuffer& buffer) const override;
    void read(const ByteBuffer& buffer, std::uint32_t& position) override;
    // The fields around the address take 2 + 1 + 2 + 1 + 2 + 2 = 10 bytes; adding or widening one
    // means changing this sum along with write and read.
    std::uint32_t size() const override { return VexlinkAddressImpl::wireSize() + 10; }
    // Not an override, since ValueGroup declares no clone; it returns the record's own type, which
    // ValueGroupsImpl::cloneItem can pass on without a cast.
    std::unique_ptr<SubscriptionInfo> clone() const { return std::make_unique<SubscriptionInfo>(*this); }

    std::uint16_t publisherSvId = 0;
    std::uint8_t subscriptionType = 0;
    VexlinkAddressImpl subscriberAddress;
    std::uint16_t subscriberSvId = 0;
    std::uint8_t reserved1 = 0;
    std::uint16_t reserved2 = 0;
    std::uint16_t parameter = 0;
};

// Publisher's and subscriber's state variable only.
class ShortSubscriptionInfo : public ValueGroup
{
public:
    ShortSubscriptionInfo() = default;
    ShortSubscriptionInfo(std::uint16_t publisherSv, std::uint16_t subscriberSv)
        : publisherSvId(publisherSv)
        , subscriberSvId(subscriberSv)
    { }
    void write(ByteBuffer& buffer) const override;
    void read(const ByteBuffer& buffer, std::uint32_t& position) override;
    std::uint32_t size() const override { return 4; }
    std::unique_ptr<ShortSubscriptionInfo> clone() const { return std::make_unique<ShortSubscriptionInfo>(*this); }

    std::uint16_t publisherSvId = 0;
    std::uint16_t subscriberSvId = 0;
};

} // namespace vexlinklibrary
