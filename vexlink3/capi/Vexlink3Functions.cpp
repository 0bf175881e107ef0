/*
 * Offers the library as plain C functions that address tree elements by CApiItemRef. Most calls
 * get the device runner, lock the folder model's mutex and look the element up, with WithElement
 * doing this for the reading and setting functions. Added elements are stamped with their
 * reference as value data. Items need their parents first: Vexlink3AddDevice makes the device,
 * Vexlink3AddObjectPath further virtual devices and objects, and Vexlink3AddItem the items inside
 * them. Returned texts are copies the caller gives back to Vexlink3FreeText.
 */
#include "capi/Vexlink3Functions.h"

#include "entry/CVexlink3DLL.h"

#include <cstring>
#include <string>

using namespace Vexlink3;

namespace {

RunFolderNavigator* Runner(CVexlink3DLL* library)
{
    return library != nullptr ? library->GetDeviceRunner() : nullptr;
}

char* NewText(const std::string& text)
{
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Runs the work on the element an item names, under the tree lock; what
// the work returns, or the fallback when nothing is found.
template <typename Result, typename Work>
Result WithElement(CVexlink3DLL* library, const CApiItemRef* item, Result fallback, Work work)
{
    RunFolderNavigator* runner = Runner(library);
    if (runner == nullptr || item == nullptr || runner->GetFolderModel() == nullptr)
        return fallback;
    // Held until the work returns, so the work must copy out whatever it needs; the element
    // pointer must not be kept beyond it.
    std::lock_guard<std::recursive_mutex> tree(runner->GetFolderModel()->GetMutex());
    Attribute* element = nullptr;
    if (!runner->LookupAddress(element, *item))
        return fallback;
    return work(*runner, *element);
}

// Address and parameterId are kept: from parameter 7 with attributeId 1 comes attribute 1 inside
// parameter 7 of the same object.
CApiItemRef NameAttributeOf(const CApiItemRef& item, std::uint16_t ownerKind, std::uint16_t attributeId)
{
    CApiItemRef attribute = item;
    attribute.kind = CApiAttribute;
    attribute.ownerKind = ownerKind;
    attribute.attributeId = attributeId;
    return attribute;
}

// Takes no lock itself; callers run inside WithElement, which holds it. Null when the item has no
// such attribute.
char* ValueTextOf(RunFolderNavigator& runner, const CApiItemRef& item)
{
    Attribute* element = nullptr;
    return runner.LookupAddress(element, item) ? NewText(element->GetValueText(nullptr)) : nullptr;
}

// Stores all 18 bytes of the packed record, the least that GetItemRef accepts when it reads a
// reference back.
void Stamp(Attribute& element, const CApiItemRef& item)
{
    element.SetValueData(reinterpret_cast<const std::uint8_t*>(&item), sizeof item);
}

} // namespace

extern "C" {

CVexlink3DLL* Vexlink3Create(const CVexlink3DLLCallbacks* callbacks)
{
    // Without a table the library gets one whose entries are all null, meaning no callback is
    // provided.
    return new CVexlink3DLL(callbacks != nullptr ? *callbacks : CVexlink3DLLCallbacks());
}

void Vexlink3Delete(CVexlink3DLL* library)
{
    delete library;
}

void Vexlink3AddNetwork(CVexlink3DLL* library, std::uint32_t address, std::uint16_t port, std::uint32_t mask)
{
    if (library != nullptr)
        library->AddNetwork(address, port, mask);
}

bool Vexlink3Start(CVexlink3DLL* library)
{
    return library != nullptr && library->Start(false, nullptr, nullptr, nullptr);
}

char* Vexlink3GetPath(CVexlink3DLL* library, const CApiItemRef* item)
{
    return WithElement<char*>(
        library, item, nullptr, [](RunFolderNavigator&, Attribute& element) { return NewText(element.GetPath()); });
}

// Attributes have no stored name, so theirs follows from the number: 1 is "Name", 0 is "DataType"
// in a parameter and "ClassName" in an object, and 5 is simply "5". Other elements are named by
// the value of their attribute 1, and the result is null if they have none.
char* Vexlink3GetName(CVexlink3DLL* library, const CApiItemRef* item)
{
    return WithElement<char*>(library, item, nullptr, [item](RunFolderNavigator& runner, Attribute& element) -> char* {
        if (element.GetKind() == KindAttribute) {
            if (item->attributeId == 1)
                return NewText("Name");
            if (item->attributeId != 0)
                return NewText(std::to_string(item->attributeId));
            return NewText(item->ownerKind == CApiParameter ? "DataType" : "ClassName");
        }
        // A parameter's or object's name is its attribute 1.
        return ValueTextOf(runner, NameAttributeOf(*item, item->kind, 1));
    });
}

// The class name is the value of an object's attribute 0; parameters and attributes give null.
char* Vexlink3GetClassName(CVexlink3DLL* library, const CApiItemRef* item)
{
    return WithElement<char*>(library, item, nullptr, [item](RunFolderNavigator& runner, Attribute& element) -> char* {
        if (element.GetKind() != KindObject)
            return nullptr;
        return ValueTextOf(runner, NameAttributeOf(*item, CApiObject, 0));
    });
}

char* Vexlink3GetValueText(CVexlink3DLL* library, const CApiItemRef* item, std::int32_t)
{
    // Values travel as texts; the stores take no format.
    return WithElement<char*>(library, item, nullptr,
        [](RunFolderNavigator&, Attribute& element) { return NewText(element.GetValueText(nullptr)); });
}

bool Vexlink3SetValueText(
    CVexlink3DLL* library, const CApiItemRef* item, const char* text, std::int32_t, std::uint16_t notify)
{
    return WithElement<bool>(library, item, false, [&](RunFolderNavigator&, Attribute& element) {
        // A null text is stored as the empty text. The element is read back below because the
        // result must tell whether the change was taken.
        const std::string wanted = text != nullptr ? text : "";
        element.SetValueText(wanted.c_str(), nullptr, notify != 0);
        // A refused change leaves the value as it was.
        return element.GetValueText(nullptr) == wanted;
    });
}

void Vexlink3AddItem(
    CVexlink3DLL* library, const CApiItemRef* item, const char* valueText, std::int32_t, std::uint16_t localValue)
{
    RunFolderNavigator* runner = Runner(library);
    if (runner == nullptr || item == nullptr || runner->GetFolderModel() == nullptr)
        return;
    const char* value = valueText != nullptr ? valueText : "";
    const bool local = localValue != 0;
    std::lock_guard<std::recursive_mutex> tree(runner->GetFolderModel()->GetMutex());
    if (item->kind == CApiObject) {
        // An object goes into its virtual device's folder, where its own
        // reference finds it.
        Folder* device = runner->GetFolderModel()->FindFolder(std::to_string(item->address.device), nullptr);
        Folder* virtualDevice
            = device != nullptr ? device->FindChild(std::to_string(item->address.virtualDevice)) : nullptr;
        // The virtual device's folder must already be there. Vexlink3AddDevice makes only number
        // 0; Vexlink3AddObjectPath makes others.
        if (virtualDevice == nullptr)
            return;
        Folder source(nullptr, std::to_string(static_cast<std::int32_t>(item->address.object)), value, runner, true);
        // Stamped before insertion, since source is a local and the inserted folder must come with
        // its reference.
        Stamp(source, *item);
        virtualDevice->InsertFolder(source, runner).SetChangeSink(runner->GetChangeSink());
        return;
    }
    // The parent's reference is derived from the item's own. For attribute 1 of parameter 7 it is
    // parameter 7; for parameter 7 of an object it is the object, with parameterId cleared.
    // ownerKind must name one of these two kinds, for parameters as well, or nothing is added.
    CApiItemRef parentRef = *item;
    if (item->ownerKind == CApiParameter) {
        parentRef.kind = CApiParameter;
    } else if (item->ownerKind == CApiObject) {
        parentRef.kind = CApiObject;
        parentRef.parameterId = 0;
    } else {
        return;
    }
    parentRef.ownerKind = CApiObject;
    parentRef.attributeId = 0;
    Attribute* parent = nullptr;
    if (!runner->LookupAddress(parent, parentRef))
        return;
    if (item->kind == CApiAttribute) {
        Attribute source(nullptr, runner->GetChangeSink(), std::to_string(item->attributeId), value, runner, local);
        Stamp(source, *item);
        static_cast<AttributeContainer*>(parent)->InsertAttribute(source, runner);
    } else if (item->kind == CApiParameter && parent->GetKind() == KindObject) {
        const CVexlink3DLLCallbacks& callbacks = runner->GetCallbacks();
        // A parameter is filed under its name, which only the program can supply, so without this
        // callback none can be added.
        if (callbacks.GetParameterName == nullptr)
            return;
        CApiValue name;
        name.address = item->address;
        name.address.reserved = 0;
        name.number = item->parameterId;
        callbacks.GetParameterName(&name);
        // Ends the text even if the callback filled the whole buffer: at most 255 characters
        // count.
        name.buffer[sizeof name.buffer - 1] = '\0';
        // The name is taken from the record's own buffer alone. If the callback pointed text
        // elsewhere or left the buffer empty, the parameter is not added.
        if (name.text != name.buffer || name.buffer[0] == '\0')
            return;
        IAttributeChangeSink* sink = runner->GetChangeSink();
        std::unique_ptr<Parameter> source;
        // Logic takes precedence when both flags are set.
        if (item->logic != 0)
            source = std::make_unique<Logic>(nullptr, sink, name.buffer, value, runner, local);
        else if (item->sensor != 0)
            source = std::make_unique<Sensor>(nullptr, sink, name.buffer, value, runner, local);
        else
            source = std::make_unique<Parameter>(nullptr, sink, name.buffer, value, runner, local);
        Stamp(*source, *item);
        static_cast<Folder*>(parent)->InsertParameter(*source, runner);
    }
}

// Builds the chain device, virtual device 0, object 0, so device 7 gets "/7/0/0/", and puts the
// class name and name into that object.
void Vexlink3AddDevice(CVexlink3DLL* library, std::uint16_t device, const char* className, const char* name)
{
    RunFolderNavigator* runner = Runner(library);
    if (runner == nullptr || className == nullptr || name == nullptr || runner->GetFolderModel() == nullptr)
        return;
    FolderModel& model = *runner->GetFolderModel();
    std::lock_guard<std::recursive_mutex> tree(model.GetMutex());
    const std::string deviceName = std::to_string(device);
    model.AddFolderPath(deviceName, "", nullptr);
    Folder* deviceFolder = model.FindFolder(deviceName, nullptr);
    if (deviceFolder == nullptr)
        return;
    model.AddFolderPath("0", "", deviceFolder);
    Folder* virtualDevice = deviceFolder->FindChild("0");
    if (virtualDevice == nullptr)
        return;
    model.AddFolderPath("0", "", virtualDevice);
    Folder* object = virtualDevice->FindChild("0");
    if (object == nullptr)
        return;
    // Object 0's class name and name, where their references find them.
    const char* const texts[] = { className, name };
    // The id is both the index into texts and the attribute number: 0 carries the class name, 1
    // the name. Virtual device and object stay at the record's default of 0.
    for (std::uint16_t id = 0; id < 2; ++id) {
        CApiItemRef item;
        item.address.device = device;
        item.kind = CApiAttribute;
        item.ownerKind = CApiObject;
        item.attributeId = id;
        Attribute source(nullptr, runner->GetChangeSink(), std::to_string(id), texts[id], runner, true);
        Stamp(source, item);
        object->InsertAttribute(source, runner);
    }
}

void Vexlink3AddObjectPath(
    CVexlink3DLL* library, std::uint16_t device, std::uint8_t virtualDevice, std::uint32_t object)
{
    RunFolderNavigator* runner = Runner(library);
    if (runner == nullptr || runner->GetFolderModel() == nullptr)
        return;
    FolderModel& model = *runner->GetFolderModel();
    std::lock_guard<std::recursive_mutex> tree(model.GetMutex());
    Folder* deviceFolder = model.FindFolder(std::to_string(device), nullptr);
    // The device itself is not created here, so Vexlink3AddDevice has to come first.
    if (deviceFolder == nullptr)
        return;
    const std::string virtualName = std::to_string(virtualDevice);
    model.AddFolderPath(virtualName, "", deviceFolder);
    Folder* virtualFolder = deviceFolder->FindChild(virtualName);
    // The folder gets no class name and no stamped reference, unlike an object added by
    // Vexlink3AddItem. The signed number matches the names used there.
    if (virtualFolder != nullptr)
        model.AddFolderPath(std::to_string(static_cast<std::int32_t>(object)), "", virtualFolder);
}

// Texts come from new[] in NewText, so they must be released here and not with free. Null is
// allowed.
void Vexlink3FreeText(char* text)
{
    delete[] text;
}
}
