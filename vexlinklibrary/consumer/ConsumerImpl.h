/*
 * Implements the consumer's requests over a node table and an io context, and declares the factory
 * that makes such consumers. A request passes through forNode, which wraps it with a copy of the
 * address, and then through run, which executes it at once on the io thread or posts it there. The
 * node is looked up inside that work, so the table is touched only on the io thread. Derived
 * classes use the same run, nodes() and ioContext() to add work of their own. The consumer owns
 * none of the objects it is given, and they have to outlive it.
 */
#pragma once

#include "consumer/Consumer.h"
#include "consumer/IoContext.h"
#include "nodes/Nodes.h"

#include <functional>

namespace vexlinklibrary {

class Nodes;
class Node;

// The consumer on top of a node table. Destroy it only after the io service
// has stopped running: posted work refers to it.
class ConsumerImpl : public Consumer
{
public:
    // The owner may be null; nodes and ioContext may not, as they are used without a check.
    ConsumerImpl(ConsumerOwner* owner, Nodes* nodes, std::int32_t ownerValue, IoContext* ioContext);
    // Copying is ruled out because posted closures hold this object's address, and because the
    // destructor undoes a step that only the ordinary constructor performs.
    ConsumerImpl(const ConsumerImpl&) = delete;
    ConsumerImpl& operator=(const ConsumerImpl&) = delete;
    // Virtual here although the base destructor is not, so that deleting through a ConsumerImpl
    // pointer also destroys a derived consumer correctly.
    virtual ~ConsumerImpl();

    void ownerCallA(std::int32_t value) override;
    void ownerCallB(std::int32_t value) override;
    void subscribeAll(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint8_t optionBit,
        std::int32_t typeBit) override;
    void unsubscribeAll(const VexlinkAddress& source, const VexlinkAddress& destination) override;
    void subscribe(const VexlinkAddress& source, const VexlinkAddress& destination, const std::uint16_t* ids,
        std::uint32_t count, std::uint16_t parameter) override;
    void unsubscribe(const VexlinkAddress& source, const VexlinkAddress& destination, const std::uint16_t* ids,
        std::uint32_t count) override;
    void subscribePercent(const VexlinkAddress& source, const VexlinkAddress& destination,
        const std::vector<std::uint16_t>& ids, std::uint16_t parameter) override;
    void subscribeString(const VexlinkAddress& source, const VexlinkAddress& destination,
        const std::vector<std::uint16_t>& ids) override;
    void subscribeEventLog(const VexlinkAddress& address, std::uint32_t value) override;
    void unsubscribeEventLog(const VexlinkAddress& address, std::uint32_t value) override;
    void requestEventLog(const VexlinkAddress& address) override;
    void sendEventLog(const VexlinkAddress& address, const EventLogInfos& records) override;
    void locate(const VexlinkAddress& address, std::uint16_t value) override;
    std::uint32_t svClassName(std::uint16_t classId, char* buffer, std::uint32_t size) override;
    // Needs no thread switch: the value is set in the constructor and not changed afterwards.
    std::int32_t ownerValue() override { return ownerValue_; }
    void setStaticAddress(const VexlinkAddress& address, std::uint16_t newDevice, const char* ipAddress,
        const char* subnetMask, const char* gateway) override;
    void setDhcpAddress(const VexlinkAddress& address, std::uint16_t newDevice) override;
    // Built on nodeDevices(), which is virtual, so an override of that method changes this result
    // as well.
    std::uint32_t getNodeDevices(std::uint16_t* values, std::uint32_t count) override;
    void getVDList(const VexlinkAddress& address) override;
    void sendVDList(const VexlinkAddress& address, const std::uint8_t* virtualDevices, const std::uint16_t* classIds,
        std::uint32_t count) override;
    void describeVD(const VexlinkAddress& address) override;
    void getObjectList(const VexlinkAddress& address) override;
    void getSVList(const VexlinkAddress& address) override;
    void getAttributes(const VexlinkAddress& address) override;
    void getBasicAttributes(const VexlinkAddress& address) override;
    void getSVAttributes(const VexlinkAddress& address, std::uint16_t id) override;
    void getMultiSVAttributes(const VexlinkAddress& address, const std::uint16_t* ids, std::uint32_t count) override;
    void addAttribute(
        const VexlinkAddress& address, std::uint16_t attributeId, std::int32_t type, std::int32_t value) override;
    void addAttribute(
        const VexlinkAddress& address, std::uint16_t attributeId, std::int32_t type, std::int64_t value) override;
    void addAttribute(
        const VexlinkAddress& address, std::uint16_t attributeId, std::int32_t type, double value) override;
    void addAttribute(
        const VexlinkAddress& address, std::uint16_t attributeId, std::int32_t type, const char* text) override;
    void addAttribute(const VexlinkAddress& address, std::uint16_t attributeId, std::int32_t type,
        const std::uint8_t* data, std::uint32_t length) override;
    void sendAttributes(const VexlinkAddress& source, const VexlinkAddress& destination) override;
    void getSV(const VexlinkAddress& address, std::uint16_t id) override;
    void getSVs(const VexlinkAddress& address, const std::uint16_t* ids, std::uint32_t count) override;
    void setSV(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id, std::int32_t type,
        std::int32_t value) override;
    void setSV(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id, std::int32_t type,
        std::int64_t value) override;
    void setSV(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id, std::int32_t type,
        double value) override;
    void setSV(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id, std::int32_t type,
        const char* text) override;
    void setSV(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id, std::int32_t type,
        const ByteBuffer& bytes) override;
    void setSVs(
        const VexlinkAddress& source, const VexlinkAddress& destination, const BaseValueGroups& values) override;
    void sendObjectSVs(
        const VexlinkAddress& source, const VexlinkAddress& destination, const ObjectValueCollection& groups) override;
    void setSVPercent(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id,
        std::uint16_t value) override;
    void setSVPercentDatagram(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id,
        std::uint16_t value) override;
    void store(const VexlinkAddress& address, std::uint16_t number, std::uint8_t action) override;
    void recall(const VexlinkAddress& address, std::uint16_t number, std::uint8_t action) override;
    void setVenueTable(const VexlinkAddress& address, const VenueTable& table) override;
    void getVenueTable(const VexlinkAddress& address) override;
    void discover(const VexlinkAddress& address) override;
    void setAttributes(const VexlinkAddress& source, const VexlinkAddress& destination) override;
    void setSVAttributes(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id) override;

