/*
 * Reads state variable declarations and the bindings, enum labels and attribute values inside them
 * into definitions. A declaration's class id is settled first; then either the element name or,
 * for the untyped "StateVariable", the value type of the class's control law selects the
 * instantiation of parseStateVariable that does the reading. That template gathers the values in a
 * CSVContainer, builds the definition, hands it to the parent and then walks the children. The
 * control laws supply missing limits and convert limits written in display units or as text, so
 * they must be registered beforehand.
 */
#include "readers/CSVParser.h"

#include "definitions/AttributeValueDefinition.h"
#include "definitions/BindingDefinition.h"
#include "definitions/CSVContainer.h"
#include "definitions/EnumDefinition.h"
#include "definitions/SVDefinition.h"
#include "laws/ControlLaw.h"
#include "laws/ControlLawRegistry.h"
#include "readers/ReaderGuard.h"
#include "statevariables/DefaultControlLaws.h"
#include "values/TQ2Exception.h"
#include "values/VexStringStreams.h"

#include <memory>

namespace TQ2 {

namespace {

// The "PERCENT" class: what a declaration of an unknown class becomes. Its
// declarations read no limits and no default.
constexpr std::uint16_t percentClassId = 1514;

using TypedReader = SVDefinitionBase* (*)(const ticpp::Element&, StructureMember*, std::uint16_t);

// Wraps the template because its instantiations return different pointer types. Returning the base
// pointer gives them one signature, so they fit in one table.
template <typename T>
SVDefinitionBase* readTyped(const ticpp::Element& element, StructureMember* parent, std::uint16_t classId)
{
    return CSVParser::parseStateVariable<T>(element, parent, classId);
}

// One row serves two lookups: readerByName goes by the element name, readerByType by the value
// type of a control law.
struct TypedDeclaration
{
    const char* elementName;
    VexValueType type;
    TypedReader read;
};

// The typed declarations, which also read untyped ones of their law's type.
constexpr TypedDeclaration typedDeclarations[] {
    { "ByteStateVariable", VexValueType::Byte, &readTyped<signed char> },
    { "UByteStateVariable", VexValueType::UByte, &readTyped<unsigned char> },
    { "WordStateVariable", VexValueType::Word, &readTyped<short> },
    { "UWordStateVariable", VexValueType::UWord, &readTyped<unsigned short> },
    { "LongStateVariable", VexValueType::Long, &readTyped<int> },
    { "ULongStateVariable", VexValueType::ULong, &readTyped<unsigned int> },
    { "Float32StateVariable", VexValueType::Float32, &readTyped<float> },
    { "Float64StateVariable", VexValueType::Float64, &readTyped<double> },
    { "BlockStateVariable", VexValueType::Block, &readTyped<VexBlock> },
    { "StringStateVariable", VexValueType::String, &readTyped<VexString> },
    { "Long64StateVariable", VexValueType::Long64, &readTyped<long long> },
    { "ULong64StateVariable", VexValueType::ULong64, &readTyped<unsigned long long> },
    { "BigBlockStateVariable", VexValueType::BigBlock, &readTyped<VexBigBlock> },
};

// Null for a name that is not in the table, among them "StateVariable", which the caller has dealt
// with before.
TypedReader readerByName(const std::string& elementName)
{
    for (const TypedDeclaration& declaration : typedDeclarations)
        if (elementName == declaration.elementName)
            return declaration.read;
    return nullptr;
}

// Null for Percent, which readUntyped treats separately, and for other types that have no row.
TypedReader readerByType(int typeCode)
{
    for (const TypedDeclaration& declaration : typedDeclarations)
        if (typeCode == static_cast<int>(declaration.type))
            return declaration.read;
    return nullptr;
}

// "ClassID" when given (then "ClassName" is not read), else the law
// registered under the required "ClassName"; anything without a law is the
// "PERCENT" class.
std::uint16_t declaredClassId(const ticpp::Element& element)
{
    // This initial value stands when the class name has no registered law.
    std::uint16_t classId = percentClassId;
    if (element.HasAttribute("ClassID")) {
        element.GetAttribute("ClassID", &classId);
    } else {
        const VexString className = element.GetAttribute("ClassName");
        if (hasControlLawName(className))
            classId = getControlLawId(className);
    }
    // Catches a numeric "ClassID" without a law. The result has a law as long as the "PERCENT"
    // class itself is registered, and readUntyped relies on that when it dereferences the law.
    return hasControlLaw(classId) ? classId : percentClassId;
}

// One of "<role>Units" (display units through the law), "<role>String" (the
// law's text form) or "<role>" (read as T), in that precedence. False when
// the element has none of them.
template <typename T>
bool readLimitForm(const ticpp::Element& element, const ControlLawBase& law, const std::string& role, T& out)
{
    // For the role "Min" the names are "MinUnits", "MinString" and "Min". The first one present is
    // taken and the others are not read; out is left alone when the result is false.
    const std::string unitsName = role + "Units";
    const std::string textName = role + "String";
    if (element.HasAttribute(unitsName)) {
        double display = 0.0;
        element.GetAttribute(unitsName, &display);
        out = law.valueFromDisplay(display).get<T>();
        return true;
    }
    if (element.HasAttribute(textName)) {
        out = law.valueFromText(VexString(element.GetAttribute(textName))).get<T>();
        return true;
    }
    if (element.HasAttribute(role)) {
        element.GetAttribute(role, &out);
        return true;
    }
    return false;
}

// Limits default to the law's own; a default must be written in one form.
template <typename T> void readLimits(const ticpp::Element& element, CSVContainer<T>& holder)
{
    // The law is dereferenced unchecked, so the holder's class id must have one; declaredClassId
    // sees to that for classes other than "PERCENT", which does not come here.
    const ControlLawBase& law = *getControlLaw(holder.svClassId);
    if (!readLimitForm(element, law, "Min", holder.min))
        holder.min = law.getMinValue().get<T>();
    if (!readLimitForm(element, law, "Max", holder.max))
        holder.max = law.getMaxValue().get<T>();
    // No form matched, so "Default" is known to be absent. Reading it as a required attribute
    // raises the error for the missing default.
    if (!readLimitForm(element, law, "Default", holder.defaultValue))
        element.GetAttribute("Default", &holder.defaultValue);
}

// A declaration under the "PERCENT" class reads none of its limits: it takes
// those of its type's plain law and the zero (or empty) default, which the
// untyped reading of a percent widens to 0..100.
template <typename T> void takePlainLimits(CSVContainer<T>& holder)
{
    const ControlLaw<T>& law = defaultControlLaw<T>();
    holder.min = law.getMin();
    holder.max = law.getMax();
    holder.defaultValue = T {};
}

std::string locationOf(const ticpp::Element& element)
{
    std::string location;
    getXmlLocation(element, location);
    return location;
}

// Ties a boolean attribute to its bit. whenAbsent also applies to an attribute that is present but
// empty, because getBoolAttribute treats both alike.
struct FlagAttribute
{
    const char* name;
    std::uint32_t bit;
    bool whenAbsent;
};

// A declaration with none of these attributes gets SVFlagInPreset | SVFlagInCurrent, the two
// entries whose default is true.
constexpr FlagAttribute svFlagAttributes[] {
    { "Developer", SVFlagDeveloper, false },
    { "Sensor", SVFlagSensor, false },
    { "Protected", SVFlagProtected, false },
    { "Modified", SVFlagModified, false },
    { "Event", SVFlagEvent, false },
    { "Readonly", SVFlagReadonly, false },
    { "InPreset", SVFlagInPreset, true },
    { "NoInitialSet", SVFlagNoInitialSet, false },
    { "InCurrent", SVFlagInCurrent, true },
};

// All three default to true, so these attributes are needed only to switch something off.
constexpr FlagAttribute instanceFlagAttributes[] {
    { "Enabled", SVInstanceEnabled, true },
    { "UseMinOut", SVInstanceUseMinOut, true },
    { "UseMaxOut", SVInstanceUseMaxOut, true },
};

// The array is taken by reference so that N, and with it the loop's range, is deduced from the
// table. A text other than "true" or "false" throws before a word is returned.
template <std::size_t N> std::uint32_t readFlagWord(const ticpp::Element& element, const FlagAttribute (&attributes)[N])
{
    std::uint32_t word = 0;
    for (const FlagAttribute& attribute : attributes)
        if (CParser::getBoolAttribute(element, attribute.name, attribute.whenAbsent))
            word |= attribute.bit;
    return word;
}

// The untyped declaration: its law's value type picks the reading.
SVDefinitionBase* readUntyped(const ticpp::Element& element, StructureMember* parent, std::uint16_t classId)
{
    const int typeCode = getControlLaw(classId)->getType();
    if (TypedReader read = readerByType(typeCode))
        return read(element, parent, classId);
    if (typeCode == static_cast<int>(VexValueType::Percent)) {
        // Percent has no row in the table and is read directly. Its range is set to 0..100 after
        // the reading, whatever limits the reading gave; the definition is in parent by then and
        // is changed through the returned pointer.
        SVDefinition<VexPercent>* definition = CSVParser::parseStateVariable<VexPercent>(element, parent, classId);
        definition->setMin(VexPercent(0.0));
        definition->setMax(VexPercent(100.0));
        return definition;
    }
    // Units and Error laws have no state variables of their own type.
    std::uint16_t svId = 0;
    // The id is read merely to name the state variable in the message.
    element.GetAttribute("ID", &svId);
    VexStringOStream message;
    message << "Unsupported control law value type while parsing SV: " << svId;
    throw TQ2Exception(message.str());
}

} // namespace

// Entry point for a declaration of any kind. A typed element name fixes the value type itself,
// whatever type the class's law has; only "StateVariable" asks the law. Unknown names throw.
SVDefinitionBase* CSVParser::parseStateVariable(const ticpp::Element& element, StructureMember* parent)
{
    const std::uint16_t classId = declaredClassId(element);
    const std::string elementName = element.Value();
    if (elementName == "StateVariable") {
        SVDefinitionBase* definition = nullptr;
        // The guard takes a callable, so the result comes out through the captured variable. It
        // also covers the error for an unsupported law type, which is thrown outside the typed
        // reader's own guard.
        guardElement(locationOf(element), [&] { definition = readUntyped(element, parent, classId); });
        return definition;
    }
    if (TypedReader read = readerByName(elementName))
        return read(element, parent, classId);
    throw TQ2Exception("Unknown SV Type");
}

// Reads one declaration as type T and returns the definition, which parent owns. The pointer lets
// readUntyped adjust the range afterwards.
template <typename T>
SVDefinition<T>* CSVParser::parseStateVariable(
    const ticpp::Element& element, StructureMember* parent, std::uint16_t classId)
{
    const std::string location = locationOf(element);
    SVDefinition<T>* added = nullptr;
    guardElement(location, [&] {
        CSVContainer<T> holder(0, classId);
        element.GetAttribute("ID", &holder.svId);
        holder.name = element.GetAttribute("Name");
        holder.alias = element.GetAttribute("Alias", false);
        parseSvFlags(element, holder.flags);
        parseOverrideFlags(element, holder.instanceFlags);
        // Under the "PERCENT" class, limits and default written on the element are ignored and the
        // range check is skipped; other classes must give a default.
        if (classId == percentClassId) {
            takePlainLimits(holder);
        } else {
            readLimits(element, holder);
            holder.validateRange(false);
        }
        const VexString condition = element.GetAttribute("Condition", false);

        auto definition = std::make_unique<SVDefinition<T>>(holder.svId, classId, holder.name, holder.alias,
            holder.flags, holder.instanceFlags, holder.min, holder.max, holder.defaultValue);
        // Properties are read while the unique_ptr still owns the definition, so a failure up to
        // here frees it and parent stays unchanged.
        parseProperties(element, definition.get());
        definition->setCondition(condition);
        definition->setSourceLocation(location);
        // Taken before release() gives up the pointer; the loop below and the caller still need
        // it.
        added = definition.get();
        parent->addMember(definition.release());

        // From here on the definition stays in parent whatever fails.
        for (const ticpp::Element child : element.ChildElements()) {
            // Labels and attribute values go into the state variable's own definition, whereas a
            // binding goes into parent beside it, tied by name. Other children are skipped; the
            // property elements among them were read above.
            const std::string childName = child.Value();
            if (childName == "Enum") {
                auto label = std::make_unique<EnumDefinition>(VexString(child.GetText()), false);
                label->setSourceLocation(locationOf(child));
                added->addMember(label.release());
            } else if (childName == "Binding") {
                parseBinding(child, parent, holder.name);
            } else if (childName == "AttributeValue") {
                parseSvAttributeValue(child, added);
            }
        }
    });
    return added;
}

// Used with the name of the enclosing state variable for nested bindings. With an empty svName the
// element must name its state variable in "StateVariable".
void CSVParser::parseBinding(const ticpp::Element& element, StructureMember* parent, const VexString& svName)
{
    const std::string location = locationOf(element);
    guardElement(location, [&] {
        const VexString boundSv = svName.empty() ? VexString(element.GetAttribute("StateVariable")) : svName;
        VexString daName;
        VexString parameterName;
        // Two spellings lead to the same definition: "DeviceAbstraction" with a required
        // "Parameter", or "Param" alone. Param="Vol" binds to p_param of Vol. The first spelling
        // wins if both occur.
        if (element.HasAttribute("DeviceAbstraction")) {
            daName = element.GetAttribute("DeviceAbstraction");
            parameterName = element.GetAttribute("Parameter");
        } else {
            // The one parameter of the built-in parameter and sensor types.
            daName = element.GetAttribute("Param");
            parameterName = "p_param";
        }
        DAParameterIndex index;
        // Optional, so a missing index keeps the value that DAParameterIndex starts with.
        element.GetAttribute("IndexX", &index.x, false);
        element.GetAttribute("IndexY", &index.y, false);
        const VexString condition = element.GetAttribute("Condition", false);
        const VexString script = element.GetAttribute("Script", false);
        const bool rawCopy = getBoolAttribute(element, "RawCopy", false);
        const bool onChange = getBoolAttribute(element, "OnChange", false);

        auto binding
            = std::make_unique<BindingDefinition>(boundSv, daName, parameterName, rawCopy, onChange, index, script);
        binding->setCondition(condition);
        binding->setSourceLocation(location);
        parent->addMember(binding.release());
    });
}

void CSVParser::parseSvAttributeValue(const ticpp::Element& element, SVDefinitionBase* svDefinition)
{
    const VexString attributeName = element.GetAttribute("Name");
    const VexString condition = element.GetAttribute("Condition", false);
    // Without a script nothing is added, though "Name" has been read by then and is required all
    // the same.
    if (!element.HasAttribute("Script"))
        return;
    auto value = std::make_unique<AttributeValueDefinition>(attributeName, VexString(element.GetAttribute("Script")));
    value->setCondition(condition);
    svDefinition->addMember(value.release());
}

// Overwrites flags with a complete word and does not merge with what the caller had there.
void CSVParser::parseSvFlags(const ticpp::Element& element, std::uint32_t& flags)
{
    flags = readFlagWord(element, svFlagAttributes);
}

void CSVParser::parseOverrideFlags(const ticpp::Element& element, std::uint16_t& flags)
{
    // The word is built in 32 bits and cut to 16, so the instance flags must lie in the low 16
    // bits to survive.
    flags = static_cast<std::uint16_t>(readFlagWord(element, instanceFlagAttributes));
}

// Instantiates the reader for the types that the TQ2_SV_CONTAINER_TYPES list passes to this macro,
// so that other translation units can link against the template defined above.
#define TQ2_SV_READER(T)                                                                                               \
    template SVDefinition<T>* CSVParser::parseStateVariable<T>(const ticpp::Element&, StructureMember*, std::uint16_t);
TQ2_SV_CONTAINER_TYPES(TQ2_SV_READER)
#undef TQ2_SV_READER

} // namespace TQ2
