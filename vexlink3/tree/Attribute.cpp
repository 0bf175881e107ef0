/*
 * Keeps one tree element's value and the attributes a container holds, and tells a sink about
 * changes and destruction. A new element holds its text itself; SetValueData then moves the text
 * into a storage element, unless the element is local or no factory supplies one. With a store in
 * place, reading and changing the text goes through it. Containers own copies of their attributes,
 * and parent pointers lead up to paths and factories.
 */
#include "tree/Attribute.h"

#include "tree/Folder.h"
#include "tree/TreePath.h"
#include "wire/Conversions.h"

namespace Vexlink3 {

// Keys are made here on insertion, while the Find methods use LowerCaseKey; both must fold case
// alike, or stored elements are not found.
std::string TreeKey(std::string_view name)
{
    return ToLowerClassic(std::string(name));
}

Attribute::Attribute(Attribute* parent, IAttributeChangeSink* sink, const std::string& name, const char* valueText,
    IStorageElementFactory* factory, bool localValue)
    : m_factory(factory)
    , m_parent(parent)
    , m_sink(sink)
    , m_name(name)
    , m_local(localValue)
{
    // A null text leaves m_text unset. No store is requested yet: from this constructor the
    // virtual GetStorageFactory would not reach a derived override.
    if (valueText != nullptr)
        m_text = valueText;
}

Attribute::~Attribute()
{
    m_text.reset();
    // The sink is told while name, parent and store still exist, so the path can be read; the
    // store is released afterwards. The derived parts are already gone, so GetKind answers
    // KindAttribute even for a parameter or folder.
    if (m_sink != nullptr)
        m_sink->OnDestroyed(*this);
    if (m_store != nullptr)
        m_store->Release();
}

void Attribute::SetValueData(const std::uint8_t* bytes, std::uint32_t length)
{
    if (bytes != nullptr && length != 0)
        m_data.assign(bytes, bytes + length);
    else
        m_data.clear();
    if (m_local)
        return;
    IStorageElementFactory* factory = GetStorageFactory();
    if (factory != nullptr) {
        if (IStorageElement* store = factory->CreateStorageElement(*this)) {
            if (m_store != nullptr)
                m_store->Release(); // a second call replaces the first store
            m_store = store;
            m_store->StoreText(m_text ? *m_text : std::string(), nullptr);
            m_text.reset();
            return;
        }
    }
    // Without a store the element stays local from now on, and later calls only replace the bytes.
    m_local = true;
}

const std::uint8_t* Attribute::GetValueData(std::uint32_t& length) const
{
    length = static_cast<std::uint32_t>(m_data.size());
    return m_data.empty() ? nullptr : m_data.data();
}

std::string Attribute::GetPath() const
{
    // Written once into a buffer of the right size: every change published
    // asks for its element's path.
    std::size_t size = 1;
    for (const Attribute* at = this; at->m_parent != nullptr; at = at->m_parent)
        size += at->m_name.size() + 1;
    // Filled with slashes, so only the names are written, last one first. For Axis below Main
    // below the root, size is 1 + 5 + 5 = 11; Axis goes to index 6 and Main to 1, giving
    // "/Main/Axis/". The root's own name is left out, so the root gives "/".
    std::string path(size, '/');
    std::size_t end = size;
    for (const Attribute* at = this; at->m_parent != nullptr; at = at->m_parent) {
        end -= 1; // its slash
        end -= at->m_name.size();
        path.replace(end, at->m_name.size(), at->m_name);
    }
    return path;
}

std::string Attribute::GetValueText(const char* format) const
{
    if (!m_local && m_store != nullptr)
        return m_store->LoadText(format);
    return m_text ? *m_text : std::string();
}

void Attribute::SetValueText(const char* text, const char* format, bool notify)
{
    const std::string given = text != nullptr ? text : "";
    auto read = [this] { return m_store != nullptr ? m_store->LoadText(nullptr) : (m_text ? *m_text : std::string()); };
    const std::string current = read();
    const std::string next = m_store != nullptr ? m_store->ConvertText(given, format) : given;
    // Only an element without a store stops here. With one, equal text is not stored again, but
    // the sink is still asked and told.
    if (current == next && m_store == nullptr)
        return;
    if (m_sink != nullptr && !m_sink->ApproveChange(*this, m_name, given))
        return;
    if (m_store != nullptr && current != next)
        m_store->StoreText(given, format);
    // An element without a store keeps the text itself.
    if (m_text || m_store == nullptr)
        m_text = given;
    if (m_sink != nullptr)
        m_sink->OnValueChanged(*this, current, read(), notify);
}

std::string Attribute::GetKindName() const
{
    switch (GetKind()) {
    case KindObject:
        return "Object";
    case KindAttribute:
        return "Attribute";
    case KindParameter:
        // Tested first, because either single test below would also match an element that is both.
        if (IsSensor() && IsLogic())
            return "LogicSensor";
        if (IsSensor())
            return "Sensor";
        if (IsLogic())
            return "Logic";
        return "Parameter";
    default:
        return "Unknown";
    }
}

std::string Attribute::DumpLine() const
{
    std::string line = "\"" + EscapeCharacters(m_name.c_str(), '\\', '"') + "\"";
    const std::string value = GetValueText(nullptr);
    if (!value.empty())
        line += " \"" + EscapeCharacters(value.c_str(), '\\', '"') + "\"";
    return line + "\n";
}

std::string Attribute::Dump(int, bool) const
{
    return DumpLine();
}

AttributeContainer::~AttributeContainer()
{
    DeleteAllAttributes();
}

Folder* AttributeContainer::GetParentContainer() const
{
    // The cast is unchecked: a container's parent must be a Folder or null.
    return static_cast<Folder*>(GetParent());
}

IStorageElementFactory* AttributeContainer::GetStorageFactory() const
{
    return GetParent() != nullptr ? GetParent()->GetStorageFactory() : nullptr;
}

std::vector<Attribute*> AttributeContainer::GetAttributes() const
{
    std::vector<Attribute*> attributes;
    for (const auto& entry : m_attributes)
        attributes.push_back(entry.second.get());
    return attributes;
}

Attribute& AttributeContainer::InsertAttribute(const Attribute& source, IStorageElementFactory* factory)
{
    const std::string key = TreeKey(source.GetName());
    // The old attribute is destroyed before the source's text is read, so source must not be the
    // attribute being replaced.
    m_attributes.erase(key);
    const std::string text = source.GetValueText(nullptr);
    auto copy
        = std::make_unique<Attribute>(this, source.GetChangeSink(), source.GetName(), text.c_str(), factory, true);
    Attribute& inserted = *copy;
    m_attributes[key] = std::move(copy);
    std::uint32_t length = 0;
    const std::uint8_t* bytes = source.GetValueData(length);
    inserted.SetValueData(bytes, length);
    return inserted;
}

Attribute* AttributeContainer::FindAttribute(std::string_view name) const
{
    auto it = m_attributes.find(LowerCaseKey(name).View());
    return it == m_attributes.end() ? nullptr : it->second.get();
}

bool AttributeContainer::DeleteAttribute(const std::string& name)
{
    return m_attributes.erase(TreeKey(name)) != 0;
}

void AttributeContainer::DeleteAllAttributes()
{
    // One by one: a sink told about one may still look at the others.
    while (!m_attributes.empty())
        m_attributes.erase(m_attributes.begin());
}

void AttributeContainer::CopyAttributesFrom(const Attribute& source, IStorageElementFactory* factory)
{
    // Deletion comes before the source is listed, so source must be another element than this one.
    DeleteAllAttributes();
    for (Attribute* attribute : source.GetAttributes())
        InsertAttribute(*attribute, factory);
}

std::string AttributeContainer::DumpContainer(int indent) const
{
    // The first line gets no tabs, since the caller puts its own tabs and tag before it.
    std::string text = DumpLine();
    for (const auto& entry : m_attributes)
        text += MakeTabs(indent) + "<Attribute> " + entry.second->Dump(indent, false);
    return text;
}

std::string AttributeContainer::Dump(int indent, bool) const
{
    return DumpContainer(indent);
}

} // namespace Vexlink3