    // Queries answered on the calling thread (from the table's published
    // snapshot when that is not the io thread).
    virtual ConsumerImpl* consumerImpl() { return this; }
    // Gives 0 off the io thread when the snapshot has no entry for the device.
    virtual std::uint16_t peerSessionNumber(const VexlinkAddress& address);
    // Returns a list of its own that later changes to the table do not affect.
    virtual std::vector<std::uint16_t> nodeDevices();
    // Returns a copy of the record, or a default one when the device has no node.
    virtual NetworkInfoRecord nodeNetworkInfo(const VexlinkAddress& address);

protected:
    // Runs work on the io thread: at once when called there (a failure goes to
    // the caller), else posted (a failure is traced, the io thread goes on).
    // The posted closure holds the copies; it is the only allocation.
    template <typename Work> void run(Work&& work)
    {
        // On the io thread the work runs before this returns, ahead of requests that are still
        // queued, and nothing is copied by run itself.
        if (ioContext_->isIoThread()) {
            work();
            return;
        }
        // A temporary closure is moved into the handler, a named one is copied. The lambda is
        // mutable because runGuarded takes the work by non-const reference, which lets work change
        // or move its own captures.
        ioContext_->getIoService().post([work = std::forward<Work>(work)]() mutable { runGuarded(work); });
    }
    // Runs work for the node of the address, when there is one by then.
    template <typename Work> void forNode(const VexlinkAddress& address, Work&& work)
    {
        // The address is copied into a VexlinkAddressImpl because the caller's reference may be
        // gone when the closure runs. This happens on the io thread too, before run decides how to
        // execute it.
        run([this, target = VexlinkAddressImpl(address), work = std::forward<Work>(work)]() mutable {
            // The lookup belongs inside the closure: a node pointer found at the time of the
            // request could be stale when posted work runs. A node that appears in between is
            // still served, and one that has gone makes the request do nothing.
            if (Node* node = nodes_->findNode(target))
                work(*node);
        });
    }
    Nodes& nodes() { return *nodes_; }
    IoContext& ioContext() { return *ioContext_; }

private:
    // Traces what a posted request throws, so that the io thread goes on.
    template <typename Work> static void runGuarded(Work& work)
    {
        // Used for posted work only, where no caller is left to receive an exception.
        try {
            work();
        } catch (const NetworkException& e) {
            // Handled before std::exception because its text comes from message(); with the order
            // reversed, this handler could not be reached if the type derives from std::exception.
            traceFailure(e.message());
        } catch (const std::exception& e) {
            traceFailure(e.what());
        }
    }
    // Defined in the source file, which keeps the trace header out of this one although the
    // templates here need the call.
    static void traceFailure(const std::string& reason);
    // Takes ids by value so that they can be moved into the closure, whichever of the two public
    // methods supplied them.
    void subscribePercentOrPlain(const VexlinkAddress& source, const VexlinkAddress& destination,
        std::vector<std::uint16_t> ids, std::uint16_t parameter, bool percent);
    // Declared here but defined in the source file, so only code there can use it.
    template <typename Value>
    void setTypedSV(const VexlinkAddress& source, const VexlinkAddress& destination, std::uint16_t id,
        std::int32_t type, Value value);

    // Not owned, and may be null; the two owner calls check for that.
    ConsumerOwner* owner_;
    // Not owned. Off the io thread only its snapshot is read; the other uses happen on the io
    // thread.
    Nodes* nodes_;
    std::int32_t ownerValue_;
    // Not owned. It decides whether a call already is on the io thread and supplies the service
    // that work is posted to.
    IoContext* ioContext_;
};

// Lets the code that needs a consumer obtain and release one without knowing its class.
class IConsumerFactory
{
public:
    virtual Consumer* create(ConsumerOwner* owner, Nodes* nodes, std::int32_t ownerValue, IoContext* ioContext) = 0;
    // Takes back what create returned. A factory that makes another class needs its own version,
    // because Consumer's destructor is not accessible.
    virtual void destroy(Consumer* consumer) = 0;

protected:
    // Keeps a factory from being deleted through this interface; whoever made it disposes of it by
    // its own type.
    ~IConsumerFactory() = default;
};

// Holds no state, so one instance can serve for any number of consumers.
class DefaultConsumerFactory : public IConsumerFactory
{
public:
    Consumer* create(ConsumerOwner* owner, Nodes* nodes, std::int32_t ownerValue, IoContext* ioContext) override;
    void destroy(Consumer* consumer) override;
};

} // namespace vexlinklibrary
