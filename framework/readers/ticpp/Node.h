#pragma once

#include <iterator>
#include <string>

class TiXmlElement;
class TiXmlNode;

namespace ticpp {

class Element;
class ElementRange;

// A document or element of a parsed text. Nodes refer into the document that
// holds them and stay valid while it lives.
class Node
{
public:
    // The element name; the document's name for a document.
    std::string Value() const;
    // Where the node starts in the text, counted from 1 (0 when unknown).
    int Row() const;
    int Column() const;

    // The first child element of that name. A missing one throws Exception
    // when throwIfNone is set and otherwise gives a null element.
    Element FirstChildElement(const std::string& name, bool throwIfNone = true) const;
    // Child elements in document order: all, or those of one name.
    ElementRange ChildElements() const;
    ElementRange ChildElements(const std::string& name) const;

protected:
    explicit Node(TiXmlNode* node)
        : m_node(node)
    { }
    // "<name> at line r, column c", for messages.
    std::string describe() const;

    TiXmlNode* m_node;
};

class ElementIterator
{
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Element;
    using difference_type = std::ptrdiff_t;
    using pointer = const Element*;
    using reference = Element;

    ElementIterator(TiXmlElement* element, const std::string* name)
        : m_element(element)
        , m_name(name)
    { }
    Element operator*() const;
    ElementIterator& operator++();
    bool operator==(const ElementIterator& other) const { return m_element == other.m_element; }
    bool operator!=(const ElementIterator& other) const { return m_element != other.m_element; }

private:
    TiXmlElement* m_element;
    const std::string* m_name; // null: every element
};

// Holds the name it filters by, so it must outlive its iterators (as a
// range-for does).
class ElementRange
{
public:
    ElementRange(TiXmlElement* first, std::string name, bool byName)
        : m_first(first)
        , m_name(std::move(name))
        , m_byName(byName)
    { }
    ElementIterator begin() const { return ElementIterator(m_first, m_byName ? &m_name : nullptr); }
    ElementIterator end() const { return ElementIterator(nullptr, nullptr); }

private:
    TiXmlElement* m_first;
    std::string m_name;
    bool m_byName;
};

} // namespace ticpp
