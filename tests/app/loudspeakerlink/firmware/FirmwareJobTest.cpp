/*
 * Drives a single firmware update job by hand and checks what it sends, how it reacts to events on
 * its connection and what it reports. Make builds the job over an image in memory, Start opens the
 * connection on the recording library, and Connected and Answer then emit the events the job
 * listens for. Sent bytes collect in the library and reports in the sink, where the tests read
 * them. Start has to come before Connected and Answer, because both use the handle that Connect
 * stored. The last test covers building a firmware node from a Disco.
 */
#include "core/ProtocolLibrary.h"

#include "loudspeakerlink/firmware/FirmwareNode.h"
#include "loudspeakerlink/firmware/VYDEFirmwareUpdate.h"

#include "RecordingFirmwareSink.h"

#include "signals/Timer.h"
#include "vexlink3/support/ManualTimerSource.h"
#include "vexlink3/support/RecordingLibrary.h"
#include "wire/Conversions.h"
#include "wire/Messages.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using QuillonAppTest::RecordingFirmwareSink;
using Vexlink3::ConnectionHandle;

// Remembers the connection the job opens.
class ConnectingLibrary : public Vexlink3Test::RecordingLibrary
{
public:
    ConnectionHandle Connect(const std::string& address, std::uint16_t port) override
    {
        connectedTo = address + ":" + std::to_string(port);
        // The handle is kept because results and packets must carry it for the job to take them as
        // its own.
        connection = RecordingLibrary::Connect(address, port);
        return connection;
    }
    std::string connectedTo;
    ConnectionHandle connection;
};

// One job on a recording runtime, driven by hand: the test plays the
// connection's results and the loudspeaker's answers.
class FirmwareJobTest : public ::testing::Test
{
protected:
    static constexpr std::uint32_t Device = 7;
    const std::string ip = "10.1.2.3";

    // Builds a job that has not started yet. Byte i is i * 7 cut to eight bits, so byte 37 is 259
    // - 256 = 3, and the pattern starts again every 256 bytes.
    void Make(std::size_t size)
    {
        image = std::string(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            image[i] = static_cast<char>(i * 7);
        auto stream = std::make_unique<std::istringstream>(image);
        // Measured before the stream is moved into the job, since the pointer is empty afterwards.
        const std::uint32_t measured = Vexlink3::VYDEFirmwareUpdate::MeasureImage(*stream);
        job = std::make_unique<Vexlink3::VYDEFirmwareUpdate>(
            &library, ip, 1216, Device, std::move(stream), measured, &sink, &timer);
    }

    // Emits a connection result for the job's own handle. With connected false it plays the end of
    // the connection; from replaces the remote address, and an empty one means the job's own.
    void Connected(bool connected = true, const std::string& from = "")
    {
        Vexlink3::ConnectionResult result;
        result.connection = library.connection;
        result.remote = Vexlink3::NetworkInfo(Vexlink3::ParseIPv4(from.empty() ? ip : from), 1216);
        result.connected = connected;
        library.GetConnectionSignal().Emit(result);
    }

    // Plays received bytes and returns how many of them the job consumed, which it writes into the
    // packet while the signal is emitted.
    std::int32_t Answer(const std::string& bytes)
    {
        Vexlink3::Packet packet;
        packet.connection = library.connection;
        packet.bytes = bytes;
        library.GetPacketSignal().Emit(packet);
        return packet.consumed;
    }

    // Lengths of what was sent since the last call; taking the list also empties it.
    std::vector<std::size_t> SentLengths()
    {
        std::vector<std::size_t> lengths;
        for (const auto& sent : library.TakeSent())
            lengths.push_back(sent.bytes.size());
        return lengths;
    }

    ConnectingLibrary library;
    std::shared_ptr<Vexlink3Test::ManualTime> time = std::make_shared<Vexlink3Test::ManualTime>(library.GetIoService());
    Vexlink3::Timer timer { std::make_unique<Vexlink3Test::ManualTimerSource>(time) };
    RecordingFirmwareSink sink;
    std::string image;
    // Declared last so that it is destroyed first, while the library, timer and sink it points to
    // still exist.
    std::unique_ptr<Vexlink3::VYDEFirmwareUpdate> job;
};

TEST_F(FirmwareJobTest, SendsTheSizeAndFirstBlockTogetherThenOneBlockPerOK)
{
    Make(600);
    job->Start();
    // A repeated Start must not double the traffic: the checks below still find one size and one
    // block.
    job->Start();
    EXPECT_EQ(library.connectedTo, "10.1.2.3:1216");
    Connected();
    const auto sent = library.TakeSent();
    ASSERT_EQ(sent.size(), 2u);
    // 600 is 0x0258, sent as four bytes with the lowest first. The explicit length keeps the zero
    // bytes in the string.
    EXPECT_EQ(sent[0].bytes, std::string("\x58\x02\x00\x00", 4));
    EXPECT_EQ(sent[1].bytes, image.substr(0, 256));

    EXPECT_EQ(Answer("OK"), 2);
    EXPECT_EQ(Answer("OK"), 2);
    // 600 bytes make blocks of 256, 256 and 88. The first left with the size, so two remain.
    EXPECT_EQ(SentLengths(), (std::vector<std::size_t> { 256, 88 }));
    // The last 88 bytes are not acknowledged yet, so the job must keep the connection open until
    // the third OK.
    EXPECT_TRUE(library.Disconnected().empty());
    EXPECT_EQ(Answer("OK"), 2);
    EXPECT_EQ(library.Disconnected(), std::vector<ConnectionHandle> { library.connection });
    Connected(false);

    const auto reports = sink.Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_FALSE(reports[0].completed);
    EXPECT_EQ(reports[0].value, 1.0);
    EXPECT_TRUE(reports[1].completed);
    EXPECT_EQ(reports[1].value, 1.0);
}

TEST_F(FirmwareJobTest, AnswersOtherThanOKOrAnEarlyEndFailTheJob)
{
    // lastConsumed is what the job took of the last answer; closesItself tells whether the job
    // disconnects before the connection is reported as ended.
    struct Case
    {
        const char* name;
        std::vector<std::string> answers;
        std::int32_t lastConsumed;
        bool closesItself;
    };
    const Case cases[] = {
        { "a lone byte waits for its partner", { "O" }, 0, false },
        { "a wrong answer closes", { "OK", "NO" }, 2, true },
        { "the connection ends early", { "OK" }, 2, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Library and sink are shared by all cases, so blocks left from the previous case are
        // dropped and completions are counted from a starting value.
        library.TakeSent();
        const std::size_t before = sink.Completions().size();
        Make(600);
        job->Start();
        Connected();
        library.TakeSent();
        std::int32_t consumed = -1;
        for (const std::string& answer : c.answers)
            consumed = Answer(answer);
        EXPECT_EQ(consumed, c.lastConsumed);
        EXPECT_EQ(
            !library.Disconnected().empty() && library.Disconnected().back() == library.connection, c.closesItself);
        // Even after a wrong answer the failure is reported only once the connection has ended.
        EXPECT_EQ(sink.Completions().size(), before);
        Connected(false);
        ASSERT_EQ(sink.Completions().size(), before + 1);
        EXPECT_EQ(sink.Completions().back().value, 0.0);
    }
}

TEST_F(FirmwareJobTest, TicksReportTheAcknowledgedFraction)
{
    Make(1024);
    // A tick before Start reports too, with fraction 0.
    job->OnTimer(timer);
    job->Start();
    Connected();
    Answer("OK");
    Answer("OK");
    job->OnTimer(timer);
    const auto reports = sink.Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].value, 0.0);
    // Two acknowledged blocks are 512 of 1024 bytes.
    EXPECT_EQ(reports[1].value, 0.5);
}

