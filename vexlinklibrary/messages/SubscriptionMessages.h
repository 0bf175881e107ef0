/*
 * Defines messages that start and end subscriptions, either for listed state variables or with no
 * list at all. The listed forms reuse the record list machinery, and SubscriberListMessage puts a
 * subscriber address in front of the records. The two forms without a list derive straight from
 * VexlinkMessage and have payloads of constant size.
 */
#pragma once

#include "messages/RecordListMessage.h"
#include "values/SubscriptionInfo.h"

namespace vexlinklibrary {

using SubscriptionInfos = ValueGroupsImpl<SubscriptionInfo, std::uint16_t>;
using ShortSubscriptionInfos = ValueGroupsImpl<ShortSubscriptionInfo, std::uint16_t>;

// Subscriptions to listed state variables; the plain and percent forms differ
// on the wire only in their id.
class MultiSVSubscribe : public ListForm<RecordListMessage<idMultiSVSubscribe, SubscriptionInfos>, false,
                             readOwnRecords<SubscriptionInfos>>
{
public:
    using ListForm::ListForm;
};

// A separate class with the same record type and reader as MultiSVSubscribe, so a change to
// SubscriptionInfo's layout affects both.
class MultiSVSubscribePercent : public ListForm<RecordListMessage<idMultiSVSubscribePercent, SubscriptionInfos>, false,
                                    readOwnRecords<SubscriptionInfos>>
{
public:
    using ListForm::ListForm;
};

// The subscriber's address, then pairs of state variables; the text
// subscription and the unsubscription differ only in their id.
template <std::uint16_t id> class SubscriberListMessage : public RecordListMessage<id, ShortSubscriptionInfos>
{
public:
    SubscriberListMessage(const VexlinkAddress& source, const VexlinkAddress& destination,
        const VexlinkAddress& subscriber, const ShortSubscriptionInfos& records)
        : RecordListMessage<id, ShortSubscriptionInfos>(source, destination, records)
        , subscriberAddress_(subscriber)
    {
        // Called here because virtual calls now reach this class's payloadLength, which counts the
        // address as well as the records. During the base constructor they would not.
        this->finish(false);
    }
    explicit SubscriberListMessage(const ByteBuffer& buffer)
        : RecordListMessage<id, ShortSubscriptionInfos>(buffer)
    {
        // The base constructor cannot dispatch to this override, and subscriberAddress_ does not
        // exist until the base is finished, so decoding starts here.
        SubscriberListMessage::decodePayload(buffer);
    }

    void encodePayload(ByteBuffer& buffer) const override
    {
        subscriberAddress_.encode(buffer);
        // The base depends on the template parameter, so its members are found only through
        // this->.
        this->records_.write(buffer);
    }
    void decodePayload(const ByteBuffer& buffer) override
    {
        std::uint32_t position = this->payloadStart();
        // The address must be consumed first, as it leaves position at the start of the record
        // list.
        subscriberAddress_.decode(buffer, position);
        this->records_.read(buffer, position);
    }
    // Must cover both parts that encodePayload writes. An address of 6 bytes and a list of 12 give
    // 18.
    std::uint32_t payloadLength() const override { return VexlinkAddressImpl::wireSize() + this->records_.size(); }

    const VexlinkAddressImpl& subscriberAddress() const { return subscriberAddress_; }

private:
    VexlinkAddressImpl subscriberAddress_;
};

class MultiSVSubscribeString : public SubscriberListMessage<idMultiSVSubscribeString>
{
public:
    using SubscriberListMessage::SubscriberListMessage;
};

// Has the same payload as MultiSVSubscribeString, so only the header's id separates subscribing
// from unsubscribing.
class MultiSVUnSubscribe : public SubscriberListMessage<idMultiSVUnSubscribe>
{
public:
    using SubscriberListMessage::SubscriberListMessage;
};

class SVSubscribeAll : public VexlinkMessage
{
public:
    SVSubscribeAll(const VexlinkAddress& source, const VexlinkAddress& destination, const VexlinkAddress& subscriber,
        std::uint8_t subscriptionType, std::uint16_t parameter, std::uint16_t options);
    explicit SVSubscribeAll(const ByteBuffer& buffer);

    void encodePayload(ByteBuffer& buffer) const override;
    void decodePayload(const ByteBuffer& buffer) override;
    // Six bytes of address, one of type, two of parameter and two of options. Adding a field means
    // changing this number along with the encoder and the decoder.
    std::uint32_t payloadLength() const override { return 11; }

    const VexlinkAddressImpl& subscriberAddress() const { return subscriberAddress_; }
    std::uint8_t subscriptionType() const { return subscriptionType_; }
    std::uint16_t parameter() const { return parameter_; }
    std::uint16_t options() const { return options_; }
    // Tests the lowest bit only: options of 5 give true and options of 4 give false, whatever the
    // higher bits hold.
    bool optionBit0() const { return (options_ & 1) != 0; }

private:
    VexlinkAddressImpl subscriberAddress_;
    std::uint8_t subscriptionType_ = 0;
    std::uint16_t parameter_ = 0;
    std::uint16_t options_ = 0;
};

class SVUnSubscribeAll : public VexlinkMessage
{
public:
    SVUnSubscribeAll(const VexlinkAddress& source, const VexlinkAddress& destination, const VexlinkAddress& subscriber,
        std::uint8_t subscriptionType);
    explicit SVUnSubscribeAll(const ByteBuffer& buffer);

    void encodePayload(ByteBuffer& buffer) const override;
    void decodePayload(const ByteBuffer& buffer) override;
    // The six address bytes and the type byte.
    std::uint32_t payloadLength() const override { return 7; }

    const VexlinkAddressImpl& subscriberAddress() const { return subscriberAddress_; }
    std::uint8_t subscriptionType() const { return subscriptionType_; }

private:
    VexlinkAddressImpl subscriberAddress_;
    std::uint8_t subscriptionType_ = 0;
};

} // namespace vexlinklibrary
