// A hostile node against the client side (the entry object on loopback, its
// io thread, tick and discovery thread live): each input begins with a node that
// answers discovery and is connected to and polled; the input's records are
// then written on that connection (replies, publications: selector even) or
// sent to the client as datagrams (discovery answers: selector odd). Then the
// node hangs up, and the client must close that connection too.
#include "entry/CVexlink3DLL.h"

#include "FakeApplication.h"
#include "FuzzRecords.h"
#include "FuzzSockets.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Vexlink3;
using QuillonTest::FuzzSocket;

namespace {

constexpr std::uint16_t Port = 3804;
const char* const Client = "127.0.0.1";
const char* const Node = "127.0.0.2";

// The client as the application runs it (entry object, discovery thread),
// never stopped.
struct ClientSide
{
    ClientSide()
    {
        CVexlink3DLL::Options options;
        options.runtime.consolePort = 0;
        library = std::make_unique<CVexlink3DLL>(
            nullptr, std::vector<ICommandInterface*>(), &app, nullptr, &app, &app, options);
        library->AddNetwork(0x7F000001u, Port, 0xFF000000u);
        if (!library->Start(true, &app, &app, &app)) {
            std::fprintf(stderr, "the client did not start\n");
            std::abort();
        }
    }

    struct Sandbox
    {
        Sandbox() { QuillonTest::EnterFuzzSandbox(); }
    } sandbox; // first: every socket opens inside
    Vexlink3Test::FakeApplication app;
    std::unique_ptr<CVexlink3DLL> library;
    unsigned inputs = 0;
    FuzzSocket listener = FuzzSocket::Listen(Node, Port);
    FuzzSocket udp = FuzzSocket::Udp(Node, Port);
};

// A node of a GUID of its own each time: what an input left behind under
// an earlier one does not keep the next from being connected to.
std::string NodeGuid(unsigned number)
{
    char text[40];
    std::snprintf(text, sizeof text, "00000000-0000-0000-0000-%012x", number);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static ClientSide client;
    const std::string guidText = NodeGuid(++client.inputs);
    client.udp.SendTo("@Disco^Guid^" + guidText
            + "^Classname^VKTKWD-FUZZ^Name^fuzz^Node^7^IP^127.0.0.2^Port^3804^SubnetMask^255.0.0.0^Gateway^^Dhcp^"
              "Static\n",
        Client, Port);
    // A client busy with what earlier answers made it do may not come.
    FuzzSocket node = client.listener.Accept(2000);
    ConnectionGuid guid;
    ConnectionGuid::Parse(guidText, guid);
    const std::string gain = "/Node/Output Gain/Channel_1_Gain";
    client.library->GetClientRunner()->StartPolling(guid, &gain);
    client.library->GetClientRunner()->StartPolling(guid, nullptr);

    QuillonTest::FuzzRecords records(data, size);
    std::uint8_t selector = 0;
    std::string bytes;
    while (records.Next(selector, bytes)) {
        if (selector % 2 == 0)
            node.Write(bytes);
        else
            client.udp.SendTo(bytes, Client, Port);
        node.Drain();
    }
    client.udp.Drain();
    // Connections an answer sent the client to are refused.
    for (FuzzSocket extra = client.listener.Accept(0); extra.IsOpen(); extra = client.listener.Accept(0)) { }
    if (!node.FinishAndWaitForClose(30000)) {
        std::fprintf(stderr, "the client kept a connection its node closed open for 30 s\n");
        std::abort();
    }
    return 0;
}
