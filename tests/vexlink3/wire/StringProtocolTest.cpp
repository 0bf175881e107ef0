/*
 * Checks how received bytes are cut into lines and how many of them are reported as consumed. A
 * recording protocol collects the delivered lines, and a helper sends it one packet and returns
 * those lines with the consumed count. Streams and datagrams differ in how they treat NUL bytes
 * and an unfinished tail. Further tests offer a tail again with new bytes, switch line mode off,
 * and go past the longest permitted line.
 */
#include "wire/StringProtocol.h"
#include "wire/FramingError.h"

#include <gtest/gtest.h>

using namespace Vexlink3;

namespace {

// Acts as its own connection query, so a test can switch line mode through textBlockPending. While
// that flag is set, IsLineMode returns false and text is handed over without being split.
class RecordingProtocol : public StringProtocol, public IQueryConnection
{
public:
    RecordingProtocol() { SetConnectionQuery(this); }
    void HandleLine(ConnectionHandle, bool, const std::string& line) override { lines.push_back(line); }
    void HandleBinary(ConnectionHandle, std::string_view) override { }
    bool IsLineMode(ConnectionHandle) override { return !textBlockPending; }

    std::vector<std::string> lines;
    bool textBlockPending = false;
};

struct Framed
{
    std::vector<std::string> lines;
    std::int32_t consumed;
};

// Clears the lines first, so a result covers one packet. Each call uses a new connection handle,
// so a continued line must be completed from the bytes offered again. alreadyOffered tells how
// many leading bytes were in the packet before.
Framed Frame(RecordingProtocol& protocol, const std::string& bytes, bool stream, std::size_t alreadyOffered = 0)
{
    protocol.lines.clear();
    Packet packet;
    packet.connection = ConnectionHandle::Next();
    packet.isStream = stream;
    packet.bytes = bytes;
    packet.alreadyOffered = alreadyOffered;
    protocol.Receive(packet);
    return { protocol.lines, packet.consumed };
}

using Lines = std::vector<std::string>;

} // namespace

TEST(StringProtocol, FramingTable)
{
    using namespace std::string_literals;
    struct Case
    {
        const char* name;
        std::string bytes;
        bool stream;
        Lines lines;
        std::int32_t consumed;
    };
    // The s suffix keeps NUL bytes inside the literals. A stream leaves its unfinished tail
    // unconsumed: the first row takes 12 characters plus CR LF, so 14. In a datagram a closing NUL
    // also completes the last line: 14 + 7 + 1 = 22. A 0xE9 byte turns into a blank, which is then
    // trimmed at the ends but kept inside. Bytes that yield no line, such as blank lines, still
    // count as consumed.
    const Case cases[] = {
        { "CR LF and a partial tail", "Set^/Gain^-3\r\nGet^/Ga"s, true, { "Set^/Gain^-3" }, 14 },
        { "datagram ending in NUL", "Set^/Gain^-3\r\nGet^/Ga\0"s, false, { "Set^/Gain^-3", "Get^/Ga" }, 22 },
        { "datagram without NUL", "Set^/Gain^-3\r\nGet^/Ga"s, false, { "Set^/Gain^-3" }, 14 },
        { "blanks only", " \t\n\n  \r\n"s, true, {}, 8 },
        { "0xE9 inside and at the ends", "\xE9Set^/Name^Caf\xE9 bar\xE9\n"s, true, { "Set^/Name^Caf  bar" }, 21 },
        { "NUL mid-stream is dropped", "Get^/a\0b\nGet^/c\n"s, true, { "Get^/ab", "Get^/c" }, 16 },
        { "NUL-only stream tail", "Get^/a\n\0"s, true, { "Get^/a" }, 8 },
        { "datagram with a NUL inside", "Get^/a\nGet\0^/b\n"s, false, { "Get^/a" }, 7 },
        { "brace without JSON framing is text", "{not json}\n"s, true, { "{not json}" }, 11 },
        { "empty", ""s, true, {}, 0 },
    };
    for (const Case& c : cases) {
        RecordingProtocol protocol;
        const Framed framed = Frame(protocol, c.bytes, c.stream);
        EXPECT_EQ(framed.lines, c.lines) << c.name;
        EXPECT_EQ(framed.consumed, c.consumed) << c.name;
    }
}

TEST(StringProtocol, PartialLineIsCompletedByTheNextPacket)
{
    RecordingProtocol protocol;
    const std::string first = "Set^/Gain^-3\r\nGet^/Ga";
    const Framed one = Frame(protocol, first, true);
    ASSERT_EQ(one.consumed, 14);
    const std::string rest = first.substr(14);
    // Seven bytes without a line end stay with the sender, so nothing is consumed.
    EXPECT_EQ(Frame(protocol, rest, true).consumed, 0);
    // The socket offers the unconsumed rest again with the new bytes behind it.
    const Framed two = Frame(protocol, rest + "in\n", true, rest.size());
    EXPECT_EQ(two.lines, Lines { "Get^/Gain" });
    // The seven bytes offered again, "in" and the line feed make 10.
    EXPECT_EQ(two.consumed, 10);
}

TEST(StringProtocol, PendingTextBlockTakesRawTextEvenWithABrace)
{
    RecordingProtocol protocol;
    protocol.textBlockPending = true;
    const Framed framed = Frame(protocol, "{ \"a\": 1 }\nrest", true);
    // The line feed does not split the text. The whole packet, 10 + 1 + 4 = 15 bytes, arrives as
    // one piece with no tail held back.
    EXPECT_EQ(framed.lines, Lines { "{ \"a\": 1 }\nrest" });
    EXPECT_EQ(framed.consumed, 15);
}

TEST(StringProtocol, LineLimit)
{
    RecordingProtocol protocol;
    // Exactly at the limit the protocol still waits for the line end, which does not count towards
    // the length. One byte more throws, whether or not a line end follows and even if a complete
    // line came before it.
    const std::string underLimit(MaxLineLength, 'a');
    EXPECT_EQ(Frame(protocol, underLimit, true).consumed, 0);
    const Framed complete = Frame(protocol, underLimit + "\n", true);
    ASSERT_EQ(complete.lines.size(), 1u);
    EXPECT_EQ(complete.lines.front().size(), MaxLineLength);

    EXPECT_THROW(Frame(protocol, underLimit + "a", true), FramingError);
    EXPECT_THROW(Frame(protocol, "Get\n" + underLimit + "a\n", true), FramingError);
}
