/*
 * Sends a discovery query to both broadcast addresses on each of the first four timer ticks after
 * start; the fifth tick sends nothing and stops the timer, so isRunning stays true until then.
 */
#include "nodes/StartupSequence.h"

#include "messages/DiscoveryMessages.h"
#include "nodes/DatagramSender.h"
#include "nodes/NodesOptions.h"

namespace vexlinklibrary {

StartupSequence::StartupSequence(boost::asio::io_service& ioService, UdpSocket& udpSocket,
    const VexlinkAddress& ownAddress, const NetworkInfoRecord& networkInfo, const BLOCK& serialNumber, double timeScale)
    : udpSocket_(udpSocket)
    , ownAddress_(ownAddress)
    , networkInfo_(networkInfo)
    , serialNumber_(serialNumber)
    , timer_(ioService, timeScale)
    , timeScale_(timeScale)
{
    timer_.addSink(this);
}

StartupSequence::~StartupSequence()
{
    timer_.removeSink(this);
}

void StartupSequence::start()
{
    if (running_)
        return;
    // Worked out once per run: a change to networkInfo_ while running reaches the query but not
    // this address.
    directedBroadcast_ = directedBroadcastOf(networkInfo_);
    running_ = true;
    timer_.start(periodMs);
}

void StartupSequence::stop()
{
    if (!running_)
        return;
    running_ = false;
    // Back to zero so that a later start sends all four bursts again.
    burstsSent_ = 0;
    timer_.stop();
}

void StartupSequence::onTimer(Timer&)
{
    if (burstsSent_ >= burstCount) {
        stop();
        return;
    }
    ++burstsSent_;
    const DiscoInfo query(ownAddress_, VexlinkAddressImpl(allDevices), serialNumber_, networkInfo_, 10000);
    ByteBuffer bytes;
    query.encode(bytes);
    udpSocket_.sendTo(bytes, 0xFFFFFFFF);
    pauseMs(100, timeScale_);
    udpSocket_.sendTo(bytes, directedBroadcast_);
}

} // namespace vexlinklibrary
