/*
 * Reads the attributes and text of one TinyXML element as strings. The bool methods tell an absent
 * value from an empty one; the string-returning methods build on them and lose that difference
 * unless throwIfNone is set.
 */
#include "readers/ticpp/Element.h"

#include <tinyxml.h>

namespace ticpp {

Element::Element(TiXmlElement* element)
    : Node(element)
{ }

bool Element::HasAttribute(const std::string& name) const
{
    // An attribute that is present but empty counts, since only a null pointer means absent.
    return m_node->ToElement()->Attribute(name) != nullptr;
}

bool Element::attributeText(const std::string& name, std::string& text, bool throwIfNone) const
{
    const std::string* value = m_node->ToElement()->Attribute(name);
    if (value == nullptr) {
        if (throwIfNone)
            throw Exception("Attribute \"" + name + "\" not found in " + describe());
        // text is left untouched when the attribute is absent.
        return false;
    }
    text = *value;
    return true;
}

std::string Element::GetAttribute(const std::string& name, bool throwIfNone) const
{
    std::string text;
    attributeText(name, text, throwIfNone);
    return text;
}

bool Element::elementText(std::string& text, bool throwIfNone) const
{
    // TinyXML returns null unless the first child is a text node, so an empty element or one
    // starting with a comment has no text.
    const char* value = m_node->ToElement()->GetText();
    if (value == nullptr) {
        if (throwIfNone)
            throw Exception("Text of " + describe() + " not found");
        return false;
    }
    text = value;
    return true;
}

std::string Element::GetText(bool throwIfNone) const
{
    std::string text;
    elementText(text, throwIfNone);
    return text;
}

} // namespace ticpp
