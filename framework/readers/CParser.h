#pragma once

#include "readers/ticpp/Element.h"
#include "values/VexString.h"

#include <string>
#include <vector>

namespace TQ2 {

class StructureMember;

// Base of every description reader: typed property elements, boolean
// attributes, tokenisers and the keyword check. Holds nothing.
class CParser
{
public:
    CParser() = default;
    virtual ~CParser() = default;

    // Offers every child of element to parseProperty, in document order.
    static void parseProperties(const ticpp::Element& element, StructureMember* member);
    // Reads a property element ("Property", "ByteProperty" ... "BlockProperty")
    // into member; other elements are passed over.
    static void parseProperty(const ticpp::Element& element, StructureMember* member);
    // With "Script" the property is computed when a class is instantiated (a
    // child of member); otherwise the element's text is stored in member's
    // property map, replacing an earlier property of that name.
    template <typename T> static void parsePropertyDefinition(const ticpp::Element& element, StructureMember* member);

    // Only "true" and "false" are booleans. An optional attribute that is
    // absent or empty sets out to false when falseWhenAbsent, else keeps it.
    static void getBoolAttribute(
        const ticpp::Element& element, const std::string& name, bool& out, bool required, bool falseWhenAbsent);
    static bool getBoolAttribute(const ticpp::Element& element, const std::string& name, bool defaultValue);
    static void getBoolAttribute(const ticpp::Element& element, const std::string& name, bool& out, bool defaultValue);

    // Tokens are runs of characters not in separators. Each integer token is
    // appended; one that reads as 0 without being "0" throws, leaving the
    // integers before it appended.
    static void vTokenizeString(
        const std::string& context, const std::string& text, std::vector<int>& out, const std::string& separators);
    static void tokenizeToStrings(const std::string& context, const std::string& text, std::vector<VexString>& out,
        const std::string& separators);
    // 0..15 for a hexadecimal digit, 0 for anything else.
    static int hexCharValue(char c);
    // Throws for a keyword with white space or a leading digit.
    static void checkKeyword(const std::string& keyword);
};

// "@ LINE : n", the location text of a node that definitions carry and that
// readers append to errors.
void getXmlLocation(const ticpp::Node& node, std::string& out);

} // namespace TQ2
