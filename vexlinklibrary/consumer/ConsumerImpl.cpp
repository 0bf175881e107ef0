/*
 * Turns each device request into a closure that owns copies of its arguments and hands it to
 * forNode, which finds the destination's node on the io thread and calls the matching send method
 * there. The helpers at the top make those copies and map null pointers to empty values. Work done
 * for the owner and the class name lookup bypass this path and run on the calling thread. The
 * queries near the end also answer on the calling thread, reading the live node table on the io
 * thread and a snapshot elsewhere. The factory at the bottom creates and deletes the consumer.
 */
#include "consumer/ConsumerImpl.h"

#include "codec/Debug.h"
#include "consumer/SVClassNameTable.h"
#include "nodes/Nodes.h"

#include <algorithm>

namespace vexlinklibrary {

namespace {
// Copies a caller's array while the caller is still waiting, since a posted closure may run after
// the array is gone.
std::vector<std::uint16_t> copied(const std::uint16_t* values, std::uint32_t count)
{
    // A null pointer gives an empty list even if count is 5; the request still goes to the node,
    // with no ids.
    return values == nullptr ? std::vector<std::uint16_t>() : std::vector<std::uint16_t>(values, values + count);
}

// Gives text an owner, so that a posted closure does not keep the caller's pointer.
STRING textOf(const char* text)
{
    // The null check comes first because building a string from a null pointer is not allowed in
    // general.
    return STRING(text != nullptr ? text : "");
}

// Packs raw bytes into a block that owns its copy; used for the byte overloads of addAttribute and
// setSV.
BLOCK blockOf(const std::uint8_t* data, std::size_t length)
{
    BLOCK block;
    // With null data the block stays as default constructed and length is ignored. Non-null data
    // of length 0 does reach setData, with an empty vector.
    if (data != nullptr)
        block.setData(std::vector<std::uint8_t>(data, data + length));
    return block;
}

// Codes outside a byte name no type: the node then adds no record.
std::uint8_t typeCode(std::int32_t type)
{
    // The range is tested before the cast, which would otherwise wrap: 256 would become 0, a
    // different code. As written, 256 and -1 both give 0xFF, and 255 gives the same value by
    // itself.
    return type >= 0 && type <= 0xFF ? static_cast<std::uint8_t>(type) : 0xFF;
}
} // namespace

ConsumerImpl::ConsumerImpl(ConsumerOwner* owner, Nodes* nodes, std::int32_t ownerValue, IoContext* ioContext)
    : owner_(owner)
    , nodes_(nodes)
    , ownerValue_(ownerValue)
    , ioContext_(ioContext)
{
    // Paired with the destroy in the destructor, so each constructed consumer makes one call of
    // each.
    SVClassNameTable::create();
}

ConsumerImpl::~ConsumerImpl()
{
    SVClassNameTable::destroy();
}

void ConsumerImpl::traceFailure(const std::string& reason)
{
    // The line break is added here, so callers pass the bare reason.
    debugTrace("request failed: " + reason + "\n");
}

void ConsumerImpl::ownerCallA(std::int32_t value)
{
    // The owner is optional, unlike the node table and the io context, which are used without a
    // null check.
    if (owner_ != nullptr)
        owner_->ownerCallA(value);
}

void ConsumerImpl::ownerCallB(std::int32_t value)
{
    if (owner_ != nullptr)
        owner_->ownerCallB(value);
}

void ConsumerImpl::subscribeAll(
    const VexlinkAddress& source, const VexlinkAddress& destination, std::uint8_t optionBit, std::int32_t typeBit)
{
    // The addresses are copied into the closure because the caller's objects may no longer exist
    // when it runs. The flags are turned into bool only at the call to the node.
    forNode(destination,
        [s = VexlinkAddressImpl(source), d = VexlinkAddressImpl(destination), optionBit, typeBit](
            Node& node) { node.sendSVSubscribeAll(s, d, optionBit != 0, typeBit != 0); });
}

void ConsumerImpl::unsubscribeAll(const VexlinkAddress& source, const VexlinkAddress& destination)
{
    forNode(destination, [s = VexlinkAddressImpl(source), d = VexlinkAddressImpl(destination)](Node& node) {
        node.sendSVUnSubscribeAll(s, d);
    });
}

void ConsumerImpl::subscribe(const VexlinkAddress& source, const VexlinkAddress& destination, const std::uint16_t* ids,
    std::uint32_t count, std::uint16_t parameter)
{
    // The array is copied here, on the calling thread; from then on the vector is only moved.
    subscribePercentOrPlain(source, destination, copied(ids, count), parameter, false);
}

void ConsumerImpl::subscribePercent(const VexlinkAddress& source, const VexlinkAddress& destination,
    const std::vector<std::uint16_t>& ids, std::uint16_t parameter)
{
    // The reference is copied into the by-value parameter, so the caller may change its list as
    // soon as this returns.
    subscribePercentOrPlain(source, destination, ids, parameter, true);
}

void ConsumerImpl::subscribePercentOrPlain(const VexlinkAddress& source, const VexlinkAddress& destination,
    std::vector<std::uint16_t> ids, std::uint16_t parameter, bool percent)
{
    // Both kinds of subscription share the copying and node lookup and differ only in the node
    // method. The percent flag travels in the closure, so the choice is made on the io thread.
    forNode(destination,
        [s = VexlinkAddressImpl(source), d = VexlinkAddressImpl(destination), ids = std::move(ids), parameter, percent](
            Node& node) {
            if (percent)
                node.sendMultiSVSubscribePercent(s, d, ids, parameter);
            else
                node.sendMultiSVSubscribe(s, d, ids, parameter);
        });
}

void ConsumerImpl::unsubscribe(
    const VexlinkAddress& source, const VexlinkAddress& destination, const std::uint16_t* ids, std::uint32_t count)
{
    // The init capture calls copied() before forNode is entered, so the ids are read during the
    // caller's call even when the work is posted.
    forNode(destination,
        [s = VexlinkAddressImpl(source), d = VexlinkAddressImpl(destination), ids = copied(ids, count)](
            Node& node) { node.sendMultiSVUnSubscribe(s, d, ids); });
}

void ConsumerImpl::subscribeString(
    const VexlinkAddress& source, const VexlinkAddress& destination, const std::vector<std::uint16_t>& ids)
{
    // Capturing ids by value copies the whole vector, although the parameter is a reference.
    forNode(destination, [s = VexlinkAddressImpl(source), d = VexlinkAddressImpl(destination), ids](Node& node) {
        node.sendMultiSVSubscribeString(s, d, ids);
    });
}

void ConsumerImpl::subscribeEventLog(const VexlinkAddress& address, std::uint32_t value)
{
    // The address serves only to find the node here; the message call itself gets just the value.
    forNode(address, [value](Node& node) { node.sendSubscribeEventLog(value); });
}

void ConsumerImpl::unsubscribeEventLog(const VexlinkAddress& address, std::uint32_t value)
{
    forNode(address, [value](Node& node) { node.sendUnSubscribeEventLog(value); });
}

void ConsumerImpl::requestEventLog(const VexlinkAddress& address)
{
    forNode(address, [](Node& node) { node.sendRequestEventLog(); });
}

void ConsumerImpl::sendEventLog(const VexlinkAddress& address, const EventLogInfos& records)
{
    // The records are copied as a whole into the closure, so a large set costs a copy even on the
    // io thread.
    forNode(address, [records](Node& node) { node.sendRequestEventLogInformation(records); });
}

void ConsumerImpl::locate(const VexlinkAddress& address, std::uint16_t value)
{
    // The address is used twice: forNode finds the node by it, and the node receives it as an
    // argument.
    forNode(address, [a = VexlinkAddressImpl(address), value](Node& node) { node.sendLocate(a, value); });
}

std::uint32_t ConsumerImpl::svClassName(std::uint16_t classId, char* buffer, std::uint32_t size)
{
    // The namespace must be spelled out: the member of the same name hides the free function, and
    // an unqualified call would call this method again without end.
    return vexlinklibrary::svClassName(classId, buffer, size);
}

void ConsumerImpl::setStaticAddress(const VexlinkAddress& address, std::uint16_t newDevice, const char* ipAddress,
    const char* subnetMask, const char* gateway)
{
    // Each text becomes a std::string of its own by way of textOf, which takes care of null. With
    // a null gateway, for example, the node receives an empty string in its place.
    forNode(address,
        [newDevice, ip = std::string(textOf(ipAddress)), mask = std::string(textOf(subnetMask)),
            gate = std::string(textOf(gateway))](Node& node) { node.sendSetAddress(newDevice, ip, mask, gate); });
}

void ConsumerImpl::setDhcpAddress(const VexlinkAddress& address, std::uint16_t newDevice)
{
    forNode(address, [newDevice](Node& node) { node.sendSetAddressDhcp(newDevice); });
}

std::uint32_t ConsumerImpl::getNodeDevices(std::uint16_t* values, std::uint32_t count)
{
    // Each call takes a new list, so a count obtained with a null buffer may be out of date by the
    // time a second call fills one.
    const std::vector<std::uint16_t> devices = nodeDevices();
    if (values != nullptr)
        std::copy_n(devices.begin(), std::min<std::size_t>(count, devices.size()), values);
    // This is the number of nodes, not of values written. With 5 nodes and a count of 3, three
    // numbers are written and 5 is returned, which tells the caller that the buffer was too small.
    return static_cast<std::uint32_t>(devices.size());
}

void ConsumerImpl::getVDList(const VexlinkAddress& address)
{
    forNode(address, [](Node& node) { node.sendGetVDList(); });
}

void ConsumerImpl::sendVDList(const VexlinkAddress& address, const std::uint8_t* virtualDevices,
    const std::uint16_t* classIds, std::uint32_t count)
{
    // Either array may be null on its own and then yields an empty list, so the two lists can
    // differ in length: null virtualDevices with a count of 4 gives 0 devices and 4 classes.
    std::vector<std::uint8_t> devices;
    if (virtualDevices != nullptr)
        devices.assign(virtualDevices, virtualDevices + count);
    forNode(address,
        [a = VexlinkAddressImpl(address), devices = std::move(devices), classes = copied(classIds, count)](
            Node& node) { node.sendGetVDListInformation(a, devices, classes); });
}

void ConsumerImpl::describeVD(const VexlinkAddress& address)
{
    forNode(address, [a = VexlinkAddressImpl(address)](Node& node) { node.sendDescribeVD(a); });
}

void ConsumerImpl::getObjectList(const VexlinkAddress& address)
{
    forNode(address, [a = VexlinkAddressImpl(address)](Node& node) { node.sendGetObjectList(a); });
}

void ConsumerImpl::getSVList(const VexlinkAddress& address)
{
    forNode(address, [a = VexlinkAddressImpl(address)](Node& node) { node.sendGetSVList(a); });
}

void ConsumerImpl::getAttributes(const VexlinkAddress& address)
{
    forNode(address, [](Node& node) { node.sendGetAttributes(); });
}

void ConsumerImpl::getBasicAttributes(const VexlinkAddress& address)
{
    forNode(address, [a = VexlinkAddressImpl(address)](Node& node) { node.sendGetBasicAttributes(a); });
}

void ConsumerImpl::getSVAttributes(const VexlinkAddress& address, std::uint16_t id)
{
    // Calls the node method of the same name as the list form below; the single id selects the
    // overload.
    forNode(address, [a = VexlinkAddressImpl(address), id](Node& node) { node.sendMultiSVGetAttributes(a, id); });
}

void ConsumerImpl::getMultiSVAttributes(const VexlinkAddress& address, const std::uint16_t* ids, std::uint32_t count)
{
    forNode(address, [a = VexlinkAddressImpl(address), ids = copied(ids, count)](Node& node) {
        node.sendMultiSVGetAttributes(a, ids);
    });
}

void ConsumerImpl::addAttribute(
    const VexlinkAddress& address, std::uint16_t attributeId, std::int32_t type, std::int32_t value)
{
    // The type is captured as the caller gave it and narrowed to a byte only when the closure
    // runs. The three numeric overloads look alike but each keeps its own value type, which
    // selects the node's overload.
    forNode(address, [attributeId, type, value](Node& node) { node.addAttribute(attributeId, typeCode(type), value); });
}

void ConsumerImpl::addAttribute(
    const VexlinkAddress& address, std::uint16_t attributeId, std::int32_t type, std::int64_t value)
{
    forNode(address, [attributeId, type, value](Node& node) { node.addAttribute(attributeId, typeCode(type), value); });
}

void ConsumerImpl::addAttribute(
    const VexlinkAddress& address, std::uint16_t attributeId, std::int32_t type, double value)
{
    forNode(address, [attributeId, type, value](Node& node) { node.addAttribute(attributeId, typeCode(type), value); });
}

void ConsumerImpl::addAttribute(
    const VexlinkAddress& address, std::uint16_t attributeId, std::int32_t type, const char* text)
{
    // The text is captured as a STRING rather than as a pointer, both to outlive the call and to
    // select the node's STRING overload.
    forNode(address, [attributeId, type, value = textOf(text)](Node& node) {
        node.addAttribute(attributeId, typeCode(type), value);
    });
}

void ConsumerImpl::addAttribute(const VexlinkAddress& address, std::uint16_t attributeId, std::int32_t type,
    const std::uint8_t* data, std::uint32_t length)
{
    // The bytes are copied by blockOf before anything is posted, so the caller may reuse its
    // buffer at once.
    forNode(address, [attributeId, type, value = blockOf(data, length)](Node& node) {
        node.addAttribute(attributeId, typeCode(type), value);
    });
}

void ConsumerImpl::sendAttributes(const VexlinkAddress& source, const VexlinkAddress& destination)
{
    // No attribute values are passed here or in setAttributes and setSVAttributes; the node is
    // given addresses and, in the last case, an id.
    forNode(destination, [s = VexlinkAddressImpl(source), d = VexlinkAddressImpl(destination)](Node& node) {
        node.sendGetAttributesInformation(s, d);
    });
}

void ConsumerImpl::getSV(const VexlinkAddress& address, std::uint16_t id)
{
    forNode(address, [a = VexlinkAddressImpl(address), id](Node& node) { node.sendMultiSVGet(a, id); });
}

void ConsumerImpl::getSVs(const VexlinkAddress& address, const std::uint16_t* ids, std::uint32_t count)
{
    forNode(address,
        [a = VexlinkAddressImpl(address), ids = copied(ids, count)](Node& node) { node.sendMultiSVGet(a, ids); });
}

// Common path of the setSV overloads. The definition can stay in this source file because the
// template is private and used only here; a use from another file would fail to link.
template <typename Value>
void ConsumerImpl::setTypedSV(
    const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id, std::int32_t type, Value value)
{
    // The static type of value decides which sendMultiSVSet the node runs, so text and bytes must
    // arrive as STRING and BLOCK and not as raw pointers.
    forNode(destination,
        [s = VexlinkAddressImpl(source), d = VexlinkAddressImpl(destination), id, type, value = std::move(value)](
            Node& node) { node.sendMultiSVSet(s, d, id, typeCode(type), value); });
}

void ConsumerImpl::setSV(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id,
    std::int32_t type, std::int32_t value)
{
    setTypedSV(source, destination, id, type, value);
}

void ConsumerImpl::setSV(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id,
    std::int32_t type, std::int64_t value)
{
    setTypedSV(source, destination, id, type, value);
}

void ConsumerImpl::setSV(
    const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id, std::int32_t type, double value)
{
    setTypedSV(source, destination, id, type, value);
}

void ConsumerImpl::setSV(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id,
    std::int32_t type, const char* text)
{
    // Converting here keeps the pointer from being captured: passing text itself would compile the
    // template for const char* and store only the address.
    setTypedSV(source, destination, id, type, textOf(text));
}

void ConsumerImpl::setSV(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id,
    std::int32_t type, const ByteBuffer& bytes)
{
    // Takes a copy of the buffer's current contents; later changes to it do not affect the
    // request.
    setTypedSV(source, destination, id, type, blockOf(bytes.data(), bytes.size()));
}

void ConsumerImpl::setSVs(
    const VexlinkAddress& source, const VexlinkAddress& destination, const BaseValueGroups& values)
{
    forNode(destination, [s = VexlinkAddressImpl(source), d = VexlinkAddressImpl(destination), values](Node& node) {
        node.sendMultiSVSet(s, d, values);
    });
}

void ConsumerImpl::sendObjectSVs(
    const VexlinkAddress& source, const VexlinkAddress& destination, const ObjectValueCollection& groups)
{
    // The whole collection is captured by value, as in setSVs, so the caller keeps no obligation
    // towards it.
    forNode(destination, [s = VexlinkAddressImpl(source), d = VexlinkAddressImpl(destination), groups](Node& node) {
        node.sendMultiObjectSVSetInformation(s, d, groups);
    });
}

void ConsumerImpl::setSVPercent(
    const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id, std::uint16_t value)
{
    forNode(destination, [s = VexlinkAddressImpl(source), d = VexlinkAddressImpl(destination), id, value](Node& node) {
        node.sendMultiSVSetPercent(s, d, id, value);
    });
}

void ConsumerImpl::setSVPercentDatagram(
    const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id, std::uint16_t value)
{
    forNode(destination, [s = VexlinkAddressImpl(source), d = VexlinkAddressImpl(destination), id, value](Node& node) {
        node.sendMultiSVSetPercentDatagram(s, d, id, value);
    });
}

void ConsumerImpl::store(const VexlinkAddress& address, std::uint16_t number, std::uint8_t action)
{
    forNode(address, [number, action](Node& node) { node.sendStore(number, action); });
}

void ConsumerImpl::recall(const VexlinkAddress& address, std::uint16_t number, std::uint8_t action)
{
    forNode(address, [number, action](Node& node) { node.sendRecall(number, action); });
}

void ConsumerImpl::setVenueTable(const VexlinkAddress& address, const VenueTable& table)
{
    forNode(address, [table](Node& node) { node.sendSetVenueTable(table); });
}

void ConsumerImpl::getVenueTable(const VexlinkAddress& address)
{
    forNode(address, [](Node& node) { node.sendGetVenueTable(); });
}

void ConsumerImpl::discover(const VexlinkAddress& address)
{
    // Uses run rather than forNode, because forNode skips the work when there is no node, and here
    // that is a case to act on.
    run([this, target = VexlinkAddressImpl(address)] {
        const Node* node = nodes_->findNode(target);
        // A connected node needs no query, so the request ends silently. Otherwise the query names
        // the device only; the rest of the address is not used.
        if (node == nullptr || !node->isConnected())
            nodes_->sendDiscoInfo(target.device());
    });
}

void ConsumerImpl::setAttributes(const VexlinkAddress& source, const VexlinkAddress& destination)
{
    forNode(destination, [s = VexlinkAddressImpl(source), d = VexlinkAddressImpl(destination)](Node& node) {
        node.sendSetAttributes(s, d);
    });
}

void ConsumerImpl::setSVAttributes(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id)
{
    forNode(destination, [s = VexlinkAddressImpl(source), d = VexlinkAddressImpl(destination), id](Node& node) {
        node.sendMultiSVSetAttributes(s, d, id);
    });
}

std::uint16_t ConsumerImpl::peerSessionNumber(const VexlinkAddress& address)
{
    // The live table is read only on the io thread; other threads go through the snapshot and
    // never touch a Node.
    if (ioContext_->isIoThread())
        return nodes_->peerSessionNumber(address);
    // Entries are matched by device number alone, and the first match wins.
    for (const auto& peer : nodes_->snapshot()) {
        if (peer.device == address.device())
            return peer.peerSessionNumber;
    }
    // Off the io thread, 0 stands for a device that is not in the snapshot.
    return 0;
}

std::vector<std::uint16_t> ConsumerImpl::nodeDevices()
{
    std::vector<std::uint16_t> devices;
    if (ioContext_->isIoThread()) {
        nodes_->nodeDevices(devices);
        return devices;
    }
    // The result has one number per snapshot entry, in the snapshot's order.
    for (const auto& peer : nodes_->snapshot())
        devices.push_back(peer.device);
    return devices;
}

NetworkInfoRecord ConsumerImpl::nodeNetworkInfo(const VexlinkAddress& address)
{
    if (ioContext_->isIoThread()) {
        // The pointer is used only within this call on the io thread, and the record is returned
        // by value, so no reference to the node leaves the method.
        const Node* node = nodes_->findNode(address);
        return node != nullptr ? node->peerNetworkInfo() : NetworkInfoRecord();
    }
    for (const auto& peer : nodes_->snapshot()) {
        if (peer.device == address.device())
            return peer.networkInfo;
    }
    // An unknown device gives a default record on both paths, so the caller cannot tell it from a
    // node whose record is still in its default state.
    return NetworkInfoRecord();
}

Consumer* DefaultConsumerFactory::create(
    ConsumerOwner* owner, Nodes* nodes, std::int32_t ownerValue, IoContext* ioContext)
{
    // The caller owns the result and gives it back through destroy, since Consumer cannot be
    // deleted directly.
    return new ConsumerImpl(owner, nodes, ownerValue, ioContext);
}

void DefaultConsumerFactory::destroy(Consumer* consumer)
{
    // The cast is unchecked, so the pointer must refer to a ConsumerImpl or a class derived from
    // it. The virtual destructor there makes the delete right for derived classes too, and a null
    // pointer does nothing.
    delete static_cast<ConsumerImpl*>(consumer);
}

} // namespace vexlinklibrary
