/*
 * Defines the elements of a named tree: attributes with a value, and the parameter kinds that hold
 * attributes of their own. An element has a text and a block of bytes, kept apart: the text may
 * live in a storage element, the bytes stay in the element. Ownership runs down through the
 * container's map, while the parent pointer serves only the way up. A new element must pass
 * through SetValueData before its text can reach a store.
 */
#pragma once

#include "tree/TreeInterfaces.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vexlink3 {

class IAttribute
{
public:
    virtual void SetValueData(const std::uint8_t* bytes, std::uint32_t length) = 0;
    virtual bool IsLocalValue() const = 0;
    virtual const std::uint8_t* GetValueData(std::uint32_t& length) const = 0;
    virtual std::string GetPath() const = 0;
    virtual const std::string& GetName() const = 0;
    virtual std::string GetValueText(const char* format) const = 0;
    virtual void SetValueText(const char* text, const char* format, bool notify) = 0;
    virtual int GetKind() const = 0;
    virtual Attribute* GetParent() const = 0;

protected:
    // Protected and not virtual, so outside code cannot delete an element through this interface.
    ~IAttribute() = default;
};

class Folder;

// A named leaf with a value: its text is kept by a storage element of the
// embedding program when the factory gives one, else by the element itself.
class Attribute : public IAttribute
{
public:
    Attribute(Attribute* parent, IAttributeChangeSink* sink, const std::string& name, const char* valueText,
        IStorageElementFactory* factory, bool localValue);
    virtual ~Attribute();
    Attribute(const Attribute&) = delete;
    Attribute& operator=(const Attribute&) = delete;

    void SetValueData(const std::uint8_t* bytes, std::uint32_t length) override;
    bool IsLocalValue() const override { return m_local; }
    // Without bytes it returns null and sets length to 0. Otherwise the pointer leads into the
    // element's own buffer and must not be kept past the next SetValueData.
    const std::uint8_t* GetValueData(std::uint32_t& length) const override;
    std::string GetPath() const override;
    const std::string& GetName() const override { return m_name; }
    std::string GetValueText(const char* format) const override;
    void SetValueText(const char* text, const char* format, bool notify) override;
    int GetKind() const override { return KindAttribute; }
    Attribute* GetParent() const override { return m_parent; }

    virtual bool IsSensor() const { return false; }
    virtual bool IsLogic() const { return false; }
    // Null even for an attribute that has a parent, which GetParent returns; containers override
    // this.
    virtual Folder* GetParentContainer() const { return nullptr; }
    virtual void SetChangeSink(IAttributeChangeSink* sink) { m_sink = sink; }
    virtual std::string Dump(int indent, bool recursive) const;
    virtual std::vector<Attribute*> GetChildren() const { return {}; }
    virtual std::vector<Attribute*> GetAttributes() const { return {}; }
    virtual IStorageElementFactory* GetStorageFactory() const { return m_factory; }

    // "Object", "Attribute", "Parameter", "Sensor", "Logic" or "LogicSensor".
    std::string GetKindName() const;
    IAttributeChangeSink* GetChangeSink() const { return m_sink; }
    // Sets the upward link only; placing the element in the parent's map is left to the caller.
    void SetParent(Attribute* parent) { m_parent = parent; }

protected:
    // The quoted name and, when not empty, the quoted value, then a line feed.
    std::string DumpLine() const;

    IStorageElementFactory* m_factory;

private:
    Attribute* m_parent;
    IAttributeChangeSink* m_sink;
    std::string m_name;
    // Null until SetValueData obtains one; given back with Release, not deleted.
    IStorageElement* m_store = nullptr;
    std::vector<std::uint8_t> m_data;
    // While true, SetValueData asks for no store; it also turns true when none could be had.
    bool m_local;
    // Unset when no text was given, or once SetValueData has handed it to the store.
    std::optional<std::string> m_text;
};

// An element that holds attributes (parameters and folders).
class AttributeContainer : public Attribute
{
public:
    using Attribute::Attribute;
    ~AttributeContainer() override;

    Folder* GetParentContainer() const override;
    std::string Dump(int indent, bool recursive) const override;
    std::vector<Attribute*> GetAttributes() const override;
    IStorageElementFactory* GetStorageFactory() const override;

    Attribute& InsertAttribute(const Attribute& source, IStorageElementFactory* factory);
    Attribute* FindAttribute(std::string_view name) const;
    bool DeleteAttribute(const std::string& name);
    void DeleteAllAttributes();
    void CopyAttributesFrom(const Attribute& source, IStorageElementFactory* factory);

protected:
    std::string DumpContainer(int indent) const;

private:
    // Keys come from TreeKey, so a name occurs once whatever its case, and listings follow the
    // lower-cased order. The less<> comparator allows lookup by a string_view without building a
    // string.
    std::map<std::string, std::unique_ptr<Attribute>, std::less<>> m_attributes;
};

class Parameter : public AttributeContainer
{
public:
    Parameter(Attribute* parent, IAttributeChangeSink* sink, const std::string& name, const char* valueText,
        IStorageElementFactory* factory, bool localValue)
        : AttributeContainer(parent, sink, name, valueText, factory, localValue)
    { }
    int GetKind() const override { return KindParameter; }
};

// Differs from Parameter only by this flag, which Folder::InsertParameter reads to give the copy
// the same class.
class Sensor : public Parameter
{
public:
    using Parameter::Parameter;
    bool IsSensor() const override { return true; }
};

class Logic : public Parameter
{
public:
    using Parameter::Parameter;
    bool IsLogic() const override { return true; }
};

// Names match without regard to case: map keys are lower-cased (classic).
std::string TreeKey(std::string_view name);

} // namespace Vexlink3
