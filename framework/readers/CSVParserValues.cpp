/*
 * Turns the direct children of an instance element into state-variable values held by a
 * VexObjectSettings. parseSvValues sorts each child by its element name into a declaration, an
 * untyped value or a typed value. Declarations go through parseStateVariable into the settings'
 * own structure, untyped values are stored as text, and typed ones are sent through a name table
 * to the parseSvValue instance for their type. All three routes end in setSvValue, so the settings
 * object is the one piece of state they share.
 */
#include "readers/CSVParser.h"

#include "definitions/SVDefinition.h"
#include "definitions/VexObjectStructure.h"
#include "objects/VexObjectSettings.h"
#include "readers/ReaderGuard.h"
#include "readers/ValueKey.h"

#include <cstdint>

namespace TQ2 {

namespace {

// The generic lambda lets storeUnderValueKey hand over whichever kind of key the element carries,
// with setSvValue resolved for that kind.
void storeSvValue(const ticpp::Element& element, const VexValue& value, VexObjectSettings& settings)
{
    storeUnderValueKey(element, [&](const auto& key) { settings.setSvValue(key, value); });
}

// Whole names are compared, so "ByteStateVariableValue" is not taken for the declaration
// "ByteStateVariable".
bool isDeclaration(const std::string& name)
{
    static const char* const names[] = { "StateVariable", "ByteStateVariable", "UByteStateVariable",
        "WordStateVariable", "UWordStateVariable", "LongStateVariable", "ULongStateVariable", "Long64StateVariable",
        "ULong64StateVariable", "Float32StateVariable", "Float64StateVariable", "StringStateVariable",
        "BlockStateVariable", "BigBlockStateVariable" };
    for (const char* declaration : names)
        if (name == declaration)
            return true;
    return false;
}

using TypedValueReader = void (*)(const ticpp::Element&, VexObjectSettings&);

// A plain function pointer per row turns the run-time element name into a compile-time value type.
struct TypedValueName
{
    const char* longName;
    const char* shortName;
    TypedValueReader read;
};

// Both names of each typed value element, and the reader of its type.
const TypedValueName typedValueNames[] = {
    { "ByteStateVariableValue", "ByteSVV", &CSVParser::parseSvValue<signed char> },
    { "UByteStateVariableValue", "UByteSVV", &CSVParser::parseSvValue<unsigned char> },
    { "WordStateVariableValue", "WordSVV", &CSVParser::parseSvValue<short> },
    { "UWordStateVariableValue", "UWordSVV", &CSVParser::parseSvValue<unsigned short> },
    { "LongStateVariableValue", "LongSVV", &CSVParser::parseSvValue<int> },
    { "ULongStateVariableValue", "ULongSVV", &CSVParser::parseSvValue<unsigned int> },
    { "Long64StateVariableValue", "Long64SVV", &CSVParser::parseSvValue<long long> },
    { "ULong64StateVariableValue", "ULong64SVV", &CSVParser::parseSvValue<unsigned long long> },
    { "Float32StateVariableValue", "Float32SVV", &CSVParser::parseSvValue<float> },
    { "Float64StateVariableValue", "Float64SVV", &CSVParser::parseSvValue<double> },
    { "StringStateVariableValue", "StringSVV", &CSVParser::parseSvValue<VexString> },
    { "BlockStateVariableValue", "BlockSVV", &CSVParser::parseSvValue<VexBlock> },
    { "BigBlockStateVariableValue", "BigBlockSVV", &CSVParser::parseSvValue<VexBigBlock> },
    { "UnitsStateVariableValue", "UnitsSVV", &CSVParser::parseSvValue<VexUnits> },
    { "PercentStateVariableValue", "PercentSVV", &CSVParser::parseSvValue<VexPercent> },
};

// Both spellings give the same reader: "UWordSVV" and "UWordStateVariableValue" each return
// parseSvValue<unsigned short>. Null means that the name is no typed value.
TypedValueReader typedValueReader(const std::string& name)
{
    for (const TypedValueName& entry : typedValueNames)
        if (name == entry.longName || name == entry.shortName)
            return entry.read;
    return nullptr;
}

} // namespace

void CSVParser::parseSvValues(const ticpp::Element& element, VexObjectSettings& settings)
{
    for (const ticpp::Element child : element.ChildElements()) {
        const std::string name = child.Value();
        if (isDeclaration(name)) {
            // The declaration's own errors carry their own lines.
            SVDefinitionBase* definition = parseStateVariable(child, &settings.getOrCreateStructure());
            // Text inside a declaration is the instance's value for it, and false makes that text
            // optional. A declaration holding "5" stores the string "5", unconverted, under the
            // definition's name.
            const std::string text = child.GetText(false);
            // Every typed definition answers its name through its SV-facing side.
            const auto* named = dynamic_cast<const ISVDefinitionBase*>(definition);
            if (!text.empty() && named != nullptr)
                settings.setSvValue(named->getName(), VexValue(VexString(text)));
        } else if (name == "SvValue" || name == "StateVariableValue") {
            // Untyped values stay text until the state variable takes them.
            std::string location;
            // Fetched ahead of the guard because both the guard and the stored value need it.
            getXmlLocation(child, location);
            guardElement(location, [&] {
                // Presence of the attribute decides, not its content: Value="" beside the text "7"
                // stores an empty string.
                const std::string text
                    = child.HasAttribute("Value") ? child.GetAttribute("Value") : child.GetText(false);
                VexValue value { VexString(text) };
                // The location must be set before storing, since storeSvValue takes the value as
                // const.
                value.setLocation(location);
                storeSvValue(child, value, settings);
            });
        } else if (const TypedValueReader read = typedValueReader(name)) {
            // A null reader ends the chain, so a child with an unlisted name is passed over
            // without an error.
            read(child, settings);
        }
    }
}

// readTypedValue does the conversion and supplies the key; the lambda only puts the result into
// the settings.
template <typename T> void CSVParser::parseSvValue(const ticpp::Element& element, VexObjectSettings& settings)
{
    readTypedValue<T>(element, [&](const auto& key, const VexValue& value) { settings.setSvValue(key, value); });
}

// The header only declares the template, so callers in other source files link against these
// instances. They cover the same fifteen types as typedValueNames; a new type needs a row there
// and a line here.
template void CSVParser::parseSvValue<signed char>(const ticpp::Element&, VexObjectSettings&);
template void CSVParser::parseSvValue<unsigned char>(const ticpp::Element&, VexObjectSettings&);
template void CSVParser::parseSvValue<short>(const ticpp::Element&, VexObjectSettings&);
template void CSVParser::parseSvValue<unsigned short>(const ticpp::Element&, VexObjectSettings&);
template void CSVParser::parseSvValue<int>(const ticpp::Element&, VexObjectSettings&);
template void CSVParser::parseSvValue<unsigned int>(const ticpp::Element&, VexObjectSettings&);
template void CSVParser::parseSvValue<long long>(const ticpp::Element&, VexObjectSettings&);
template void CSVParser::parseSvValue<unsigned long long>(const ticpp::Element&, VexObjectSettings&);
template void CSVParser::parseSvValue<float>(const ticpp::Element&, VexObjectSettings&);
template void CSVParser::parseSvValue<double>(const ticpp::Element&, VexObjectSettings&);
template void CSVParser::parseSvValue<VexString>(const ticpp::Element&, VexObjectSettings&);
template void CSVParser::parseSvValue<VexBlock>(const ticpp::Element&, VexObjectSettings&);
template void CSVParser::parseSvValue<VexBigBlock>(const ticpp::Element&, VexObjectSettings&);
template void CSVParser::parseSvValue<VexUnits>(const ticpp::Element&, VexObjectSettings&);
template void CSVParser::parseSvValue<VexPercent>(const ticpp::Element&, VexObjectSettings&);

} // namespace TQ2
