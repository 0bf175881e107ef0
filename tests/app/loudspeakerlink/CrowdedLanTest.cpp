// The application object on a test LAN where one host answers discovery for
// hundreds of nodes from its alias addresses and another claims a real
// loudspeaker's address: the simulated loudspeakers beside them still connect.
#include "AnsweringHost.h"
#include "DescribedSpeakerOnLan.h"
#include "OwnApplication.h"
#include "RecordingDirectory.h"
#include "loudspeakerlink/DeviceFactory.h"
#include "loudspeakerlink/WaypostInformation.h"

#include "vexlink3/support/LanTest.h"

#include "wire/Conversions.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

using QuillonAppTest::AnsweringHost;
using QuillonAppTest::RecordingDirectory;

// Milliseconds for one wait. It is only an upper limit, since qWaitFor() returns as soon as its
// condition holds.
const int crowdPatience = 60000;

// The prefix has to be eight hexadecimal digits for the result to be a 36-character guid, which
// fits the buffer with its terminator. For example, "d3e00000" and 4 give
// "d3e00000-0000-4000-8000-000000000004".
std::string numberedGuid(const char* prefix, int n)
{
    char text[40];
    std::snprintf(text, sizeof text, "%s-0000-4000-8000-%012d", prefix, n);
    return text;
}

// Prepares the hosts, the application and its directory, but starts no loudspeaker and no
// networking: each test decides in which order those appear on the LAN.
class CrowdedLanTest : public Vexlink3Test::LanTest
{
protected:
    struct Speaker
    {
        const char* product;
        std::string guid;
        // Not owned: the test LAN keeps the host, and it has to stay at the same address while
        // further hosts are added.
        const QuillonTest::TestLan::Host* host;
    };

    void SetUpOnLan() override
    {
        // The guids are numbered from the list's size before each insertion, giving 1, 2 and 3;
        // the late loudspeaker takes 4.
        for (const char* product : { "KWD312", "KWD315", "KWD318SBW" })
            speakers.push_back(
                { product, numberedGuid("d3e00000", static_cast<int>(speakers.size()) + 1), &lan->addHost() });
        crowdHost = &lan->addHost();
        impostorHost = &lan->addHost();
        lateSpeaker = { "KWD312", numberedGuid("d3e00000", 4), &lan->addHost() };

        application = std::make_unique<QuillonAppTest::OwnApplication>("qlan0");
        information = std::make_unique<Vorp::WaypostInformation>(&factory);
        information->loadDeviceDescriptions();
        directory = std::make_unique<RecordingDirectory>(information.get());
        (*application)->setSpeakerDirectory(directory.get());
        // The simulated loudspeakers are started with these same options, so they have to be set
        // before start() is called.
        options.runtime = TestRuntimeOptions();
        (*application)->setLibraryOptions(options);
    }
    // The order matters: the loudspeakers stop first, then the application lets go of the
    // directory, which it knows only by raw pointer, and is destroyed before it. The check covers
    // a setup that ended before the application was made.
    void TearDown() override
    {
        for (const auto& speaker : running)
            speaker->Stop();
        if (application)
            (*application)->setSpeakerDirectory(nullptr);
        application.reset();
        directory.reset();
    }

    void start(const Speaker& speaker)
    {
        running.push_back(QuillonAppTest::startDescribedSpeaker(
            *information, *speaker.host, speaker.product, speaker.guid.c_str(), options));
    }
    bool found(const std::string& guid) const
    {
        // Compares parsed ids, so the spelling of the guid text does not matter.
        return directory->found.count(QUuid(QString::fromStdString(guid))) != 0;
    }
    bool allFound(const std::vector<Speaker>& wanted) const
    {
        return std::all_of(
            wanted.begin(), wanted.end(), [this](const Speaker& speaker) { return found(speaker.guid); });
    }
    // What the directory was told of the node: "addFound <model> <key> <name> <ip> ...".
    std::vector<std::string> callsOf(const std::string& guid) const
    {
        std::vector<std::string> calls;
        // The surrounding spaces make the guid match only as a whole word. Calls of every kind are
        // collected, so a single entry also means that nothing else was reported about the node.
        for (const std::string& call : directory->calls)
            if (call.find(" " + guid + " ") != std::string::npos)
                calls.push_back(call);
        return calls;
    }

    std::vector<Speaker> speakers;
    Speaker lateSpeaker;
    const QuillonTest::TestLan::Host* crowdHost = nullptr;
    const QuillonTest::TestLan::Host* impostorHost = nullptr;
    Vexlink3::CVexlink3DLL::Options options;
    std::unique_ptr<QuillonAppTest::OwnApplication> application;
    // Declared before information, which keeps a pointer to it and is therefore destroyed first.
    Vorp::DeviceFactory factory;
    std::unique_ptr<Vorp::WaypostInformation> information;
    std::unique_ptr<RecordingDirectory> directory;
    std::vector<std::unique_ptr<SimSpeaker::SimulatedLoudspeaker>> running;
};

