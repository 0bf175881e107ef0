/*
 * Defines the requests a caller can make of remote devices; it holds no code, and ConsumerImpl
 * turns the device requests into calls on a node. Where a method takes both a source and a
 * destination, the destination selects the node. The sending methods return void, so the return
 * tells a caller nothing about whether a node was found or a message went out. Array, text and
 * address arguments need to stay valid only until the call returns. Attribute values go in one at
 * a time through addAttribute, apart from the calls that send attributes, which take addresses and
 * ids but no values.
 */
#pragma once

#include "codec/ByteBuffer.h"
#include "message/NetworkInfoRecord.h"
#include "message/VexlinkAddress.h"
#include "messages/EventLogMessages.h"
#include "messages/MultiObjectSVSet.h"
#include "messages/VenueTable.h"

#include <cstdint>
#include <vector>

namespace vexlinklibrary {

// The request interface of the library, callable from any thread. On the io
// thread a request runs at once; elsewhere its arguments are copied and the
// work is posted to the io thread. Answers arrive through the NodesEventSink.
// A request for a device without a node does nothing.
class Consumer
{
public:
    // This and ownerCallB go straight to the owner on the calling thread and are not posted;
    // without an owner they do nothing.
    virtual void ownerCallA(std::int32_t value) = 0;
    virtual void ownerCallB(std::int32_t value) = 0;
    // The last two arguments act as flags: zero is false and any other value is true, so 1 and 4
    // mean the same.
    virtual void subscribeAll(
        const VexlinkAddress& source, const VexlinkAddress& destination, std::uint8_t optionBit, std::int32_t typeBit)
        = 0;
    virtual void unsubscribeAll(const VexlinkAddress& source, const VexlinkAddress& destination) = 0;
    // Null ids count as an empty list whatever count says. Otherwise count elements must be
    // readable.
    virtual void subscribe(const VexlinkAddress& source, const VexlinkAddress& destination, const std::uint16_t* ids,
        std::uint32_t count, std::uint16_t parameter)
        = 0;
    virtual void unsubscribe(
        const VexlinkAddress& source, const VexlinkAddress& destination, const std::uint16_t* ids, std::uint32_t count)
        = 0;
    virtual void subscribePercent(const VexlinkAddress& source, const VexlinkAddress& destination,
        const std::vector<std::uint16_t>& ids, std::uint16_t parameter)
        = 0;
    virtual void subscribeString(
        const VexlinkAddress& source, const VexlinkAddress& destination, const std::vector<std::uint16_t>& ids)
        = 0;
    virtual void subscribeEventLog(const VexlinkAddress& address, std::uint32_t value) = 0;
    virtual void unsubscribeEventLog(const VexlinkAddress& address, std::uint32_t value) = 0;
    virtual void requestEventLog(const VexlinkAddress& address) = 0;
    virtual void sendEventLog(const VexlinkAddress& address, const EventLogInfos& records) = 0;
    virtual void locate(const VexlinkAddress& address, std::uint16_t value) = 0;
    // Copies at most size − 1 characters and a terminating zero; returns the
    // name's length + 1 (null buffer: only that).
    virtual std::uint32_t svClassName(std::uint16_t classId, char* buffer, std::uint32_t size) = 0;
    // Returns the number given at construction, on any thread and without waiting for the io
    // thread.
    virtual std::int32_t ownerValue() = 0;
    // The address picks the node that gets the request, while newDevice is a value handed on to
    // it. A null text is passed on as an empty one.
    virtual void setStaticAddress(const VexlinkAddress& address, std::uint16_t newDevice, const char* ipAddress,
        const char* subnetMask, const char* gateway)
        = 0;
    virtual void setDhcpAddress(const VexlinkAddress& address, std::uint16_t newDevice) = 0;
    // Writes at most count device numbers; returns how many nodes there are.
    virtual std::uint32_t getNodeDevices(std::uint16_t* values, std::uint32_t count) = 0;
    virtual void getVDList(const VexlinkAddress& address) = 0;
    // One count covers both arrays, so each non-null array must hold at least that many elements.
    virtual void sendVDList(const VexlinkAddress& address, const std::uint8_t* virtualDevices,
        const std::uint16_t* classIds, std::uint32_t count)
        = 0;
    virtual void describeVD(const VexlinkAddress& address) = 0;
    virtual void getObjectList(const VexlinkAddress& address) = 0;
    virtual void getSVList(const VexlinkAddress& address) = 0;
    virtual void getAttributes(const VexlinkAddress& address) = 0;
    virtual void getBasicAttributes(const VexlinkAddress& address) = 0;
    virtual void getSVAttributes(const VexlinkAddress& address, std::uint16_t id) = 0;
    virtual void getMultiSVAttributes(const VexlinkAddress& address, const std::uint16_t* ids, std::uint32_t count) = 0;
    // The overload fixes the C++ type in which the node receives the value; type is a separate
    // code and is not checked against it. An unsigned 32-bit argument fits the three numeric
    // overloads equally well and does not compile without a cast.
    virtual void addAttribute(
        const VexlinkAddress& address, std::uint16_t attributeId, std::int32_t type, std::int32_t value)
        = 0;
    virtual void addAttribute(
        const VexlinkAddress& address, std::uint16_t attributeId, std::int32_t type, std::int64_t value)
        = 0;
    virtual void addAttribute(const VexlinkAddress& address, std::uint16_t attributeId, std::int32_t type, double value)
        = 0;
    virtual void addAttribute(
        const VexlinkAddress& address, std::uint16_t attributeId, std::int32_t type, const char* text)
        = 0;
    virtual void addAttribute(const VexlinkAddress& address, std::uint16_t attributeId, std::int32_t type,
        const std::uint8_t* data, std::uint32_t length)
        = 0;
    virtual void sendAttributes(const VexlinkAddress& source, const VexlinkAddress& destination) = 0;
    virtual void getSV(const VexlinkAddress& address, std::uint16_t id) = 0;
    virtual void getSVs(const VexlinkAddress& address, const std::uint16_t* ids, std::uint32_t count) = 0;
    // As with addAttribute, the overload chosen and the type code are independent, so the caller
    // has to keep them consistent.
    virtual void setSV(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id,
        std::int32_t type, std::int32_t value)
        = 0;
    virtual void setSV(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id,
        std::int32_t type, std::int64_t value)
        = 0;
    virtual void setSV(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id,
        std::int32_t type, double value)
        = 0;
    virtual void setSV(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id,
        std::int32_t type, const char* text)
        = 0;
    virtual void setSV(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id,
        std::int32_t type, const ByteBuffer& bytes)
        = 0;
    virtual void setSVs(const VexlinkAddress& source, const VexlinkAddress& destination, const BaseValueGroups& values)
        = 0;
    virtual void sendObjectSVs(
        const VexlinkAddress& source, const VexlinkAddress& destination, const ObjectValueCollection& groups)
        = 0;
    virtual void setSVPercent(
        const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id, std::uint16_t value)
        = 0;
    virtual void setSVPercentDatagram(
        const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id, std::uint16_t value)
        = 0;
    virtual void store(const VexlinkAddress& address, std::uint16_t number, std::uint8_t action) = 0;
    virtual void recall(const VexlinkAddress& address, std::uint16_t number, std::uint8_t action) = 0;
    virtual void setVenueTable(const VexlinkAddress& address, const VenueTable& table) = 0;
    virtual void getVenueTable(const VexlinkAddress& address) = 0;
    // Unlike the other device requests, this one also works when the device has no node: that is a
    // case in which it sends its query.
    virtual void discover(const VexlinkAddress& address) = 0;
    virtual void setAttributes(const VexlinkAddress& source, const VexlinkAddress& destination) = 0;
    virtual void setSVAttributes(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id) = 0;

protected:
    // Protected and not virtual, so deleting through a Consumer pointer does not compile. An
    // object made by a factory goes back to that factory's destroy.
    ~Consumer() = default;
};

} // namespace vexlinklibrary
