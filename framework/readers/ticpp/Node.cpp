/*
 * Wraps TinyXML nodes for reading: lookups return Element values that point into the parsed tree
 * and own nothing. ChildElements finds the first match, and the iterators then step from sibling
 * to sibling, so no list is built. describe supplies the place in the text for error messages.
 */
#include "readers/ticpp/Node.h"

#include "readers/ticpp/Element.h"

#include <tinyxml.h>

namespace ticpp {

std::string Node::Value() const
{
    return m_node->ValueStr();
}

int Node::Row() const
{
    return m_node->Row();
}

int Node::Column() const
{
    return m_node->Column();
}

std::string Node::describe() const
{
    if (m_node->ToDocument() != nullptr)
        return "document \"" + m_node->ValueStr() + "\"";
    return "<" + m_node->ValueStr() + "> at line " + std::to_string(Row()) + ", column " + std::to_string(Column());
}

Element Node::FirstChildElement(const std::string& name, bool throwIfNone) const
{
    TiXmlElement* child = m_node->FirstChildElement(name);
    if (child == nullptr && throwIfNone)
        throw Exception("Element <" + name + "> not found in " + describe());
    return Element(child);
}

ElementRange Node::ChildElements() const
{
    return ElementRange(m_node->FirstChildElement(), std::string(), false);
}

ElementRange Node::ChildElements(const std::string& name) const
{
    return ElementRange(m_node->FirstChildElement(name), name, true);
}

Element ElementIterator::operator*() const
{
    return Element(m_element);
}

ElementIterator& ElementIterator::operator++()
{
    // A null m_name walks all sibling elements; stepping past the last one gives null, which
    // equals end().
    m_element = m_name != nullptr ? m_element->NextSiblingElement(*m_name) : m_element->NextSiblingElement();
    return *this;
}

} // namespace ticpp
