#pragma once

#include <string>

namespace Vexlink3 {

class Attribute;

// Where a parameter keeps its value: the embedding program's own state.
class IStorageElement
{
public:
    // The element no longer uses the store; the store deletes itself.
    virtual void Release() = 0;
    virtual void StoreText(const std::string& text, const char* format) = 0;
    virtual std::string LoadText(const char* format) = 0;
    virtual std::string ApplyText(const std::string& text, const char* format) = 0;
    // The text the value would read after being set to the given text.
    virtual std::string ConvertText(const std::string& text, const char* format) = 0;

protected:
    ~IStorageElement() = default;
};

class IStorageElementFactory
{
public:
    // Null makes the element keep its value itself.
    virtual IStorageElement* CreateStorageElement(Attribute& element) = 0;

protected:
    ~IStorageElementFactory() = default;
};

// Told about changes of the tree's elements.
class IAttributeChangeSink
{
public:
    virtual bool ApproveChange(Attribute& element, const std::string& name, const std::string& newText) = 0;
    virtual int OnValueChanged(Attribute& element, const std::string& oldText, const std::string& newText, bool notify)
        = 0;
    virtual void OnAdded(Attribute& element) = 0;
    virtual void OnRemoved(Attribute& element) = 0;
    // Called from the element's destructor, children before parents: only its
    // name and path may be read.
    virtual void OnDestroyed(Attribute& element) = 0;

protected:
    ~IAttributeChangeSink() = default;
};

enum LookupResult
{
    FolderFound = 0,
    FolderNotFound = 1,
    ParameterFound = 2,
    ParameterNotFound = 3,
    AttributeFound = 4,
    AttributeNotFound = 5
};

enum ElementKind
{
    KindAttribute = 1,
    KindParameter = 2,
    KindObject = 3
};

} // namespace Vexlink3
