/*
 * Builds, searches and prints the object tree. Inserting makes a deep copy: values, attributes,
 * parameters and sub-folders are duplicated into elements that this folder owns. A copied folder
 * is linked to its parent before its parameters are filled in, because parameters find their
 * storage factory by climbing the parents. Resolve walks a path down through the same maps and
 * reports what kind of element it ends at.
 */
#include "tree/Folder.h"

#include "tree/TreePath.h"
#include "wire/Conversions.h"

namespace Vexlink3 {

Folder::Folder(IAttributeChangeSink* sink, const std::string& name, const char* valueText,
    IStorageElementFactory* factory, bool localValue)
    : AttributeContainer(nullptr, sink, name, valueText, factory, localValue)
{ }

// The contents go before the folder: parameters, sub-folders, then the attributes in the base
// destructor, and the folder's own notice last.
Folder::~Folder()
{
    DeleteAllParameters();
    DeleteAllFolders();
}

IStorageElementFactory* Folder::GetStorageFactory() const
{
    if (m_factory != nullptr)
        return m_factory;
    return GetParent() != nullptr ? GetParent()->GetStorageFactory() : nullptr;
}

void Folder::SetChangeSink(IAttributeChangeSink* sink)
{
    Attribute::SetChangeSink(sink);
    for (const auto& entry : m_parameters) {
        // Qualified with the class name, the call skips virtual dispatch and sets only the
        // parameter's own pointer.
        entry.second->Attribute::SetChangeSink(sink);
        // Their attributes too: a sink that goes away must not stay behind.
        for (Attribute* attribute : entry.second->GetAttributes())
            attribute->SetChangeSink(sink);
    }
    for (Attribute* attribute : GetAttributes())
        attribute->SetChangeSink(sink);
    for (const auto& entry : m_folders)
        entry.second->SetChangeSink(sink);
}

std::vector<Attribute*> Folder::GetChildren() const
{
    std::vector<Attribute*> children;
    for (const auto& entry : m_parameters)
        children.push_back(entry.second.get());
    for (const auto& entry : m_folders)
        children.push_back(entry.second.get());
    return children;
}

std::vector<Parameter*> Folder::GetParameters() const
{
    std::vector<Parameter*> parameters;
    for (const auto& entry : m_parameters)
        parameters.push_back(entry.second.get());
    return parameters;
}

std::vector<Folder*> Folder::GetFolders() const
{
    std::vector<Folder*> folders;
    for (const auto& entry : m_folders)
        folders.push_back(entry.second.get());
    return folders;
}

Folder* Folder::FindChild(std::string_view name)
{
    if (name == ".")
        return this;
    if (name == "..") {
        Folder* parent = GetParentContainer();
        return parent != nullptr ? parent : this;
    }
    auto it = m_folders.find(LowerCaseKey(name).View());
    return it == m_folders.end() ? nullptr : it->second.get();
}

Parameter* Folder::FindParameter(std::string_view name) const
{
    auto it = m_parameters.find(LowerCaseKey(name).View());
    return it == m_parameters.end() ? nullptr : it->second.get();
}

Parameter& Folder::InsertParameter(const Parameter& source, IStorageElementFactory* factory)
{
    if (factory == nullptr)
        factory = source.GetStorageFactory();
    const std::string key = TreeKey(source.GetName());
    m_parameters.erase(key);
    const std::string text = source.GetValueText(nullptr);
    std::unique_ptr<Parameter> copy;
    // The class follows the source's flags. The final false lets SetValueData move the text into a
    // store.
    if (source.IsSensor())
        copy = std::make_unique<Sensor>(this, source.GetChangeSink(), source.GetName(), text.c_str(), factory, false);
    else if (source.IsLogic())
        copy = std::make_unique<Logic>(this, source.GetChangeSink(), source.GetName(), text.c_str(), factory, false);
    else
        copy
            = std::make_unique<Parameter>(this, source.GetChangeSink(), source.GetName(), text.c_str(), factory, false);
    Parameter& inserted = *copy;
    m_parameters[key] = std::move(copy);
    std::uint32_t length = 0;
    const std::uint8_t* bytes = source.GetValueData(length);
    // Needed even when there are no bytes, because this call requests the store. The parameter
    // already has its parent and its place in the map.
    inserted.SetValueData(bytes, length);
    inserted.CopyAttributesFrom(source, factory);
    return inserted;
}

Folder& Folder::InsertFolder(const Folder& source, IStorageElementFactory* factory)
{
    if (factory == nullptr)
        factory = source.GetStorageFactory();
    const std::string text = source.GetValueText(nullptr);
    auto copy = std::make_unique<Folder>(source.GetChangeSink(), source.GetName(), text.c_str(), factory, true);
    std::uint32_t length = 0;
    const std::uint8_t* bytes = source.GetValueData(length);
    copy->SetValueData(bytes, length);
    // Must precede CopyParametersFrom: if the copy has no factory of its own, its parameters reach
    // one only through this link.
    copy->SetParent(this);
    copy->CopyAttributesFrom(source, factory);
    copy->CopyParametersFrom(source, factory);
    // The copy is not in this folder's map yet, so copying a folder into itself duplicates only
    // what was there before, and ends.
    for (Folder* sub : source.GetFolders())
        copy->InsertFolder(*sub, factory);
    // The old folder of the name goes only once the copy is complete.
    Folder& inserted = *copy;
    // A new name creates an empty slot, and old is then null. The new folder is in place before
    // the old one is destroyed, so a sink told of the old elements finds the new folder under that
    // name.
    std::unique_ptr<Folder>& slot = m_folders[TreeKey(source.GetName())];
    std::unique_ptr<Folder> old = std::move(slot);
    slot = std::move(copy);
    old.reset();
    return inserted;
}

bool Folder::DeleteParameter(const std::string& name)
{
    return m_parameters.erase(TreeKey(name)) != 0;
}

bool Folder::DeleteFolder(const std::string& name)
{
    auto it = m_folders.find(TreeKey(name));
    if (it == m_folders.end())
        return false;
    // Taken out of the map before it is destroyed, so sinks told of its contents no longer find it
    // by name.
    std::unique_ptr<Folder> removed = std::move(it->second);
    m_folders.erase(it);
    removed.reset();
    return true;
}

void Folder::DeleteAllParameters()
{
    // Starts from begin() each time, so no iterator is held from one notification to the next.
    while (!m_parameters.empty())
        m_parameters.erase(m_parameters.begin());
}

void Folder::DeleteAllFolders()
{
    while (!m_folders.empty())
        m_folders.erase(m_folders.begin());
}

void Folder::CopyParametersFrom(const Folder& source, IStorageElementFactory* factory)
{
    DeleteAllParameters();
    for (Parameter* parameter : source.GetParameters())
        InsertParameter(*parameter, factory);
}

// Each segment is tried as a folder first, so a folder hides a parameter or attribute of the same
// name. On failure folder stays null, though parameter is set when only its attribute is missing.
LookupResult Folder::Resolve(const std::string& path, Folder*& folder, Parameter*& parameter, Attribute*& attribute)
{
    folder = nullptr;
    parameter = nullptr;
    attribute = nullptr;
    if (path.empty())
        return FolderNotFound;
    const std::vector<std::string_view> segments = SplitPathViews(path);
    Folder* current = this;
    if (segments.empty()) {
        folder = current;
        return FolderFound;
    }
    bool moved = false;
    const std::size_t count = segments.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Folder* child = current->FindChild(segments[i])) {
            current = child;
            moved = true;
            continue;
        }
        // For "A/B/C" with A a folder and B not, i is 1 and 1 + 2 == 3, so B must be a parameter
        // and C one of its attributes.
        if (i + 2 == count) {
            parameter = current->FindParameter(segments[i]);
            if (parameter == nullptr)
                return ParameterNotFound;
            attribute = parameter->FindAttribute(segments[i + 1]);
            if (attribute == nullptr)
                return AttributeNotFound;
            break;
        }
        // On the last segment a parameter wins over an attribute of the current folder.
        if (i + 1 == count) {
            parameter = current->FindParameter(segments[i]);
            if (parameter != nullptr)
                break;
            attribute = current->FindAttribute(segments[i]);
            if (attribute != nullptr)
                break;
            return AttributeNotFound;
        }
        // At least two more segments follow, as for an unknown B in "A/B/C/D", so only a folder
        // would have fitted here.
        return FolderNotFound;
    }
    folder = current;
    // Tested before the parameter, which is also set when the attribute belongs to one.
    if (attribute != nullptr)
        return AttributeFound;
    if (parameter != nullptr)
        return ParameterFound;
    return moved ? FolderFound : FolderNotFound;
}

