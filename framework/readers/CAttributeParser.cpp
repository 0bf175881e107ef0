/*
 * Reads attribute definitions and attribute values from XML elements. parseAttribute builds a
 * typed definition with its limits, properties and enum labels, then gives it to a parent
 * structure member. parseAttributeValues walks the value children of an element one type at a time
 * and stores each result in a VexObjectSettings under its id or name. Source locations are
 * recorded along the way on definitions, labels and untyped values.
 */
#include "readers/CAttributeParser.h"

#include "definitions/AttributeDefinition.h"
#include "definitions/CAttributeContainer.h"
#include "definitions/EnumDefinition.h"
#include "objects/VexObjectSettings.h"
#include "readers/ReaderGuard.h"
#include "readers/ValueKey.h"
#include "values/ValueText.h"

#include <cstdint>
#include <memory>

namespace TQ2 {

namespace {

void storeAttributeValue(const ticpp::Element& element, const VexValue& value, VexObjectSettings& settings)
{
    // The generic lambda accepts either kind of key, and the key's type selects the id or name
    // overload of setAttributeValue.
    storeUnderValueKey(element, [&](const auto& key) { settings.setAttributeValue(key, value); });
}

} // namespace

template <typename T> void CAttributeParser::parseAttribute(const ticpp::Element& element, StructureMember* parent)
{
    std::string location;
    getXmlLocation(element, location);
    guardElement(location, [&] {
        CAttributeContainer<T> container;
        element.GetAttribute("ID", &container.attributeId);
        container.elementName = element.Value();
        container.name = element.GetAttribute("Name");
        // The limits and default are fetched as text first because their conversion depends on T;
        // fromString then fills the typed container fields.
        const VexString minText = element.GetAttribute("Min");
        const VexString maxText = element.GetAttribute("Max");
        const VexString defaultText = element.GetAttribute("Default");
        fromString(container.min, minText);
        fromString(container.max, maxText);
        fromString(container.defaultValue, defaultText);
        // Runs once the limits and default are converted and before the definition is created from
        // them.
        container.validate(false);
        // Passing false makes this attribute optional, unlike the lookups above, for which ticpp
        // throws when the attribute is missing.
        const VexString condition = element.GetAttribute("Condition", false);

        // Held by a unique_ptr until complete, so an exception while reading properties or labels
        // frees it and the parent never sees a half-built definition.
        auto definition = std::make_unique<AttributeDefinition<T>>(
            container.attributeId, container.name, container.min, container.max, container.defaultValue);
        parseProperties(element, definition.get());
        definition->setCondition(condition);
        definition->setSourceLocation(location);
        for (const ticpp::Element label : element.ChildElements("Enum")) {
            auto enumeration = std::make_unique<EnumDefinition>(VexString(label.GetText()), false);
            std::string labelLocation;
            getXmlLocation(label, labelLocation);
            enumeration->setSourceLocation(labelLocation);
            // Ownership passes to the definition here, and labels are added in document order.
            definition->addMember(enumeration.release());
        }
        parent->addMember(definition.release());
    });
}

void CAttributeParser::parseAttributeValues(const ticpp::Element& element, VexObjectSettings& settings)
{
    // Values are read grouped by type, not in document order. Storing overwrites an equal key, so
    // if a LongAttributeValue of 5 and an untyped AttributeValue of 7 share one name, the text "7"
    // remains because the untyped pass runs last. The tag and the template type on each line must
    // agree.
    parseAttributeValues<signed char>(element, "ByteAttributeValue", settings);
    parseAttributeValues<unsigned char>(element, "UByteAttributeValue", settings);
    parseAttributeValues<short>(element, "WordAttributeValue", settings);
    parseAttributeValues<unsigned short>(element, "UWordAttributeValue", settings);
    parseAttributeValues<int>(element, "LongAttributeValue", settings);
    parseAttributeValues<unsigned int>(element, "ULongAttributeValue", settings);
    parseAttributeValues<long long>(element, "Long64AttributeValue", settings);
    parseAttributeValues<unsigned long long>(element, "ULong64AttributeValue", settings);
    parseAttributeValues<float>(element, "Float32AttributeValue", settings);
    parseAttributeValues<double>(element, "Float64AttributeValue", settings);
    parseAttributeValues<VexString>(element, "StringAttributeValue", settings);
    parseAttributeValues<VexBlock>(element, "BlockAttributeValue", settings);
    parseAttributeValues<VexBigBlock>(element, "BigBlockAttributeValue", settings);

    // Untyped values are kept as their text; the attribute converts it when
    // an object is built.
    for (const ticpp::Element child : element.ChildElements("AttributeValue")) {
        std::string location;
        getXmlLocation(child, location);
        guardElement(location, [&] {
            VexValue value(VexString(child.GetText()));
            // Set before storing, because the settings keep their own copy of the value and would
            // miss a later change.
            value.setLocation(location);
            storeAttributeValue(child, value, settings);
        });
    }
}

template <typename T>
void CAttributeParser::parseAttributeValues(
    const ticpp::Element& element, const std::string& elementName, VexObjectSettings& settings)
{
    for (const ticpp::Element child : element.ChildElements(elementName))
        parseAttributeValue<T>(child, settings);
}

template <typename T>
void CAttributeParser::parseAttributeValue(const ticpp::Element& element, VexObjectSettings& settings)
{
    readTypedValue<T>(element, [&](const auto& key, const VexValue& value) { settings.setAttributeValue(key, value); });
}

// The template bodies live in this source file, so each supported type is instantiated explicitly
// for use elsewhere. A new value type needs a line in this list as well as a call in
// parseAttributeValues.
#define TQ2_ATTRIBUTE_READERS(T)                                                                                       \
    template void CAttributeParser::parseAttribute<T>(const ticpp::Element&, StructureMember*);                        \
    template void CAttributeParser::parseAttributeValues<T>(                                                           \
        const ticpp::Element&, const std::string&, VexObjectSettings&);                                                \
    template void CAttributeParser::parseAttributeValue<T>(const ticpp::Element&, VexObjectSettings&);
TQ2_ATTRIBUTE_READERS(signed char)
TQ2_ATTRIBUTE_READERS(unsigned char)
TQ2_ATTRIBUTE_READERS(short)
TQ2_ATTRIBUTE_READERS(unsigned short)
TQ2_ATTRIBUTE_READERS(int)
TQ2_ATTRIBUTE_READERS(unsigned int)
TQ2_ATTRIBUTE_READERS(long long)
TQ2_ATTRIBUTE_READERS(unsigned long long)
TQ2_ATTRIBUTE_READERS(float)
TQ2_ATTRIBUTE_READERS(double)
TQ2_ATTRIBUTE_READERS(VexString)
TQ2_ATTRIBUTE_READERS(VexBlock)
TQ2_ATTRIBUTE_READERS(VexBigBlock)
#undef TQ2_ATTRIBUTE_READERS

} // namespace TQ2
