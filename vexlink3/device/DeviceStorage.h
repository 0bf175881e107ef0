#pragma once

#include "capi/CApiRecords.h"
#include "tree/TreeInterfaces.h"

#include <string>

namespace Vexlink3 {

// The store of an element the program keeps no value for: the text itself.
class Vexlink3StorageElement final : public IStorageElement
{
public:
    void Release() override { delete this; }
    void StoreText(const std::string& text, const char*) override { m_text = text; }
    std::string LoadText(const char*) override { return m_text; }
    std::string ApplyText(const std::string& text, const char*) override { return text; }
    std::string ConvertText(const std::string& text, const char*) override { return text; }

private:
    std::string m_text;
};

// The store of an element that carries an item reference: the program keeps
// the value, through its SetItemValue and GetItemValue callbacks.
class ProxyStorageElement final : public IStorageElement
{
public:
    ProxyStorageElement(const CApiItemRef& item, const CVexlink3DLLCallbacks& callbacks)
        : m_item(item)
        , m_callbacks(callbacks)
    { }

    void Release() override { delete this; }
    void StoreText(const std::string& text, const char*) override
    {
        if (m_callbacks.SetItemValue != nullptr)
            m_callbacks.SetItemValue(&m_item, text.c_str());
    }
    std::string LoadText(const char*) override
    {
        if (m_callbacks.GetItemValue == nullptr)
            return std::string();
        char* text = m_callbacks.GetItemValue(&m_item);
        if (text == nullptr)
            return std::string();
        std::string copy(text);
        if (m_callbacks.FreeMemory != nullptr)
            m_callbacks.FreeMemory(text);
        return copy;
    }
    // The program converts while it stores: the value reads back converted.
    std::string ApplyText(const std::string& text, const char* format) override
    {
        StoreText(text, format);
        return LoadText(format);
    }
    std::string ConvertText(const std::string& text, const char* format) override { return ApplyText(text, format); }

private:
    CApiItemRef m_item;
    CVexlink3DLLCallbacks m_callbacks;
};

} // namespace Vexlink3
