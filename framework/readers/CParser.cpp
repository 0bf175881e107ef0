/*
 * Provides the XML reading steps that the description readers share: typed property elements,
 * strict booleans, token lists, keyword checks and location texts. For properties, control runs
 * from parseProperties through parseProperty to a table that maps the element name to an
 * instantiation of parsePropertyDefinition, which stores a value or adds a scripted child to the
 * member. The methods keep no state between calls apart from that constant table. Malformed
 * booleans, integers and keywords are reported as TQ2Exception, while elements that are no
 * properties are ignored.
 */
#include "readers/CParser.h"

#include "definitions/PropertyInstanceDefinition.h"
#include "definitions/StructureMember.h"
#include "values/TQ2Exception.h"
#include "values/VexValue.h"

#include <cstdlib>
#include <map>

namespace TQ2 {

namespace {

using PropertyReader = void (*)(const ticpp::Element&, StructureMember*);

// The table is built on first use and lives until the program ends, so the reference stays valid.
// "Property" and "StringProperty" both read a VexString.
const std::map<std::string, PropertyReader>& propertyReaders()
{
    static const std::map<std::string, PropertyReader> readers {
        { "Property", &CParser::parsePropertyDefinition<VexString> },
        { "ByteProperty", &CParser::parsePropertyDefinition<signed char> },
        { "UByteProperty", &CParser::parsePropertyDefinition<unsigned char> },
        { "WordProperty", &CParser::parsePropertyDefinition<short> },
        { "UWordProperty", &CParser::parsePropertyDefinition<unsigned short> },
        { "LongProperty", &CParser::parsePropertyDefinition<int> },
        { "ULongProperty", &CParser::parsePropertyDefinition<unsigned int> },
        { "Long64Property", &CParser::parsePropertyDefinition<long long> },
        { "ULong64Property", &CParser::parsePropertyDefinition<unsigned long long> },
        { "Float32Property", &CParser::parsePropertyDefinition<float> },
        { "Float64Property", &CParser::parsePropertyDefinition<double> },
        { "StringProperty", &CParser::parsePropertyDefinition<VexString> },
        { "BlockProperty", &CParser::parsePropertyDefinition<VexBlock> },
    };
    return readers;
}

// Being [[noreturn]], it lets the bool-returning getBoolAttribute end in this call without a
// return statement.
[[noreturn]] void invalidBoolean(const std::string& name, const std::string& text)
{
    throw TQ2Exception("Invalid boolean statement for xml attribute: " + name + ", value: \"" + text
        + "\" (should equal \"true\" or \"false\")\n");
}

// Calls take(token) for each maximal run of characters not in separators.
template <typename Take> void forEachToken(const std::string& text, const std::string& separators, Take&& take)
{
    // With "a,,b" and separator ",": start 0 and end 1 give "a", the search from 1 finds start 3,
    // and no further separator makes "b" the last token. Empty tokens thus do not occur, and a
    // text that is empty or made of separators alone makes no call. An empty separator set yields
    // a non-empty text as one token.
    std::size_t start = text.find_first_not_of(separators);
    while (start != std::string::npos) {
        const std::size_t end = text.find_first_of(separators, start);
        take(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = text.find_first_not_of(separators, end);
    }
}

} // namespace

// Since parseProperty ignores foreign elements, this can be run on an element whose children are a
// mixture, as the CPOParser and CSVParser readers do before they walk the same children for their
// own elements.
void CParser::parseProperties(const ticpp::Element& element, StructureMember* member)
{
    for (const ticpp::Element child : element.ChildElements())
        parseProperty(child, member);
}

void CParser::parseProperty(const ticpp::Element& element, StructureMember* member)
{
    const auto& readers = propertyReaders();
    const auto reader = readers.find(element.Value());
    if (reader != readers.end())
        reader->second(element, member);
}

template <typename T> void CParser::parsePropertyDefinition(const ticpp::Element& element, StructureMember* member)
{
    const VexString name = element.GetAttribute("Name");
    // Presence decides, so an empty "Script" also makes a scripted property, and the element's
    // text is then ignored.
    if (element.HasAttribute("Script")) {
        const VexString script = element.GetAttribute("Script");
        // The member takes over the new definition. T {} fills the place of the value, and T
        // itself still fixes the property's type.
        member->addMember(new PropertyInstanceDefinition<T>(name, T {}, script));
        return;
    }
    T value {};
    element.GetText(&value);
    // T decides the type held by the VexValue: the text 5 is stored as a signed char from
    // "ByteProperty" and as a double from "Float64Property".
    member->setProperty(name, VexValue(value));
}

// The header only declares the template, so other translation units depend on these
// instantiations. A further property type needs a line here for them and a row in propertyReaders
// to be reachable by element name.
template void CParser::parsePropertyDefinition<signed char>(const ticpp::Element&, StructureMember*);
template void CParser::parsePropertyDefinition<unsigned char>(const ticpp::Element&, StructureMember*);
template void CParser::parsePropertyDefinition<short>(const ticpp::Element&, StructureMember*);
template void CParser::parsePropertyDefinition<unsigned short>(const ticpp::Element&, StructureMember*);
template void CParser::parsePropertyDefinition<int>(const ticpp::Element&, StructureMember*);
template void CParser::parsePropertyDefinition<unsigned int>(const ticpp::Element&, StructureMember*);
template void CParser::parsePropertyDefinition<long long>(const ticpp::Element&, StructureMember*);
template void CParser::parsePropertyDefinition<unsigned long long>(const ticpp::Element&, StructureMember*);
template void CParser::parsePropertyDefinition<float>(const ticpp::Element&, StructureMember*);
template void CParser::parsePropertyDefinition<double>(const ticpp::Element&, StructureMember*);
template void CParser::parsePropertyDefinition<VexString>(const ticpp::Element&, StructureMember*);
template void CParser::parsePropertyDefinition<VexBlock>(const ticpp::Element&, StructureMember*);

// An exception leaves out unchanged, since it is assigned only once the text has been recognised.
void CParser::getBoolAttribute(
    const ticpp::Element& element, const std::string& name, bool& out, bool required, bool falseWhenAbsent)
{
    const std::string text = element.GetAttribute(name, required);
    // With required set, an empty text does not stop here but fails the comparisons below and
    // throws, just as "True" or "1" does.
    if (text.empty() && !required) {
        if (falseWhenAbsent)
            out = false;
        return;
    }
    if (text == "true")
        out = true;
    else if (text == "false")
        out = false;
    else
        invalidBoolean(name, text);
}

// Absent and empty both give defaultValue; a text other than the two accepted words throws.
bool CParser::getBoolAttribute(const ticpp::Element& element, const std::string& name, bool defaultValue)
{
    const std::string text = element.GetAttribute(name, false);
    if (text.empty())
        return defaultValue;
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    invalidBoolean(name, text);
}

void CParser::getBoolAttribute(const ticpp::Element& element, const std::string& name, bool& out, bool defaultValue)
{
    out = getBoolAttribute(element, name, defaultValue);
}

// Appends to out without clearing it, so several texts can be gathered in one vector. context
// serves the error message alone.
void CParser::vTokenizeString(
    const std::string& context, const std::string& text, std::vector<int>& out, const std::string& separators)
{
    forEachToken(text, separators, [&](const std::string& token) {
        // atoi's reading, without its undefined overflow: the low 32 bits of strtol.
        const int value = static_cast<int>(std::strtol(token.c_str(), nullptr, 10));
        // strtol returns 0 both for a real zero and for text without a number, hence the
        // comparison with "0". So "12" gives 12 and "12ab" also gives 12, while "ab" and "00"
        // throw.
        if (value == 0 && token != "0")
            throw TQ2Exception("XML parser error in " + context + ": " + "CParser::vTokenizeString() can't parse \""
                + token + "\" to integer");
        out.push_back(value);
    });
}

// Any token is acceptable as a string, so nothing is reported and the context parameter stays
// unnamed. Like vTokenizeString, it appends.
void CParser::tokenizeToStrings(
    const std::string&, const std::string& text, std::vector<VexString>& out, const std::string& separators)
{
    forEachToken(text, separators, [&](const std::string& token) { out.emplace_back(token); });
}

// For 'b' this gives 'b' - 'a' + 10 = 11. The result 0 does not tell '0' from a character that is
// no hexadecimal digit, so a caller that cares must check first.
int CParser::hexCharValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

void CParser::checkKeyword(const std::string& keyword)
{
    // Blank, tab, carriage return and line feed are refused anywhere in the keyword, and a digit
    // only at its start: "ch4" passes and "4ch" throws. An empty keyword passes both tests.
    if (keyword.find_first_of(" \t\r\n") != std::string::npos)
        throw TQ2Exception("Keyword \"" + keyword + "\" is not ANSI C keyword compatible (contains whitespace)\n");
    if (!keyword.empty() && keyword[0] >= '0' && keyword[0] <= '9')
        throw TQ2Exception(
            "Keyword \"" + keyword + "\" is not ANSI C keyword compatible (leads with a numerical character)\n");
}

void getXmlLocation(const ticpp::Node& node, std::string& out)
{
    // Cleared first, so a string used for several nodes holds just the latest location.
    out.clear();
    out += "@ LINE : ";
    out += std::to_string(node.Row());
}

} // namespace TQ2
