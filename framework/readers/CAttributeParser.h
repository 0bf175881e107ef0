#pragma once

#include "readers/CParser.h"

#include <string>

namespace TQ2 {

class StructureMember;
class VexObjectSettings;

// Reads attribute definitions of a class body and the attribute values of an
// instance. Holds nothing. Every failure is a TQ2Exception naming the line of
// the element that failed.
class CAttributeParser : public CParser
{
public:
    CAttributeParser() = default;
    ~CAttributeParser() override = default;

    // One "<Type>Attribute" element; the definition, with its properties and
    // "Enum" labels, becomes parent's last child only when the whole element
    // has been read.
    template <typename T> static void parseAttribute(const ticpp::Element& element, StructureMember* parent);

    // The typed "<Type>AttributeValue" children, type by type, then the
    // untyped "AttributeValue" ones; a later value for a key replaces an
    // earlier one. Keys are by "ID" when given, else by "Name".
    static void parseAttributeValues(const ticpp::Element& element, VexObjectSettings& settings);
    template <typename T>
    static void parseAttributeValues(
        const ticpp::Element& element, const std::string& elementName, VexObjectSettings& settings);
    template <typename T> static void parseAttributeValue(const ticpp::Element& element, VexObjectSettings& settings);
};

} // namespace TQ2
