#pragma once

#include "consumer/ConsumerImpl.h"
#include "transport/Timer.h"

#include <memory>

namespace vexlinklibrary {

// A consumer that can also look for devices itself: a discovery run sends a
// DiscoInfo query to every device six times, 2000 ms apart. The timer is only
// touched on the io thread (calls from elsewhere are posted).
class AppConsumer : public ConsumerImpl, public TimerEventSink
{
public:
    static constexpr std::uint32_t discoveryPeriodMs = 2000;
    static constexpr std::uint32_t discoveryQueries = 6;

    AppConsumer(
        ConsumerOwner* owner, Nodes* nodes, std::int32_t ownerValue, IoContext* ioContext, double timeScale = 1.0);
    ~AppConsumer() override;

    void startDiscovery();
    void stopDiscovery();

    void onTimer(Timer& timer) override;

    using ConsumerImpl::getSVs;
    using ConsumerImpl::setSVs;
    void getSVs(const VexlinkAddress& address, const std::vector<std::uint16_t>& ids);

private:
    void startOnIo();
    void stopOnIo();

    double timeScale_;
    std::unique_ptr<Timer> discoveryTimer_;
    std::uint32_t discoveryTicks_ = 0;
};

} // namespace vexlinklibrary
