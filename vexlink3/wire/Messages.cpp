/*
 * Holds the field lists of the message classes and the catalogue that pairs each class with its
 * wire name and creator. A list fixes both which keys a message accepts and the order in which its
 * values are written. The constructors in Messages.h hand these arrays to the base class, which
 * keeps the pointer, so the arrays must last as long as the messages; as statics they do.
 */
#include "wire/Messages.h"

namespace Vexlink3 {

// The closing nullptr is the only end mark: Message and MessageWriter walk a list until they meet
// it, and without it they would read past the array.
const char* const ErrorReply::FieldNames[] = { "OriginalMessage", "ErrorMessage", nullptr };
const char* const Unrecognized::FieldNames[] = { "Unrecognized", nullptr };
const char* const Batch::FieldNames[] = { "BatchID", "Marker", "Message", nullptr };
// Disco is an in-order message, so its replies carry these names as keys. Changing the spelling
// here changes the written line, while in a fixed-order list it only changes the keys that code
// uses.
const char* const Disco::FieldNames[] = { "VexlinkVersion", "FirmwareVersion", "IP", "Port", "Name", "MAC", "Classname",
    "Node", "SubnetMask", "Gateway", "Dhcp", "DeviceState", "Guid", nullptr };
const char* const Goodbye::FieldNames[] = { "GoodbyeReason", nullptr };
const char* const Reboot::FieldNames[] = { "MAC", nullptr };
const char* const SetIP::FieldNames[] = { "MAC", "Dhcp", "IP", "SubnetMask", "Gateway", nullptr };
const char* const NavigateFolder::FieldNames[] = { "Path", nullptr };
const char* const ListFolder::FieldNames[] = { "Path", nullptr };
const char* const RecurseFolder::FieldNames[] = { "Path", nullptr };
// The order differs from SetValue below: here the second place is Format, there it is Value. With
// both written, "Get^a^b^c" holds Format b and Value c, while "Set^a^b^c" holds Value b and Format
// c, so the two lists cannot be merged or sorted.
const char* const GetValue::FieldNames[] = { "Path", "Format", "Value", nullptr };
const char* const SetValue::FieldNames[] = { "Path", "Value", "Format", nullptr };
const char* const MultiGetValue::FieldNames[] = { "Path", "Value", "Format", "Type", nullptr };
const char* const RecursiveMultiGet::FieldNames[] = { "Path", "Value", "Format", "Type", nullptr };
const char* const AddAttribute::FieldNames[] = { "Type", "Path", "Value", "Format", nullptr };
const char* const RemoveAttribute::FieldNames[] = { "Path", nullptr };
const char* const TextBlock::FieldNames[] = { "Marker", "Size", "Value", nullptr };
const char* const BinaryBlock::FieldNames[] = { "Marker", "Size", nullptr };
const char* const RawText::FieldNames[] = { "Value", nullptr };
const char* const Subscribe::FieldNames[] = { "Path", "Format", "InitialValues", nullptr };
const char* const Unsubscribe::FieldNames[] = { "Path", nullptr };
const char* const Publish::FieldNames[] = { "Change", "Path", "Value", "Format", nullptr };
const char* const Ack::FieldNames[] = { "Ack", nullptr };
const char* const ParameterSync::FieldNames[] = { "Path", "State", nullptr };
// With no named fields, the values of this VarArgs message are all positional: p0, p1 and so on.
const char* const GetMeters::FieldNames[] = { nullptr };
const char* const JSONSync::FieldNames[] = { "JSON", nullptr };
// Unlike GetMeters this is a fixed-order message, so an empty list leaves it no values at all and
// its request is the bare name.
const char* const FirmwareUpdateMode::FieldNames[] = { nullptr };
const char* const EventCommand::FieldNames[] = { "EventName", "EventData", nullptr };
const char* const SubscribeEvent::FieldNames[] = { "EventName", nullptr };
const char* const UnsubscribeEvent::FieldNames[] = { "EventName", nullptr };
const char* const GetDeviceState::FieldNames[] = { "DeviceState", nullptr };
const char* const SetMute::FieldNames[] = { "MuteParam", nullptr };
const char* const SetLocate::FieldNames[] = { "LocateState", nullptr };
const char* const StorePreset::FieldNames[] = { "PresetKey", "PresetDesc", nullptr };
const char* const RecallPreset::FieldNames[] = { "PresetKey", nullptr };
const char* const GetPreset::FieldNames[] = { "PresetKey", "PresetDesc", "Dirty", nullptr };
const char* const ClearPreset::FieldNames[] = { "PresetKey", nullptr };
// ListCommand has the same single field as ListCommandDiscovered, but its VarArgs base also takes
// positional arguments after it.
const char* const ListCommand::FieldNames[] = { "ListParam", nullptr };
const char* const ListAliases::FieldNames[]
    = { "ListParam", "Name", "InterfaceName", "InterfaceVersion", "DefaultArgs", nullptr };
const char* const ListInterfaces::FieldNames[] = { "ListParam", "InterfaceName", "InterfaceVersion", nullptr };
const char* const ListPresets::FieldNames[] = { "ListParam", "PresetKey", "PresetDesc", "Dirty", nullptr };
const char* const ListPublishers::FieldNames[] = { "ListParam", "Path", "Format", nullptr };
const char* const ListCommandDiscovered::FieldNames[] = { "ListParam", nullptr };
const char* const AddAlias::FieldNames[] = { "InterfaceName", "InterfaceVersion", "AliasName", "DefaultArgs", nullptr };
const char* const RemoveAlias::FieldNames[] = { "AliasName", "DefaultArgs", nullptr };
// The arguments of a call have no names, so they are reached only as p0, p1 and so on.
const char* const ExecuteAlias::FieldNames[] = { nullptr };

// The table is built on the first call and then shared; the returned reference stays valid until
// the program's statics are destroyed.
const std::vector<CatalogueEntry>& MessageCatalogue()
{
// Stringizing the class name keeps the className text equal to the C++ name, so renaming a class
// changes its entry too.
#define ENTRY(Class)                                                                                                   \
    {                                                                                                                  \
#Class, Class::WireName, &CreateMessage < Class>                                                               \
    }
    // Wire names are not unique here: six entries share "List", with ListCommand first among them,
    // so a search by wire name that stops at the first hit finds ListCommand. The className column
    // tells them apart.
    static const std::vector<CatalogueEntry> catalogue = { ENTRY(ErrorReply), ENTRY(Unrecognized), ENTRY(Batch),
        ENTRY(Disco), ENTRY(Goodbye), ENTRY(Reboot), ENTRY(SetIP), ENTRY(NavigateFolder), ENTRY(ListFolder),
        ENTRY(RecurseFolder), ENTRY(GetValue), ENTRY(SetValue), ENTRY(MultiGetValue), ENTRY(RecursiveMultiGet),
        ENTRY(AddAttribute), ENTRY(RemoveAttribute), ENTRY(TextBlock), ENTRY(BinaryBlock), ENTRY(RawText),
        ENTRY(Subscribe), ENTRY(Unsubscribe), ENTRY(Publish), ENTRY(Ack), ENTRY(ParameterSync), ENTRY(GetMeters),
        ENTRY(JSONSync), ENTRY(FirmwareUpdateMode), ENTRY(EventCommand), ENTRY(SubscribeEvent), ENTRY(UnsubscribeEvent),
        ENTRY(GetDeviceState), ENTRY(SetMute), ENTRY(SetLocate), ENTRY(StorePreset), ENTRY(RecallPreset),
        ENTRY(GetPreset), ENTRY(ClearPreset), ENTRY(ListCommand), ENTRY(ListAliases), ENTRY(ListInterfaces),
        ENTRY(ListPresets), ENTRY(ListPublishers), ENTRY(ListCommandDiscovered), ENTRY(AddAlias), ENTRY(RemoveAlias),
        ENTRY(ExecuteAlias) };
#undef ENTRY
    return catalogue;
}

} // namespace Vexlink3
