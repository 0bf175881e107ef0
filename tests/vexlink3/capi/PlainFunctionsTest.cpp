/*
 * Checks the path formatter and the plain functions, with Program playing the host application
 * behind the callbacks. The callbacks are bare function pointers without a context, so Program
 * keeps its state in statics, and Callbacks() resets that state before a library is created. The
 * main fixture starts a library on loopback, and its tear-down deletes the library and checks that
 * the stop was logged last and that the value texts handed out were all freed. The remaining tests
 * create their own library to cover a missing device, a missing network and occupied ports.
 */
#include "capi/ItemPath.h"
#include "capi/Vexlink3Functions.h"
#include "entry/CVexlink3DLL.h"

#include "NetworkSandbox.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace Vexlink3;
using Lines = std::vector<std::string>;

namespace {

// Arguments run from the device inwards: Item(CApiAttribute, CApiParameter, 1, 7, 5, 2) is
// attribute 2 of parameter 5 on object 7 of device 1. An id that does not apply stays 0.
CApiItemRef Item(std::uint16_t kind, std::uint16_t ownerKind, std::uint16_t device, std::uint32_t object,
    std::uint16_t parameterId = 0, std::uint16_t attributeId = 0)
{
    CApiItemRef item;
    item.address.device = device;
    item.address.object = object;
    item.kind = kind;
    item.ownerKind = ownerKind;
    item.parameterId = parameterId;
    item.attributeId = attributeId;
    return item;
}

// A name replaces the parameter's number only; when it is empty or null the number is used, so
// parameter 5 gives "Gain" or "5". An attribute shows the parameter segment only if its owner is a
// parameter. Object numbers print as signed, which turns 0xFFFFFFFF into -1.
TEST(FormatItemPathTest, EveryKindHasItsPlace)
{
    struct Case
    {
        CApiItemRef item;
        const char* name;
        const char* path; // null: no path
    };
    const Case cases[] = {
        { Item(CApiObject, 0, 1, 7), "Gain", "/1/0/7/" },
        { Item(CApiParameter, 3, 1, 7, 5), "Gain", "/1/0/7/Gain/" },
        { Item(CApiParameter, 3, 1, 7, 5), "", "/1/0/7/5/" },
        { Item(CApiParameter, 3, 1, 7, 5), nullptr, "/1/0/7/5/" },
        { Item(CApiAttribute, CApiParameter, 1, 7, 5, 2), "Gain", "/1/0/7/Gain/2/" },
        { Item(CApiAttribute, CApiParameter, 1, 7, 5, 2), nullptr, "/1/0/7/5/2/" },
        { Item(CApiAttribute, CApiObject, 1, 7, 5, 2), "Gain", "/1/0/7/2/" },
        { Item(CApiAttribute, 9, 1, 7, 5, 2), nullptr, "/1/0/7/2/" },
        { Item(CApiObject, 0, 65535, 0xFFFFFFFFu), nullptr, "/65535/0/-1/" },
        { Item(4, 0, 1, 7), nullptr, nullptr },
    };
    for (const Case& c : cases) {
        char buffer[64];
        const bool formatted = FormatItemPath(c.item, c.name, buffer, sizeof buffer);
        EXPECT_EQ(formatted, c.path != nullptr) << (c.path ? c.path : "none");
        // A refused item must leave an empty string in the buffer, not the bytes that were there
        // before.
        EXPECT_STREQ(buffer, c.path ? c.path : "");
    }
    // A path that does not fit is no path: a cut one would name another element.
    char small[8];
    // "/1/0/7/Gain/" needs 12 characters and a terminator, 13 bytes against the 8 available.
    EXPECT_FALSE(FormatItemPath(Item(CApiParameter, 3, 1, 7, 5), "Gain", small, sizeof small));
    EXPECT_STREQ(small, "");
}

// The program behind the callbacks: keeps values by item reference, names
// parameter 5 "Gain", approves changes unless told not to, logs.
struct Program
{
    static std::map<std::string, std::string> values;
    static Lines log;
    static int handedOut;
    static int freed;
    static bool approve;

    // The raw leading bytes serve as the key. The length is passed explicitly because the bytes
    // may contain zeros, which would otherwise end the string early.
    static std::string Key(const CApiItemRef* item) { return std::string(reinterpret_cast<const char*>(item), 18); }
    static void SetItemValue(const CApiItemRef* item, const char* value) { values[Key(item)] = value; }
    static char* GetItemValue(const CApiItemRef* item)
    {
        const auto found = values.find(Key(item));
        if (found == values.end())
            return nullptr;
        // Counted only when a text really goes out, so a lookup that finds nothing needs no
        // matching FreeMemory call.
        ++handedOut;
        // The receiver gets its own copy and gives it back through FreeMemory, whose free()
        // matches this strdup().
        return strdup(found->second.c_str());
    }
    static void FreeMemory(void* memory)
    {
        ++freed;
        free(memory);
    }
    static std::uint8_t Approve(const CApiItemRef*, const char*, const char*) { return approve ? 1 : 0; }
    static void Log(const char* text) { log.push_back(text); }
    // The number comes in and the text goes out in the same struct. For numbers other than 5 the
    // text is left as it was, which is how parameter 6 ends up without a name below.
    static void ParameterName(CApiValue* value)
    {
        if (value->number == 5)
            std::strcpy(value->text, "Gain");
    }

