#include "NodesFixture.h"

#include "message/MessageId.h"
#include "messages/SVValueMessages.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

using namespace vexlinklibrary;
using namespace vexlinktest;
using boost::asio::ip::tcp;

namespace {

ByteBuffer percentSet(std::uint16_t value)
{
    BaseValueGroups values;
    values.add(SVIDValue(1, value));
    ByteBuffer bytes;
    MultiSVSetPercent(VexlinkAddressImpl(0x77), VexlinkAddressImpl(0x0A), values).encode(bytes);
    return bytes;
}

class FramingTest : public NodesTest
{
protected:
    void SetUp() override
    {
        NodesTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be tested here.
        if (HasFatalFailure())
            return;
        onIo([&] {
            a = std::make_unique<Instance>(io, 0x0A, "127.0.0.2", false, 0x1111);
            a->nodes->start(a->addressText);
        });
        raw.open(tcp::v4());
        raw.bind(tcp::endpoint(boost::asio::ip::make_address_v4("127.0.0.9"), 0));
        raw.connect(tcp::endpoint(boost::asio::ip::make_address_v4("127.0.0.2"), vexlinkPort));
    }

    void write(const ByteBuffer& bytes) { boost::asio::write(raw, boost::asio::buffer(bytes.data(), bytes.size())); }

    // Takes the sink's mutex itself, so callers must not hold it. A message whose first id is not
    // 1 yields 0, a value no test here sends, so a wrong id shows up in the comparison.
    std::vector<std::uint16_t> values()
    {
        std::lock_guard<std::mutex> lock(a->sink.mutex);
        std::vector<std::uint16_t> out;
        for (const auto& m : a->sink.messages)
            out.push_back(MultiSVSetPercent(m).at(0).id == 1
                    ? dynamic_cast<const SVIDValue&>(MultiSVSetPercent(m).at(0)).value
                    : 0);
        return out;
    }

    // Blocks until a byte or an error arrives. A reset counts as closed because TCP may answer
    // with one when the peer closes with received bytes still unread; a byte of data gives false.
    bool closedByPeer()
    {
        std::uint8_t byte;
        boost::system::error_code error;
        boost::asio::read(raw, boost::asio::buffer(&byte, 1), error);
        return error == boost::asio::error::eof || error == boost::asio::error::connection_reset;
    }

    boost::asio::io_context context;
    tcp::socket raw { context };
};

} // namespace

TEST_F(FramingTest, SplitAndMergedMessagesArriveWholeAndInOrder)
{
    ByteBuffer two = percentSet(1);
    const ByteBuffer second = percentSet(2);
    two.append(second.data(), second.size());
    write(two);
    ASSERT_TRUE(eventually([this] { return a->sink.messages.size() == 2; }));

    // The message is 31 bytes, a 25-byte header and 6 of payload. The pieces are 3, 17 and 11
    // bytes long, so both cuts fall inside the header.
    const ByteBuffer third = percentSet(3);
    write(ByteBuffer(third.begin(), third.begin() + 3));
    write(ByteBuffer(third.begin() + 3, third.begin() + 20));
    write(ByteBuffer(third.begin() + 20, third.end()));
    ASSERT_TRUE(eventually([this] { return a->sink.messages.size() == 3; }));
    EXPECT_EQ(values(), (std::vector<std::uint16_t> { 1, 2, 3 }));
}

TEST_F(FramingTest, MalformedLengthsCloseTheConnection)
{
    struct Row
    {
        const char* name;
        ByteBuffer bytes;
    };
    ByteBuffer zeroLength = percentSet(1);
    zeroLength[2] = zeroLength[3] = zeroLength[4] = zeroLength[5] = 0;
    ByteBuffer belowHeader = percentSet(1);
    belowHeader[5] = 24;
    ByteBuffer huge = percentSet(1);
    // Bytes 2 to 5 hold the message length, high byte first: 01 10 00 1F is 17 MiB plus 31 bytes.
    huge[2] = 0x01;
    huge[3] = 0x10; // 17 MiB
    ByteBuffer shortHeader = percentSet(1);
    shortHeader[1] = 10;
    const Row rows[] = { { "length 0", zeroLength }, { "length 24", belowHeader }, { "17 MiB", huge },
        { "header length 10", shortHeader } };
    // The first row uses the fixture's connection; later rows connect again.
    bool first = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (!first) {
            raw = tcp::socket(context);
            raw.open(tcp::v4());
            raw.bind(tcp::endpoint(boost::asio::ip::make_address_v4("127.0.0.9"), 0));
            raw.connect(tcp::endpoint(boost::asio::ip::make_address_v4("127.0.0.2"), vexlinkPort));
        }
        first = false;
        // A valid first message makes a node own the connection.
        write(percentSet(9));
        write(row.bytes);
        EXPECT_TRUE(closedByPeer());
    }
    // The trace names the peer of the accepted connection.
    std::lock_guard<std::mutex> lock(traceMutex);
    EXPECT_EQ(std::count_if(traces.begin(), traces.end(),
                  [](const std::string& t) { return t.rfind("TCP connection to 127.0.0.9 closed: ", 0) == 0; }),
        4);
}

TEST_F(FramingTest, FewerBytesThanAHeaderWait)
{
    const ByteBuffer message = percentSet(5);
    write(ByteBuffer(message.begin(), message.begin() + 3));
    write(ByteBuffer(message.begin() + 3, message.end()));
    EXPECT_TRUE(eventually([this] { return a->sink.messages.size() == 1; }));
}
