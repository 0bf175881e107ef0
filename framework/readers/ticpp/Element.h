#pragma once

#include "readers/ticpp/Conversion.h"
#include "readers/ticpp/Exception.h"
#include "readers/ticpp/Node.h"

#include <string>

namespace ticpp {

// An element of a parsed document: its attributes and its text.
class Element : public Node
{
public:
    explicit Element(TiXmlElement* element);

    // False for the null element that an optional lookup finds nothing with.
    explicit operator bool() const { return m_node != nullptr; }

    bool HasAttribute(const std::string& name) const;
    // The attribute's text. A missing one throws when throwIfNone is set,
    // otherwise gives the empty text. A present empty attribute is "".
    std::string GetAttribute(const std::string& name, bool throwIfNone = true) const;
    // The attribute converted to T (Conversion.h). A missing optional one
    // leaves value as it was and returns false.
    template <typename T> bool GetAttribute(const std::string& name, T* value, bool throwIfNone = true) const
    {
        std::string text;
        if (!attributeText(name, text, throwIfNone))
            return false;
        convertOrThrow(text, *value, "attribute \"" + name + "\" of ");
        return true;
    }

    // The element's text as written (white space kept). An element without
    // text throws when throwIfNone is set, otherwise gives "".
    std::string GetText(bool throwIfNone = true) const;
    // The text converted to T; without text an optional read leaves value
    // unchanged and returns false.
    template <typename T> bool GetText(T* value, bool throwIfNone = true) const
    {
        std::string text;
        if (!elementText(text, throwIfNone))
            return false;
        convertOrThrow(text, *value, "text of ");
        return true;
    }

private:
    bool attributeText(const std::string& name, std::string& text, bool throwIfNone) const;
    bool elementText(std::string& text, bool throwIfNone) const;
    template <typename T> void convertOrThrow(const std::string& text, T& value, const std::string& what) const
    {
        try {
            convert(text, value);
        } catch (const Exception& e) {
            throw Exception(std::string(e.what()) + " (" + what + describe() + ")");
        }
    }
};

} // namespace ticpp