    static CVexlink3DLLCallbacks Callbacks()
    {
        // Statics outlive a test, so values, log lines and counters of the previous one are
        // dropped here. Calling this while a library is still in use would wipe the values it
        // stored.
        values.clear();
        log.clear();
        handedOut = freed = 0;
        approve = true;
        CVexlink3DLLCallbacks callbacks;
        callbacks.SetItemValue = &SetItemValue;
        callbacks.GetItemValue = &GetItemValue;
        callbacks.FreeMemory = &FreeMemory;
        callbacks.ApproveItemChange = &Approve;
        callbacks.Log = &Log;
        callbacks.GetParameterName = &ParameterName;
        return callbacks;
    }
};
std::map<std::string, std::string> Program::values;
Lines Program::log;
int Program::handedOut = 0;
int Program::freed = 0;
bool Program::approve = true;

// Copies the text and releases the original, so a result can be compared in one expression without
// leaking. Null becomes "(null)", which keeps it apart from an empty text.
std::string Take(char* text)
{
    if (text == nullptr)
        return "(null)";
    std::string copy(text);
    Vexlink3FreeText(text);
    return copy;
}

// A device started through the plain functions on loopback.
class PlainFunctionsTest : public QuillonTest::NetworkTest
{
protected:
    void SetUp() override
    {
        QuillonTest::NetworkTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for before a library is started outside the sandbox.
        if (HasFatalFailure())
            return;
        const CVexlink3DLLCallbacks callbacks = Program::Callbacks();
        library = Vexlink3Create(&callbacks);
        Vexlink3AddNetwork(library, 0x7F000001u, 3804, 0xFF000000u);
        ASSERT_TRUE(Vexlink3Start(library));
    }
    void TearDown() override
    {
        // Deleted first, so that the stop line is written and the last texts are returned before
        // the log and the counters are compared.
        Vexlink3Delete(library);
        EXPECT_EQ(Program::log.back(), "Vexlink version 3 stopped.");
        EXPECT_EQ(Program::handedOut, Program::freed);
    }

    CVexlink3DLL* library = nullptr;
};

} // namespace

TEST_F(PlainFunctionsTest, ADeviceItsObjectsParametersAndAttributes)
{
    Vexlink3AddDevice(library, 5, "Amplifier", "Stage Left");
    const CApiItemRef object = Item(CApiObject, CApiObject, 5, 0);
    EXPECT_EQ(Take(Vexlink3GetPath(library, &object)), "/5/0/0/");
    EXPECT_EQ(Take(Vexlink3GetClassName(library, &object)), "Amplifier");
    EXPECT_EQ(Take(Vexlink3GetName(library, &object)), "Stage Left");
    // With a null name the device is not added: its object 0 has no path afterwards.
    Vexlink3AddDevice(library, 6, "Amplifier", nullptr);
    const CApiItemRef missing = Item(CApiObject, CApiObject, 6, 0);
    EXPECT_EQ(Take(Vexlink3GetPath(library, &missing)), "(null)");

    const CApiItemRef gain = Item(CApiParameter, CApiObject, 5, 0, 5);
    Vexlink3AddItem(library, &gain, "-3.0", 0, 1);
    EXPECT_EQ(Take(Vexlink3GetPath(library, &gain)), "/5/0/0/Gain/");
    EXPECT_EQ(Take(Vexlink3GetValueText(library, &gain, 0)), "-3.0");
    EXPECT_TRUE(Vexlink3SetValueText(library, &gain, "-6.0", 0, 1));
    EXPECT_EQ(Take(Vexlink3GetValueText(library, &gain, 0)), "-6.0");
    // The program keeps the value.
    EXPECT_EQ(Program::values[Program::Key(&gain)], "-6.0");
    // A parameter without a name from the program is not added.
    const CApiItemRef unnamed = Item(CApiParameter, CApiObject, 5, 0, 6);
    Vexlink3AddItem(library, &unnamed, "1", 0, 0);
    EXPECT_EQ(Take(Vexlink3GetPath(library, &unnamed)), "(null)");

    struct Case
    {
        CApiItemRef attribute;
        const char* name;
    };
    // The same attribute number means different things by owner: 0 is "DataType" on a parameter
    // and "ClassName" on an object. A number without a known name, such as 7, is answered as its
    // digits.
    const Case names[] = {
        { Item(CApiAttribute, CApiParameter, 5, 0, 5, 7), "7" },
        { Item(CApiAttribute, CApiParameter, 5, 0, 5, 0), "DataType" },
        { Item(CApiAttribute, CApiParameter, 5, 0, 5, 1), "Name" },
        { Item(CApiAttribute, CApiObject, 5, 0, 0, 0), "ClassName" },
    };
    for (const Case& c : names) {
        Vexlink3AddItem(library, &c.attribute, "x", 0, 0);
        EXPECT_EQ(Take(Vexlink3GetName(library, &c.attribute)), c.name);
    }

    // An object goes into its virtual device's folder.
    Vexlink3AddObjectPath(library, 5, 0, 7);
    const CApiItemRef seven = Item(CApiObject, CApiObject, 5, 7);
    EXPECT_EQ(Take(Vexlink3GetPath(library, &seven)), "/5/0/7/");
    const CApiItemRef eight = Item(CApiObject, CApiObject, 5, 8);
    // The general add function reaches the same place for object 8 as Vexlink3AddObjectPath did
    // for object 7.
    Vexlink3AddItem(library, &eight, "", 0, 1);
    EXPECT_EQ(Take(Vexlink3GetPath(library, &eight)), "/5/0/8/");
    // Null is accepted, so callers may free a missing result without a check.
    Vexlink3FreeText(nullptr);
}