TEST_F(FirmwareJobTest, ResultsOfOtherConnectionsOrAddressesAreIgnored)
{
    Make(600);
    job->Start();
    // The right handle with a wrong address, then the right address with a foreign handle: neither
    // may make the job send or report anything.
    Connected(true, "10.1.2.4");
    Vexlink3::ConnectionResult other;
    other.connection = ConnectionHandle::Next();
    other.remote = Vexlink3::NetworkInfo(Vexlink3::ParseIPv4(ip), 1216);
    other.connected = false;
    library.GetConnectionSignal().Emit(other);
    EXPECT_TRUE(library.TakeSent().empty());
    EXPECT_TRUE(sink.Reports().empty());
}

TEST_F(FirmwareJobTest, AnEmptyOrUnmeasurableImageMeasuresZero)
{
    std::istringstream empty;
    EXPECT_EQ(Vexlink3::VYDEFirmwareUpdate::MeasureImage(empty), 0u);
    std::istringstream broken("abc");
    // The stream holds three bytes, but its bad state makes the measure 0, the same result as for
    // an empty image.
    broken.setstate(std::ios_base::badbit);
    EXPECT_EQ(Vexlink3::VYDEFirmwareUpdate::MeasureImage(broken), 0u);
    std::istringstream three("abc");
    EXPECT_EQ(Vexlink3::VYDEFirmwareUpdate::MeasureImage(three), 3u);
}

TEST(FirmwareNodeTest, OnlyNodesWithAClassnameAreLoudspeakers)
{
    Vexlink3::Disco disco;
    disco.SetValue("Name", "Stage left");
    // A name alone is not enough; the same Disco gives a node once Classname is set.
    EXPECT_FALSE(Vexlink3::FirmwareNodeOf(3, disco));
    disco.SetValue("Classname", "VKTKWD312");
    disco.SetValue("IP", "10.0.0.7");
    disco.SetValue("FirmwareVersion", "1.0.2");
    const auto node = Vexlink3::FirmwareNodeOf(3, disco);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->deviceNumber, 3u);
    EXPECT_EQ(node->classname, "VKTKWD312");
    EXPECT_EQ(node->name, "Stage left");
    EXPECT_EQ(node->ip, "10.0.0.7");
    EXPECT_EQ(node->firmwareVersion, "1.0.2");
    // The Disco values do not fill in the connected address, even though an IP is given.
    EXPECT_FALSE(node->connectedAddress);
}

} // namespace
