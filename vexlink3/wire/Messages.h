/*
 * Declares the concrete message classes, which differ mainly in three things: their wire name,
 * their field list and the base class that stores and orders their values. A macro generates the
 * regular ones; ExecuteAlias is written by hand because its name depends on the instance.
 * MessageCatalogue lists them with creators, so code can make a message from a table entry without
 * naming its class. Creators and Clone return new objects through plain pointers, and the caller
 * must delete them.
 */
#pragma once

#include "wire/FixedOrderMessage.h"
#include "wire/InOrderMessage.h"
#include "wire/VarArgsMessage.h"

#include <vector>

namespace Vexlink3 {

// The protocol's vocabulary: every message class with its wire name and its
// field list in wire order (Messages.cpp holds the lists).
#define VEXLINK3_MESSAGE(Class, Base, Wire)                                                                            \
    class Class : public Base                                                                                          \
    {                                                                                                                  \
    public:                                                                                                            \
        static const char* const FieldNames[];                                                                         \
        static constexpr const char* WireName = Wire;                                                                  \
        Class()                                                                                                        \
            : Base(FieldNames)                                                                                         \
        { }                                                                                                            \
        const char* GetName() const override { return Wire; }                                                          \
        Message* Clone() const override { return new Class(*this); }                                                   \
    };

// The three arguments are the C++ class, the base that sets how values travel, and the name
// written in the line. Class and wire name may differ: NavigateFolder is written as "cd". A new
// message needs a line here, a FieldNames definition and an ENTRY in Messages.cpp. In the classes
// GetValue and SetValue the class name hides the inherited method of that name, so call the method
// through a base reference such as Message&.
VEXLINK3_MESSAGE(ErrorReply, FixedOrderMessage, "Error")
VEXLINK3_MESSAGE(Unrecognized, FixedOrderMessage, "Unrecognized")
VEXLINK3_MESSAGE(Batch, FixedOrderMessage, "Batch")
VEXLINK3_MESSAGE(Disco, InOrderMessage, "Disco")
VEXLINK3_MESSAGE(Goodbye, FixedOrderMessage, "Goodbye")
VEXLINK3_MESSAGE(Reboot, FixedOrderMessage, "Reboot")
VEXLINK3_MESSAGE(SetIP, FixedOrderMessage, "SetIP")
VEXLINK3_MESSAGE(NavigateFolder, FixedOrderMessage, "cd")
VEXLINK3_MESSAGE(ListFolder, FixedOrderMessage, "ls")
VEXLINK3_MESSAGE(RecurseFolder, FixedOrderMessage, "rls")
VEXLINK3_MESSAGE(GetValue, FixedOrderMessage, "Get")
VEXLINK3_MESSAGE(SetValue, FixedOrderMessage, "Set")
VEXLINK3_MESSAGE(MultiGetValue, FixedOrderMessage, "MGet")
VEXLINK3_MESSAGE(RecursiveMultiGet, FixedOrderMessage, "RMGet")
VEXLINK3_MESSAGE(AddAttribute, FixedOrderMessage, "Add")
VEXLINK3_MESSAGE(RemoveAttribute, FixedOrderMessage, "Remove")
VEXLINK3_MESSAGE(TextBlock, FixedOrderMessage, "TextBlock")
VEXLINK3_MESSAGE(BinaryBlock, FixedOrderMessage, "BinaryBlock")
VEXLINK3_MESSAGE(RawText, FixedOrderMessage, "RawText")
VEXLINK3_MESSAGE(Subscribe, FixedOrderMessage, "Subscribe")
VEXLINK3_MESSAGE(Unsubscribe, FixedOrderMessage, "Unsubscribe")
VEXLINK3_MESSAGE(Publish, FixedOrderMessage, "Publish")
VEXLINK3_MESSAGE(Ack, FixedOrderMessage, "Ack")
VEXLINK3_MESSAGE(ParameterSync, FixedOrderMessage, "ParamSync")
VEXLINK3_MESSAGE(GetMeters, VarArgsMessage, "Meters")
VEXLINK3_MESSAGE(JSONSync, FixedOrderMessage, "Sync")
VEXLINK3_MESSAGE(FirmwareUpdateMode, FixedOrderMessage, "EnterFirmwareUpdateMode")
VEXLINK3_MESSAGE(EventCommand, FixedOrderMessage, "Event")
VEXLINK3_MESSAGE(SubscribeEvent, FixedOrderMessage, "SubscribeEvent")
VEXLINK3_MESSAGE(UnsubscribeEvent, FixedOrderMessage, "UnsubscribeEvent")
VEXLINK3_MESSAGE(GetDeviceState, FixedOrderMessage, "GetDeviceState")
VEXLINK3_MESSAGE(SetMute, FixedOrderMessage, "Mute")
VEXLINK3_MESSAGE(SetLocate, FixedOrderMessage, "Locate")
VEXLINK3_MESSAGE(StorePreset, FixedOrderMessage, "StorePreset")
VEXLINK3_MESSAGE(RecallPreset, FixedOrderMessage, "RecallPreset")
VEXLINK3_MESSAGE(GetPreset, FixedOrderMessage, "GetPreset")
VEXLINK3_MESSAGE(ClearPreset, FixedOrderMessage, "ClearPreset")
VEXLINK3_MESSAGE(ListCommand, VarArgsMessage, "List")
VEXLINK3_MESSAGE(ListAliases, FixedOrderMessage, "List")
VEXLINK3_MESSAGE(ListInterfaces, FixedOrderMessage, "List")
VEXLINK3_MESSAGE(ListPresets, FixedOrderMessage, "List")
VEXLINK3_MESSAGE(ListPublishers, FixedOrderMessage, "List")
VEXLINK3_MESSAGE(ListCommandDiscovered, FixedOrderMessage, "List")
VEXLINK3_MESSAGE(AddAlias, FixedOrderMessage, "AddAlias")
VEXLINK3_MESSAGE(RemoveAlias, FixedOrderMessage, "RemoveAlias")

#undef VEXLINK3_MESSAGE

// A call of a command interface: its wire name is the alias it was called by,
// "Call" when there is none.
class ExecuteAlias : public VarArgsMessage
{
public:
    // Declared under the same name as in the generated classes, though here the list has no names
    // and serves only to satisfy the base constructor.
    static const char* const FieldNames[];
    // Must keep this member name, because the catalogue's ENTRY macro reads Class::WireName. The
    // entry therefore shows "Call" even though instances may report an alias.
    static constexpr const char* WireName = "Call";
    ExecuteAlias()
        : VarArgsMessage(FieldNames)
    { }
    // The pointer refers to the member's own text, so it is good only until the alias changes or
    // the message is destroyed; copy it to keep it longer.
    const char* GetName() const override { return m_aliasName.empty() ? WireName : m_aliasName.c_str(); }
    // The copy takes the alias along with the arguments and the reply flag.
    Message* Clone() const override { return new ExecuteAlias(*this); }
    // A null text leaves the name unchanged.
    void SetAliasName(const char* name)
    {
        // An empty text is accepted and clears the alias, after which GetName gives "Call" again.
        if (name != nullptr)
            m_aliasName = name;
    }

private:
    std::string m_aliasName;
};

using MessageCreator = Message* (*)();

// Returns the base pointer rather than T*, so that each instantiation has the exact type
// MessageCreator and fits in one table.
template <typename T> Message* CreateMessage()
{
    return new T();
}

// One catalogue class: its C++ name, wire name and creator.
struct CatalogueEntry
{
    // Unique within the catalogue, unlike wireName. Both point to string literals, so an entry
    // owns nothing and can be copied freely.
    const char* className;
    const char* wireName;
    // Each call makes a fresh message with no alias or reply flag set.
    MessageCreator creator;
};

// All 46 classes of the vocabulary, in catalogue order.
const std::vector<CatalogueEntry>& MessageCatalogue();

} // namespace Vexlink3