TEST_F(PlainFunctionsTest, TheProgramSeesANewValueBeforeItApprovesIt)
{
    Vexlink3AddDevice(library, 1, "Amplifier", "Left");
    const CApiItemRef gain = Item(CApiParameter, CApiObject, 1, 0, 5);
    Vexlink3AddItem(library, &gain, "0.0", 0, 1);
    // Refusal is switched on after the parameter has been added, so it concerns the change that
    // follows.
    Program::approve = false;
    Vexlink3SetValueText(library, &gain, "4.0", 0, 1);
    // The program converts while it stores: it holds the text already.
    EXPECT_EQ(Program::values[Program::Key(&gain)], "4.0");
}

// Uses no sandbox fixture because no network is ever added to the library.
TEST(PlainFunctionsWithoutDeviceTest, ItemFunctionsFindNothing)
{
    const CVexlink3DLLCallbacks callbacks = Program::Callbacks();
    CVexlink3DLL* library = Vexlink3Create(&callbacks);
    const CApiItemRef object = Item(CApiObject, CApiObject, 1, 0);
    EXPECT_EQ(Take(Vexlink3GetPath(library, &object)), "(null)");
    EXPECT_FALSE(Vexlink3SetValueText(library, &object, "1", 0, 0));
    Vexlink3AddDevice(library, 1, "Amplifier", "Left");
    // Started without a network: true, and nothing is sent.
    EXPECT_TRUE(Vexlink3Start(library));
    EXPECT_EQ(Program::log, Lines { "Vexlink version 3 started." });
    Vexlink3Delete(library);
    EXPECT_EQ(Program::log.back(), "Vexlink version 3 stopped.");
    Vexlink3Delete(nullptr);
}

// Starts no library in SetUp, so that a test can occupy a port first.
class StartFailureTest : public QuillonTest::NetworkTest
{
};

TEST_F(StartFailureTest, ATakenPortIsLoggedAndNothingRuns)
{
    boost::asio::io_context io;
    // This constructor opens, binds and listens at once. The acceptor lives to the end of the
    // test, so the port stays taken during the start.
    boost::asio::ip::tcp::acceptor taken(
        io, boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::loopback(), 3804));
    const CVexlink3DLLCallbacks callbacks = Program::Callbacks();
    CVexlink3DLL* library = Vexlink3Create(&callbacks);
    Vexlink3AddNetwork(library, 0x7F000001u, 3804, 0xFF000000u);
    EXPECT_FALSE(Vexlink3Start(library));
    // Comparing the whole log also proves that no "started" line was written.
    EXPECT_EQ(Program::log, Lines { "VexlinkLibrary::Start() failed." });
    Vexlink3Delete(library);
    EXPECT_EQ(Program::log.back(), "Vexlink version 3 stopped.");
}

TEST_F(StartFailureTest, AConsoleThatCannotOpenIsLoggedAndTheStartGoesOn)
{
    boost::asio::io_context io;
    // Only the console's port is occupied here; 3804 stays free for the network itself.
    boost::asio::ip::tcp::acceptor taken(
        io, boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::loopback(), 2323));
    CVexlink3DLL::Options options;
    options.runtime.consolePort = 2323;
    // An empty wait makes pauses taken through this hook cost no time.
    options.runtime.wait = [](std::chrono::milliseconds) {};
    {
        // The inner scope destroys the library before the log is examined, which makes the stop
        // line the last one.
        CVexlink3DLL library(Program::Callbacks(), options);
        library.AddNetwork(0x7F000001u, 3804, 0xFF000000u);
        EXPECT_TRUE(library.Start(false, nullptr, nullptr, nullptr));
    }
    // Fatal, because the lines below index into the log.
    ASSERT_GE(Program::log.size(), 3u);
    EXPECT_EQ(Program::log[0], "Console server not opened.");
    EXPECT_EQ(Program::log[1], "Vexlink version 3 started.");
    EXPECT_EQ(Program::log.back(), "Vexlink version 3 stopped.");
}
