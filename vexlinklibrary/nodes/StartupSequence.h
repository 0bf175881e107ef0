#pragma once

#include "codec/DataTypes.h"
#include "message/NetworkInfoRecord.h"
#include "message/VexlinkAddress.h"
#include "transport/Timer.h"
#include "transport/UdpSocket.h"

namespace vexlinklibrary {

// Looks for peers right after start: four bursts, 2000 ms apart, of a
// DiscoInfo query to the limited and then the directed broadcast address.
class StartupSequence : public TimerEventSink
{
public:
    static constexpr int burstCount = 4;
    static constexpr std::uint32_t periodMs = 2000;

    StartupSequence(boost::asio::io_service& ioService, UdpSocket& udpSocket, const VexlinkAddress& ownAddress,
        const NetworkInfoRecord& networkInfo, const BLOCK& serialNumber, double timeScale = 1.0);
    StartupSequence(const StartupSequence&) = delete;
    StartupSequence& operator=(const StartupSequence&) = delete;
    ~StartupSequence();

    void start();
    void stop();
    bool isRunning() const { return running_; }

    void onTimer(Timer& timer) override;

private:
    UdpSocket& udpSocket_;
    const VexlinkAddress& ownAddress_;
    const NetworkInfoRecord& networkInfo_;
    const BLOCK& serialNumber_;
    std::uint32_t directedBroadcast_ = 0xFFFFFFFF;
    Timer timer_;
    double timeScale_;
    bool running_ = false;
    int burstsSent_ = 0;
};

} // namespace vexlinklibrary
