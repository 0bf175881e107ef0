// Writes the seed corpus of the session fuzz entry point (run by
// scripts/fuzz-seeds): the conversations the node and consumer tests hold,
// in the entry point's record form.
#include "messages/DiscoveryMessages.h"
#include "messages/SVValueMessages.h"
#include "messages/SessionMessages.h"

#include "FuzzRecords.h"

#include <boost/asio/ip/address_v4.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace vexlinklibrary;
using QuillonTest::FuzzRecord;

namespace {

// Route tag given to FuzzRecord with each payload. Request goes with the raw bytes of request(),
// the other three with encoded messages.
enum Way : std::uint8_t
{
    Datagram = 0,
    Incoming = 1,
    Outgoing = 2,
    Request = 3,
};

// These device numbers reappear as literals: 0x0A as discoInfo's default destination, 0x33 in the
// address bytes of request(). Change them together.
const VexlinkAddressImpl host(0x0A);
const VexlinkAddressImpl peer(0x33);

// Takes a non-const reference because it writes the length into the message before encoding.
// Callers must finish every change to the message first.
std::string bytes(VexlinkMessage& message)
{
    message.updateMessageLength();
    const ByteBuffer encoded = message.encoded();
    return std::string(encoded.begin(), encoded.end());
}

std::string discoInfo(std::uint16_t keepAlive, bool information, std::uint16_t to = 0x0A)
{
    const NetworkInfoRecord info(false, boost::asio::ip::make_address_v4("127.0.0.9").to_uint(), 0xFF000000, 0);
    DiscoInfo message(peer, VexlinkAddressImpl(to), BLOCK(), info, keepAlive);
    message.setInformation(information);
    return bytes(message);
}

// The session number defaults to 0x2222, a different one from the 0x1111 that percentSet sets.
std::string hello(bool information, std::uint16_t session = 0x2222)
{
    Hello message(peer, host, session, 0x012F);
    message.setInformation(information);
    return bytes(message);
}

std::string percentSet(std::uint16_t value, bool inSession)
{
    BaseValueGroups values;
    values.add(SVIDValue(1, value));
    MultiSVSetPercent message(peer, host, values);
    // The two bits of 0x0120 are OR-ed in, so flags set by the constructor stay. The length is
    // worked out afterwards, in bytes().
    if (inSession) {
        message.setFlags(static_cast<std::uint16_t>(message.flags() | 0x0120));
        message.setSessionNumber(0x1111);
    }
    return bytes(message);
}

std::string goodbye()
{
    Goodbye message(peer, host, peer.device());
    return bytes(message);
}

// The explicit length 7 is needed because the address starts with a zero byte: without it the
// string would end there, empty. Arguments therefore begin at offset 8.
std::string request(std::uint8_t operation, const std::string& arguments)
{
    // Operation, then the address: device 0x0033, virtual device 0, object 0.
    return std::string(1, static_cast<char>(operation)) + std::string("\x00\x33\x00\x00\x00\x00\x00", 7) + arguments;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // Records are joined in the order the conversation runs. Argument strings with zero bytes
    // carry their exact length, to be recounted after an edit: the longest has 3 bytes, 11 of
    // text, 1 length byte, 13 of text and a final zero, 29 in all. Literals are split after a hex
    // escape where the text goes on with a hex digit, since "\x03abc" would read as a single
    // escape.
    const std::vector<std::pair<std::string, std::string>> seeds = {
        { "discovered-session",
            FuzzRecord(Datagram, discoInfo(10000, true)) + FuzzRecord(Outgoing, hello(false))
                + FuzzRecord(Outgoing, discoInfo(10000, true)) + FuzzRecord(Outgoing, percentSet(7, true))
                + FuzzRecord(Outgoing, goodbye()) },
        { "keep-alive-zero", FuzzRecord(Datagram, discoInfo(0, true)) + FuzzRecord(Datagram, discoInfo(600, true)) },
        { "incoming-connection",
            FuzzRecord(Incoming, percentSet(9, false)) + FuzzRecord(Incoming, hello(true))
                + FuzzRecord(Datagram, discoInfo(10000, false)) + FuzzRecord(Incoming, percentSet(3, true)) },
        { "datagrams",
            FuzzRecord(Datagram, discoInfo(10000, false, 0xFFFF)) + FuzzRecord(Datagram, percentSet(1, false))
                + FuzzRecord(Datagram, hello(false)) + FuzzRecord(Datagram, goodbye()) },
        { "requests",
            FuzzRecord(Datagram, discoInfo(10000, true)) + FuzzRecord(Outgoing, hello(true))
                + FuzzRecord(Request, request(0, std::string("\x00\x01", 2)))
                + FuzzRecord(Request, request(3, std::string("\x00\x02\x09\x05hello", 9)))
                + FuzzRecord(Request,
                    request(8,
                        std::string("\x00\x34\x0b"
                                    "10.0.0.2/24"
                                    "\x0d"
                                    "255.255.255.0\x00",
                            29)))
                + FuzzRecord(Request,
                    request(9,
                        std::string("\x00\x01\x09\x03"
                                    "abc",
                            7)))
                + FuzzRecord(Request, request(13, std::string("\x00\x05\x20\x04", 4))) },
    };
    for (const auto& seed : seeds) {
        // Binary mode keeps bytes equal to a newline unchanged on every platform, and writing a
        // std::string includes its zero bytes. The folder must exist already, as ofstream creates
        // only the file.
        std::ofstream file(std::string(argv[1]) + "/" + seed.first, std::ios::binary);
        file << seed.second;
    }
    return 0;
}
