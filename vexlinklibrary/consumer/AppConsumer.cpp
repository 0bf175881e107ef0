#include "consumer/AppConsumer.h"

#include "nodes/Nodes.h"

namespace vexlinklibrary {

AppConsumer::AppConsumer(
    ConsumerOwner* owner, Nodes* nodes, std::int32_t ownerValue, IoContext* ioContext, double timeScale)
    : ConsumerImpl(owner, nodes, ownerValue, ioContext)
    , timeScale_(timeScale)
{ }

AppConsumer::~AppConsumer()
{
    // Destroyed after the io service stopped, or on its thread: no tick runs
    // against it (the timer's completions hold only a weak reference).
    discoveryTimer_.reset();
}

void AppConsumer::startDiscovery()
{
    run([this] { startOnIo(); });
}

void AppConsumer::stopDiscovery()
{
    run([this] { stopOnIo(); });
}

void AppConsumer::startOnIo()
{
    stopOnIo();
    discoveryTicks_ = 0;
    discoveryTimer_ = std::make_unique<Timer>(ioContext().getIoService(), timeScale_);
    discoveryTimer_->addSink(this);
    discoveryTimer_->start(discoveryPeriodMs);
}

void AppConsumer::stopOnIo()
{
    if (!discoveryTimer_)
        return;
    discoveryTimer_->stop();
    // Released after the current tick has returned: a timer is not destroyed
    // while it notifies its sinks.
    std::shared_ptr<Timer> finished(std::move(discoveryTimer_));
    ioContext().getIoService().post([finished] {});
}

void AppConsumer::onTimer(Timer& timer)
{
    if (!ioContext().isIoThread() || &timer != discoveryTimer_.get())
        return;
    nodes().sendDiscoInfo(allDevices);
    if (++discoveryTicks_ >= discoveryQueries)
        stopOnIo();
}

void AppConsumer::getSVs(const VexlinkAddress& address, const std::vector<std::uint16_t>& ids)
{
    ConsumerImpl::getSVs(address, ids.data(), static_cast<std::uint32_t>(ids.size()));
}

} // namespace vexlinklibrary