bool Folder::IsWithin(const Attribute* element) const
{
    // Compares addresses, not names; a null element gives false.
    for (const Folder* at = this; at != nullptr; at = at->GetParentContainer()) {
        if (at == element)
            return true;
    }
    return false;
}

std::string Folder::Dump(int indent, bool recursive) const
{
    // The heading sits one tab left of the parameters: with indent 1 it gets 0 tabs and they get
    // 1. A sub-folder is then dumped with 2, so its heading lines up with those parameters.
    std::string text = MakeTabs(indent - 1) + "<Object> " + DumpContainer(1);
    for (const auto& entry : m_parameters) {
        text += MakeTabs(indent) + (entry.second->IsSensor() ? "<Sensor> " : "<Parameter> ")
            + entry.second->Dump(indent + 1, false);
    }
    for (const auto& entry : m_folders) {
        const Folder& sub = *entry.second;
        if (recursive) {
            text += sub.Dump(indent + 1, true);
        } else {
            // Without recursion a sub-folder is a single line, and its value is quoted even when
            // empty, unlike in DumpLine.
            text += MakeTabs(indent) + "<Object> \"" + EscapeCharacters(sub.GetName().c_str(), '\\', '"') + "\" \""
                + EscapeCharacters(sub.GetValueText(nullptr).c_str(), '\\', '"') + "\"\n";
        }
    }
    return text;
}

} // namespace Vexlink3
