// The node's request operations: each builds one message and sends it on the
// route its kind of request takes.
#include "nodes/Node.h"

#include "codec/Debug.h"
#include "messages/AttributeMessages.h"
#include "messages/DiscoveryMessages.h"
#include "messages/EventLogMessages.h"
#include "messages/ListMessages.h"
#include "messages/MultiObjectSVSet.h"
#include "messages/SVValueMessages.h"
#include "messages/StoreID.h"
#include "messages/StoreMessages.h"
#include "messages/SubscriptionMessages.h"
#include "messages/VenueRecallMappings.h"
#include "nodes/DatagramSender.h"
#include "nodes/Ipv4Text.h"
#include "values/TypedRecordFactory.h"

#include <algorithm>

namespace vexlinklibrary {

namespace {
// One record per pair of the two lists, up to the shorter one.
template <typename List, typename A, typename B, typename Make>
List pairwise(const std::vector<A>& first, const std::vector<B>& second, Make make)
{
    List list;
    // Three ids with two classes give two records, and the third id is dropped without a trace. An
    // empty list on either side gives an empty result, which the callers still send.
    for (std::size_t i = 0; i < std::min(first.size(), second.size()); ++i)
        list.add(make(first[i], second[i]));
    return list;
}

// The list of one typed value; false when the code does not fit the byte
// form, which then sends nothing (the other forms send an empty list).
template <typename Value>
bool typedValueList(std::uint16_t svId, std::uint8_t type, const Value& value, BaseValueGroups& list)
{
    // The factory returns null when the type code does not suit the C++ value type. Code 9 with an
    // std::int32_t value, for example, leaves the list empty yet returns true, so the caller sends
    // a message without values; with a BLOCK value the result is false and the caller stops.
    auto record = makeTypedRecord<SVInfo>(svId, type, value);
    if (!debugAssert(record != nullptr))
        return !std::is_same_v<Value, BLOCK>;
    // The list takes over ownership of the record, so the local pointer must not be used
    // afterwards.
    list.adopt(std::move(record));
    return true;
}
} // namespace

void Node::sendSessionOrDatagram(VexlinkMessage& message, std::uint32_t address)
{
    // The test is for the TCP connection, not for a finished handshake: once connected, the
    // session state decides what happens to the message. The address matters only on the datagram
    // route, where 0 makes DatagramSender use the directed broadcast address.
    if (connected_)
        state_->send(*this, message);
    else
        datagramSender_.sendTo(message.encoded(), address);
}

void Node::sendUnguaranteed(VexlinkMessage& message)
{
    // The connection flag is cleared even if the message came with it, because a datagram is not
    // part of the connection's stream.
    message.setFlags(message.flags() & ~flagConnection);
    // Zero means that no session number has been taken from a Hello. The number and flagSession
    // are set together, so a receiver is not told of a session number that is not there.
    if (peerSessionNumber_ != 0) {
        message.setSessionNumber(peerSessionNumber_);
        message.setFlags(message.flags() | flagSession);
    }
    // sendRaw() does not replace 0 by the broadcast address, so the peer's IP has to be known
    // before this route is used.
    datagramSender_.sendRaw(message.encoded(), peerNetworkInfo_.ipAddress());
}

void Node::sendLocate(const VexlinkAddress& destination, std::uint16_t value)
{
    // The stored serial number goes along with the destination, so a DiscoInfo should have been
    // applied before this is called.
    Locate message(ownAddress_, destination, value, peerSerialNumber_);
    state_->send(*this, message);
}

void Node::sendSetAddress(std::uint16_t newDevice, const NetworkInfoRecord& networkInfo)
{
    // The message holds the peer's present address and serial number next to the new settings. It
    // can go out without a connection, so a device can be given an address before a session
    // exists; a peer IP of 0 turns the datagram into a directed broadcast.
    SetAddress message(ownAddress_, peerAddress_, peerSerialNumber_, newDevice, networkInfo);
    sendSessionOrDatagram(message, peerNetworkInfo_.ipAddress());
}

void Node::sendSetAddress(
    std::uint16_t newDevice, const std::string& ipText, const std::string& maskText, const std::string& gatewayText)
{
    std::uint32_t address = 0;
    std::uint32_t mask = 0;
    std::uint32_t gateway = 0;
    // All three texts are parsed into locals before a record is built, so one bad text leaves
    // nothing half set. A mask with only three parts, for instance, refuses the whole request even
    // if the other two are good.
    if (!parseIpv4Text(ipText, address) || !parseIpv4Text(maskText, mask) || !parseIpv4Text(gatewayText, gateway)) {
        debugTrace("SetAddress refused: an address text does not have four parts\n");
        return;
    }
    // Starting from the peer's announced record keeps the fields that are not set below. DHCP is
    // switched off because the addresses are now fixed ones.
    NetworkInfoRecord record = peerNetworkInfo_;
    record.setDhcp(false);
    record.setIpAddress(address);
    record.setSubnetMask(mask);
    record.setGateway(gateway);
    sendSetAddress(newDevice, record);
}

void Node::sendSetAddressDhcp(std::uint16_t newDevice)
{
    // A fresh record rather than a copy of the peer's, so the peer's old fixed addresses are not
    // sent along with the DHCP request.
    NetworkInfoRecord record;
    record.setDhcp(true);
    sendSetAddress(newDevice, record);
}

void Node::sendGetVDList()
{
    // Without a connection the same query goes to the peer's IP as a datagram, or to the directed
    // broadcast address while that IP is 0.
    if (!connected_) {
        datagramSender_.sendGetVDList(peerAddress_, peerNetworkInfo_.ipAddress());
        return;
    }
    GetVDList message(ownAddress_, peerAddress_, STRING());
    state_->send(*this, message);
}

void Node::sendGetVDListInformation(const VexlinkAddress& destination, const std::vector<std::uint8_t>& virtualDevices,
    const std::vector<std::uint16_t>& classIds)
{
    const auto list = pairwise<VDInfos>(
        virtualDevices, classIds, [](std::uint8_t vd, std::uint16_t cls) { return VDInfo(vd, cls); });
    GetVDListInformation message(ownAddress_, destination, STRING(), list);
    // When not connected, the answer goes to the directed broadcast address and not to the peer's
    // IP; the destination inside the message still names the receiver.
    sendSessionOrDatagram(message, 0);
}

void Node::sendDescribeVD(const VexlinkAddress& destination)
{
    // Only the destination varies; the other fields are fixed at zero or default-constructed
    // values.
    DescribeVD message(ownAddress_, destination, 0, StoreID<STRING>(typeString, STRING()), STRING(), 0);
    state_->send(*this, message);
}

void Node::sendGetObjectList(const VexlinkAddress& destination)
{
    // This request has no datagram route of its own: it is handed to the session state whether or
    // not the node is connected.
    GetObjectList message(ownAddress_, destination);
    state_->send(*this, message);
}

void Node::sendGetObjectListInformation(const VexlinkAddress& destination, const std::vector<std::uint32_t>& objectIds,
    const std::vector<std::uint16_t>& classIds)
{
    const auto list = pairwise<ObjectListInfos>(
        objectIds, classIds, [](std::uint32_t object, std::uint16_t cls) { return ObjectListInfo(object, cls); });
    // The answer comes from the own device but under the virtual device number of the destination:
    // a destination with virtual device 2 gives a source with virtual device 2.
    const VexlinkAddressImpl source(ownAddress_.device(), destination.virtualDevice());
    GetObjectListInformation message(source, destination, list);
    state_->send(*this, message);
}

void Node::sendGetSVList(const VexlinkAddress& destination)
{
    GetSVList message(ownAddress_, destination);
    state_->send(*this, message);
}

void Node::sendGetSVListInformation(const VexlinkAddress& destination, const std::vector<std::uint16_t>& svIds,
    const std::vector<std::uint16_t>& classIds)
{
    const auto list = pairwise<SVListInfos>(
        svIds, classIds, [](std::uint16_t sv, std::uint16_t cls) { return SVListInfo(sv, cls); });
    // As for the object list, but the object number is mirrored as well, so the source differs
    // from the destination only in its device.
    const VexlinkAddressImpl source(ownAddress_.device(), destination.virtualDevice(), destination.object());
    GetSVListInformation message(source, destination, list);
    state_->send(*this, message);
}

void Node::sendGetAttributes()
{
    if (!connected_) {
        datagramSender_.sendGetAttributes(peerAddress_, peerNetworkInfo_.ipAddress());
        return;
    }
    // The identifier range is written separately for each route, here and in DatagramSender, so a
    // change on one route does not reach the other.
    GetAttributes message(ownAddress_, peerAddress_, identifierList(0, 24));
    state_->send(*this, message);
}

void Node::sendGetBasicAttributes(const VexlinkAddress& destination)
{
    if (!connected_) {
        // The datagram goes to this peer's IP even when the destination names another address,
        // since the destination only fills the message header.
        datagramSender_.sendGetBasicAttributes(destination, peerNetworkInfo_.ipAddress());
        return;
    }
    GetAttributes message(ownAddress_, destination, identifierList(0, 3));
    state_->send(*this, message);
}

void Node::sendMultiSVGet(const VexlinkAddress& destination, const std::vector<std::uint16_t>& svIds)
{
    // The ids become a list of identifiers without values; the values are what the peer is asked
    // for.
    MultiSVGet message(ownAddress_, destination, identifierList(svIds));
    state_->send(*this, message);
}

void Node::sendMultiSVGet(const VexlinkAddress& destination, std::uint16_t svId)
{
    // The vector is spelled out to select the list overload; the single id then takes the same
    // path as many.
    sendMultiSVGet(destination, std::vector<std::uint16_t> { svId });
}

template <typename Value>
void Node::sendMultiSVGetInformation(
    const VexlinkAddress& source, std::uint16_t svId, std::uint8_t type, const Value& value)
{
    BaseValueGroups list;
    // The two-argument call selects the list overload below. A type code that does not fit still
    // leads to an answer, only without values, except in the BLOCK form.
    if (typedValueList(svId, type, value, list))
        sendMultiSVGetInformation(source, list);
}

void Node::sendMultiSVGetInformation(const VexlinkAddress& source, const BaseValueGroups& values)
{
    // The source is the caller's and not ownAddress_, so an answer can come from a virtual device
    // or object of the host. The receiver is fixed to the peer.
    MultiSVGetInformation message(source, peerAddress_, values);
    state_->send(*this, message);
}

void Node::sendMultiSVGetValueStringInformation(
    const VexlinkAddress& source, const std::vector<std::uint16_t>& svIds, const std::vector<STRING>& texts)
{
    // Ids and texts belong together by position, so the caller has to keep both lists in the same
    // order.
    const auto list = pairwise<SVIDValueStrings>(
        svIds, texts, [](std::uint16_t sv, const STRING& text) { return SVIDValueString(sv, text); });
    MultiSVGetValueStringInformation message(source, peerAddress_, list);
    state_->send(*this, message);
}

void Node::sendMultiSVGetPercentInformation(
    const VexlinkAddress& source, const std::vector<std::uint16_t>& svIds, const std::vector<std::uint16_t>& values)
{
    // The 16-bit values are taken as given: nothing is scaled or limited to a range here.
    const auto list = pairwise<BaseValueGroups>(
        svIds, values, [](std::uint16_t sv, std::uint16_t value) { return SVIDValue(sv, value); });
    MultiSVGetPercentInformation message(source, peerAddress_, list);
    state_->send(*this, message);
}

template <typename Value>
void Node::sendMultiSVSet(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t svId,
    std::uint8_t type, const Value& value)
{
    BaseValueGroups list;
    // Same rule as for the answers: a code that does not fit sends a set without values, but sends
    // nothing for a BLOCK.
    if (typedValueList(svId, type, value, list))
        sendMultiSVSet(source, destination, list);
}

void Node::sendMultiSVSet(
    const VexlinkAddress& source, const VexlinkAddress& destination, const BaseValueGroups& values)
{
    // The caller chooses both ends, so the set can come from one virtual device and be aimed at
    // another on the peer.
    MultiSVSet message(source, destination, values);
    state_->send(*this, message);
}

template <typename Value>
void Node::sendMultiSVSetDatagram(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t svId,
    std::uint8_t type, const Value& value)
{
    BaseValueGroups list;
    if (!typedValueList(svId, type, value, list))
        return;
    MultiSVSet message(source, destination, list);
    // This route is taken even while connected. It bypasses the session state, so delivery and
    // order are not guaranteed, as usual for UDP.
    sendUnguaranteed(message);
}

void Node::sendMultiSVSetPercent(
    const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t svId, std::uint16_t value)
{
    BaseValueGroups list;
    // No type code is passed, so the null-record check of the typed forms does not arise and one
    // record is always added.
    list.add(SVIDValue(svId, value));
    MultiSVSetPercent message(source, destination, list);
    state_->send(*this, message);
}

void Node::sendMultiSVSetPercentDatagram(
    const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t svId, std::uint16_t value)
{
    BaseValueGroups list;
    list.add(SVIDValue(svId, value));
    MultiSVSetPercent message(source, destination, list);
    // The same message as in sendMultiSVSetPercent(); only the route differs, with the flags and
    // session number set by sendUnguaranteed().
    sendUnguaranteed(message);
}

void Node::sendMultiObjectSVSetInformation(const VexlinkAddress& source, const VexlinkAddress& destination,
    const ValueGroupsCollectionImpl<std::uint32_t, BaseValueGroups>& collection)
{
    // An empty collection is sent too; a caller who wants nothing sent in that case has to test
    // for it.
    MultiObjectSVSetInformation message(source, destination, collection);
    state_->send(*this, message);
}

void Node::sendSVSubscribeAll(
    const VexlinkAddress& source, const VexlinkAddress& destination, bool optionBit, bool typeBit)
{
    // The source is passed a second time as the subscriber. The bits are turned into whole field
    // values: typeBit true with optionBit false gives 0x05, 50 and 0x0000, while typeBit false
    // with optionBit true gives 0x01, 50 and 0x0001.
    SVSubscribeAll message(source, destination, source, typeBit ? 0x05 : 0x01, 50, optionBit ? 0x0001 : 0x0000);
    state_->send(*this, message);
}

void Node::sendSVUnSubscribeAll(const VexlinkAddress& source, const VexlinkAddress& destination)
{
    SVUnSubscribeAll message(source, destination, ownAddress_, 0x01);
    state_->send(*this, message);
}

namespace {
SubscriptionInfos subscriptions(
    const VexlinkAddress& subscriber, const std::vector<std::uint16_t>& svIds, std::uint16_t parameter)
{
    SubscriptionInfos list;
    // Each id stands on both sides of its record: id 7 gives (7, 0, subscriber, 7, 0, 0,
    // parameter). No mapping between different ids is needed, and the parameter is shared by the
    // whole list. Repeated ids are not filtered out here.
    for (auto id : svIds)
        list.add(SubscriptionInfo(id, 0, VexlinkAddressImpl(subscriber), id, 0, 0, parameter));
    return list;
}

ShortSubscriptionInfos shortSubscriptions(const std::vector<std::uint16_t>& svIds)
{
    ShortSubscriptionInfos list;
    // The short record has no room for a subscriber or parameter, only the id pair, so 7 becomes
    // (7, 7). The callers pass the subscriber to the message itself.
    for (auto id : svIds)
        list.add(ShortSubscriptionInfo(id, id));
    return list;
}
} // namespace

void Node::sendMultiSVSubscribe(const VexlinkAddress& source, const VexlinkAddress& destination,
    const std::vector<std::uint16_t>& svIds, std::uint16_t parameter)
{
    // The source doubles as the subscriber in each record, so it should be the address that is to
    // receive the updates.
    MultiSVSubscribe message(source, destination, subscriptions(source, svIds, parameter));
    state_->send(*this, message);
}

void Node::sendMultiSVSubscribePercent(const VexlinkAddress& source, const VexlinkAddress& destination,
    const std::vector<std::uint16_t>& svIds, std::uint16_t parameter)
{
    // The records are the same as for the plain subscription; the message type alone asks for
    // percent values.
    MultiSVSubscribePercent message(source, destination, subscriptions(source, svIds, parameter));
    state_->send(*this, message);
}

void Node::sendMultiSVUnSubscribe(
    const VexlinkAddress& source, const VexlinkAddress& destination, const std::vector<std::uint16_t>& svIds)
{
    // The third argument is the subscriber and has to match the source used when subscribing. An
    // empty id list is still sent.
    MultiSVUnSubscribe message(source, destination, source, shortSubscriptions(svIds));
    state_->send(*this, message);
}

void Node::sendMultiSVSubscribeString(
    const VexlinkAddress& source, const VexlinkAddress& destination, const std::vector<std::uint16_t>& svIds)
{
    // Uses the short records of the unsubscribe request, so there is no per-value parameter to
    // choose.
    MultiSVSubscribeString message(source, destination, source, shortSubscriptions(svIds));
    state_->send(*this, message);
}

template <typename Value> void Node::addAttribute(std::uint16_t attributeId, std::uint8_t type, const Value& value)
{
    // Adds to a batch held by the node. Call this once for each attribute, then one of the send
    // methods that use pendingAttributes_; whichever runs first takes the whole batch, so batches
    // for different messages must not be mixed.
    auto record = makeTypedRecord<AttributeInfo>(attributeId, type, value);
    // A type code that does not fit adds nothing, and the attributes collected so far stay in
    // place.
    if (debugAssert(record != nullptr))
        pendingAttributes_.adopt(std::move(record));
}

void Node::sendGetAttributesInformation(const VexlinkAddress& source, const VexlinkAddress& destination)
{
    // With nothing collected, no message goes out, so a repeated call after a successful one does
    // nothing.
    if (pendingAttributes_.itemCount() == 0)
        return;
    sendGetAttributesInformation(source, destination, pendingAttributes_);
    // Cleared only after the call: the overload gets the batch by reference, and an emptied one
    // would make it return without sending.
    pendingAttributes_.clear();
}

void Node::sendGetAttributesInformation(
    const VexlinkAddress& source, const VexlinkAddress& destination, const BaseValueGroups& attributes)
{
    // Repeated here because callers can also pass a list of their own. That form leaves
    // pendingAttributes_ untouched.
    if (attributes.itemCount() == 0)
        return;
    GetAttributesInformation message(source, destination, attributes);
    // The 0 means that without a connection the answer is broadcast on the subnet rather than sent
    // to the peer's IP.
    sendSessionOrDatagram(message, 0);
}

void Node::sendSetAttributes(const VexlinkAddress& source, const VexlinkAddress& destination)
{
    if (pendingAttributes_.itemCount() == 0)
        return;
    // The message is built from the batch before it is cleared; the other way round it would carry
    // no attributes. The batch is gone afterwards, whichever route the message takes.
    SetAttributes message(source, destination, pendingAttributes_);
    pendingAttributes_.clear();
    sendSessionOrDatagram(message, 0);
}

void Node::sendMultiSVSetAttributes(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t svId)
{
    if (pendingAttributes_.itemCount() == 0)
        return;
    AttributeCollection collection;
    // The whole batch goes under one id: three collected attributes and svId 5 give a single
    // entry, 5, with three attributes. To set attributes on another id, collect them again.
    collection.add(svId, pendingAttributes_);
    pendingAttributes_.clear();
    MultiSVSetAttributes message(source, destination, collection);
    sendSessionOrDatagram(message, 0);
}

void Node::sendMultiSVGetAttributes(const VexlinkAddress& destination, const std::vector<std::uint16_t>& svIds)
{
    AttributeCollection collection;
    // The same nine identifiers are asked for each id, so ids 3 and 8 add two entries with nine
    // identifiers apiece. The list is built once, outside the loop, because it does not depend on
    // the id.
    const BaseValueGroups asked = identifierList({ 0, 1, 2, 3, 4, 5, 6, 7, 10 });
    for (auto id : svIds)
        collection.add(id, asked);
    MultiSVGetAttributes message(ownAddress_, destination, collection);
    state_->send(*this, message);
}

void Node::sendMultiSVGetAttributes(const VexlinkAddress& destination, std::uint16_t svId)
{
    // Wraps the id so that single and multiple requests ask for the same attributes.
    sendMultiSVGetAttributes(destination, std::vector<std::uint16_t> { svId });
}

void Node::sendMultiSVGetAttributesInformation(const VexlinkAddress& source, const VexlinkAddress& destination,
    const ValueGroupsCollectionImpl<std::uint16_t, BaseValueGroups>& collection)
{
    // An empty answer is not sent, so a peer that asked gets no reply from here in that case.
    if (collection.itemCount() == 0)
        return;
    MultiSVGetAttributesInformation message(source, destination, collection);
    sendSessionOrDatagram(message, 0);
}

void Node::sendStore(std::uint16_t number, std::uint8_t action)
{
    // The message takes the action before the number, the reverse of this method's parameters.
    // Both are integers, so a swap would still compile.
    Store message(ownAddress_, peerAddress_, action, number, STRING(), 0);
    state_->send(*this, message);
}

void Node::sendRecall(std::uint16_t number, std::uint8_t action)
{
    // Has the same reversed argument order as sendStore(), and likewise names its target by number
    // only, leaving the text field at its default.
    RecallMsg message(ownAddress_, peerAddress_, action, number, STRING(), 0);
    state_->send(*this, message);
}

void Node::sendSetVenueTable(const VenueTable& venueTable)
{
    // The table is converted from its map form to the mappings the message carries. isValid() is
    // not called here, so a caller who wants the actions checked does that first.
    SetVenueTable message(ownAddress_, peerAddress_, VenueRecallMappings::fromVenueTable(venueTable));
    state_->send(*this, message);
}

void Node::sendGetVenueTable()
{
    GetVenueTable message(ownAddress_, peerAddress_);
    state_->send(*this, message);
}

void Node::sendGetVenueTableInformation(const VenueTable& venueTable)
{
    // Uses the same conversion as sendSetVenueTable(), so a table is laid out alike whether it is
    // set or reported.
    GetVenueTableInformation message(ownAddress_, peerAddress_, VenueRecallMappings::fromVenueTable(venueTable));
    state_->send(*this, message);
}

void Node::sendSubscribeEventLog(std::uint32_t value)
{
    // The 0xFFFF is fixed, and only the last field comes from the caller.
    SubscribeEventLog message(ownAddress_, peerAddress_, 0xFFFF, value);
    state_->send(*this, message);
}

void Node::sendUnSubscribeEventLog(std::uint32_t value)
{
    // Takes the caller's value alone, without the fixed field that the subscription carries.
    UnSubscribeEventLog message(ownAddress_, peerAddress_, value);
    state_->send(*this, message);
}

void Node::sendRequestEventLog()
{
    RequestEventLog message(ownAddress_, peerAddress_);
    state_->send(*this, message);
}

// EventLogInfos has to remain the same type as the ValueGroupsImpl in the header's declaration;
// otherwise this definition matches no declared member and does not compile.
void Node::sendRequestEventLogInformation(const EventLogInfos& records)
{
    RequestEventLogInformation message(ownAddress_, peerAddress_, records);
    state_->send(*this, message);
}

// The five value forms of the typed operations.
template void Node::sendMultiSVGetInformation<std::int32_t>(
    const VexlinkAddress&, std::uint16_t, std::uint8_t, const std::int32_t&);
// The template bodies are in a source file, so callers elsewhere depend on these instantiations. A
// new value type needs a line for each typed operation, or its callers fail to link.
template void Node::sendMultiSVGetInformation<std::int64_t>(
    const VexlinkAddress&, std::uint16_t, std::uint8_t, const std::int64_t&);
template void Node::sendMultiSVGetInformation<double>(
    const VexlinkAddress&, std::uint16_t, std::uint8_t, const double&);
template void Node::sendMultiSVGetInformation<STRING>(
    const VexlinkAddress&, std::uint16_t, std::uint8_t, const STRING&);
template void Node::sendMultiSVGetInformation<BLOCK>(const VexlinkAddress&, std::uint16_t, std::uint8_t, const BLOCK&);
// Only the typed form is listed; the overload that takes a finished list is an ordinary member and
// needs no instantiation.
template void Node::sendMultiSVSet<std::int32_t>(
    const VexlinkAddress&, const VexlinkAddress&, std::uint16_t, std::uint8_t, const std::int32_t&);
template void Node::sendMultiSVSet<std::int64_t>(
    const VexlinkAddress&, const VexlinkAddress&, std::uint16_t, std::uint8_t, const std::int64_t&);
template void Node::sendMultiSVSet<double>(
    const VexlinkAddress&, const VexlinkAddress&, std::uint16_t, std::uint8_t, const double&);
template void Node::sendMultiSVSet<STRING>(
    const VexlinkAddress&, const VexlinkAddress&, std::uint16_t, std::uint8_t, const STRING&);
template void Node::sendMultiSVSet<BLOCK>(
    const VexlinkAddress&, const VexlinkAddress&, std::uint16_t, std::uint8_t, const BLOCK&);
// The datagram form is a separate template, so instantiating sendMultiSVSet does not cover it.
template void Node::sendMultiSVSetDatagram<std::int32_t>(
    const VexlinkAddress&, const VexlinkAddress&, std::uint16_t, std::uint8_t, const std::int32_t&);
template void Node::sendMultiSVSetDatagram<std::int64_t>(
    const VexlinkAddress&, const VexlinkAddress&, std::uint16_t, std::uint8_t, const std::int64_t&);
template void Node::sendMultiSVSetDatagram<double>(
    const VexlinkAddress&, const VexlinkAddress&, std::uint16_t, std::uint8_t, const double&);
template void Node::sendMultiSVSetDatagram<STRING>(
    const VexlinkAddress&, const VexlinkAddress&, std::uint16_t, std::uint8_t, const STRING&);
template void Node::sendMultiSVSetDatagram<BLOCK>(
    const VexlinkAddress&, const VexlinkAddress&, std::uint16_t, std::uint8_t, const BLOCK&);
// These build AttributeInfo records instead of SVInfo ones, so a new value type has to be
// supported by the factory for both.
template void Node::addAttribute<std::int32_t>(std::uint16_t, std::uint8_t, const std::int32_t&);
template void Node::addAttribute<std::int64_t>(std::uint16_t, std::uint8_t, const std::int64_t&);
template void Node::addAttribute<double>(std::uint16_t, std::uint8_t, const double&);
template void Node::addAttribute<STRING>(std::uint16_t, std::uint8_t, const STRING&);
template void Node::addAttribute<BLOCK>(std::uint16_t, std::uint8_t, const BLOCK&);

} // namespace vexlinklibrary