// One host with 80 alias addresses announcing 300 ids once took all 256
// places, and four answers claiming a KWD315's address made it appear four
// times while its own answer was refused.
TEST_F(CrowdedLanTest, AliasCrowdAndImpostorTakeNoPlaceOfTheLoudspeakers)
{
    std::vector<std::string> aliases;
    for (int n = 100; n < 180; ++n)
        aliases.push_back("10.77.0." + std::to_string(n));
    crowdHost->addAddresses(aliases);
    std::vector<AnsweringHost::Answer> crowdAnswers;
    std::set<std::string> crowd;
    for (int n = 0; n < 300; ++n) {
        // Deals the ids out in turn: n = 0, 80, 160 and 240 all use 10.77.0.100. As 300 is 3 * 80
        // + 60, the first 60 aliases announce four ids and the last 20 announce three.
        const std::string& alias = aliases[static_cast<std::size_t>(n) % aliases.size()];
        crowd.insert(numberedGuid("c0ffee00", n));
        crowdAnswers.push_back(
            { alias, QuillonAppTest::discoAnswerLine(numberedGuid("c0ffee00", n), "VKTKWD312", alias) });
    }
    // A copy, because appending the late loudspeaker below may move the vector's elements while
    // this is still needed.
    const Speaker kwd315 = speakers[1];
    std::vector<AnsweringHost::Answer> impostorAnswers;
    // These answers leave from the impostor's own address but claim the KWD315's, so the sender
    // and the claimed address disagree.
    for (int n = 0; n < 4; ++n)
        impostorAnswers.push_back({ impostorHost->address(),
            QuillonAppTest::discoAnswerLine(numberedGuid("badc0de0", n), "VKTKWD315", kwd315.host->address()) });

    // Both answer before the loudspeakers and the application start, so the crowd competes from
    // the first discovery request on.
    const AnsweringHost crowdAnswering(*crowdHost, crowdAnswers);
    const AnsweringHost impostorAnswering(*impostorHost, impostorAnswers);
    for (const Speaker& speaker : speakers)
        start(speaker);
    (*application)->StartNetworking(0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return allFound(speakers); }, crowdPatience))
        << directory->found.size() << " nodes found, the crowd answered " << crowdAnswering.requestsAnswered()
        << " requests";
    // Starts only after the others were found, with the crowd still answering, to show that a
    // place is left for a newcomer.
    start(lateSpeaker);
    ASSERT_TRUE(QTest::qWaitFor([&] { return found(lateSpeaker.guid); }, crowdPatience)) << "the late loudspeaker";
    EXPECT_GT(crowdAnswering.requestsAnswered(), 0u);
    EXPECT_GT(impostorAnswering.requestsAnswered(), 0u);

    // Each loudspeaker once, under its own address and name.
    speakers.push_back(lateSpeaker);
    for (const Speaker& speaker : speakers) {
        const std::vector<std::string> calls = callsOf(speaker.guid);
        ASSERT_EQ(calls.size(), 1u) << speaker.guid;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(calls[0].rfind("addFound " + std::string(speaker.product) + " " + speaker.guid + " ", 0), 0u)
            << calls[0];
        EXPECT_NE(calls[0].find(" " + speaker.host->address() + " "), std::string::npos) << calls[0];
    }
    // The only KWD315 found, so not numbered (the crowd's are KWD312s).
    EXPECT_EQ(
        callsOf(kwd315.guid)[0].rfind("addFound KWD315 " + kwd315.guid + " KWD315 " + kwd315.host->address() + " ", 0),
        0u)
        << callsOf(kwd315.guid)[0];

    // The impostor's claims are refused; the crowd holds one host's share.
    for (int n = 0; n < 4; ++n)
        EXPECT_FALSE(found(numberedGuid("badc0de0", n)));
    // QUuid writes lower-case digits, and without braces the text has the same form as
    // numberedGuid() gives, so the keys can be looked up in the set.
    const std::size_t crowdFound
        = static_cast<std::size_t>(std::count_if(directory->found.begin(), directory->found.end(),
            [&](const QUuid& key) { return crowd.count(key.toString(QUuid::WithoutBraces).toStdString()) != 0; }));
    // An upper bound, as fewer may have been taken by now. It holds for all 80 aliases together,
    // although a single alias already announces three or four ids.
    EXPECT_LE(crowdFound, 4u);
    std::set<std::uint32_t> aliasAddresses;
    for (const std::string& alias : aliases)
        aliasAddresses.insert(Vexlink3::ParseIPv4(alias));
    std::size_t crowdConnected = 0;
    // Counts connections separately from what the directory was told. A node without a connected
    // address adds nothing, and addresses are compared as numbers.
    for (const Vexlink3::FirmwareNode& node : (*application)->GetFirmwareNodes())
        crowdConnected += node.connectedAddress && aliasAddresses.count(*node.connectedAddress) != 0 ? 1 : 0;
    EXPECT_LE(crowdConnected, 4u);
}

} // namespace
