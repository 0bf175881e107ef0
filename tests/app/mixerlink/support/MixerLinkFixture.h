#pragma once

#include "FakeMixerClock.h"
#include "LinkRecorder.h"
#include "NetworkSandbox.h"
#include "SimulatedMixer.h"

#include "mixer/ChModel.h"
#include "mixerlink/MixerConnect.h"

#include <memory>

namespace MixerLinkTest {

// A link with its real threads, the simulated mixer on a port the kernel
// chose on loopback, and a clock the test moves.
class MixerLinkFixture : public QuillonTest::NetworkTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    Vorp::MixerConnect& startLink();
    // Connects to the simulated mixer and completes the handshake.
    void connectAndHandshake(const QString& modelWord = QStringLiteral("wm16"));
    // Waits for the named timer and moves the clock by its interval.
    void fire(const QString& timer);
    // What the mixer received since the last call, through that link: a pan
    // line of the marker channel closes it, and its echo, applied after every
    // echo before it, settles the models.
    QList<QByteArray> sentThrough(Vorp::MixerConnect& through, Vorp::ChModel* marker);

    std::shared_ptr<FakeMixerClock> clock = std::make_shared<FakeMixerClock>();
    SimMixer::SimulatedMixer mixer;
    Vorp::MixerLinkSettings settings;
    LinkRecorder recorder;
    std::unique_ptr<Vorp::MixerConnect> link;
    int markers = 0;
};

} // namespace MixerLinkTest
