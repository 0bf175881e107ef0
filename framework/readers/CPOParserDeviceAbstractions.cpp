// Device abstractions of a class and the values their parameters are given.
#include "readers/CPOParser.h"

#include "definitions/DAParameterValueDefinition.h"
#include "definitions/DAReferenceDefinition.h"
#include "definitions/DeviceAbstractionDefinition.h"
#include "readers/ReaderGuard.h"
#include "values/DAParameterIndex.h"

#include <map>
#include <memory>

namespace TQ2 {

// Picks the parseParameterValue instantiation for an element name. An unknown name gives null,
// which parseDeviceAbstraction takes as "not a parameter value", so property elements and unknown
// children are passed over without an error.
CPOParser::ParameterValueReader CPOParser::parameterValueReader(const std::string& elementName)
{
    // Built once, on the first call. "ParameterValue" and "StringParameterValue" share the
    // VexString reading, so the 13 names cover 12 types.
    static const std::map<std::string, ParameterValueReader> readers {
        { "ParameterValue", &CPOParser::parseParameterValue<VexString> },
        { "ByteParameterValue", &CPOParser::parseParameterValue<signed char> },
        { "UByteParameterValue", &CPOParser::parseParameterValue<unsigned char> },
        { "WordParameterValue", &CPOParser::parseParameterValue<short> },
        { "UWordParameterValue", &CPOParser::parseParameterValue<unsigned short> },
        { "LongParameterValue", &CPOParser::parseParameterValue<int> },
        { "ULongParameterValue", &CPOParser::parseParameterValue<unsigned int> },
        { "Long64ParameterValue", &CPOParser::parseParameterValue<long long> },
        { "ULong64ParameterValue", &CPOParser::parseParameterValue<unsigned long long> },
        { "Float32ParameterValue", &CPOParser::parseParameterValue<float> },
        { "Float64ParameterValue", &CPOParser::parseParameterValue<double> },
        { "StringParameterValue", &CPOParser::parseParameterValue<VexString> },
        { "BlockParameterValue", &CPOParser::parseParameterValue<VexBlock> },
    };
    const auto reader = readers.find(elementName);
    return reader != readers.end() ? reader->second : nullptr;
}

namespace {

// A type number other than 0 wins; 0 names the type by its (maybe empty) name.
template <typename Definition, typename... Rest>
std::unique_ptr<DeviceAbstractionDefinition> makeDefinition(
    std::uint32_t id, std::uint32_t typeId, const VexString& typeName, const VexString& name, Rest&&... rest)
{
    // The two constructors differ in their second argument, a number or a name; the rest is
    // forwarded unchanged. Type 7 picks the first whatever the name is, and type 0 picks the
    // second even when the name is empty.
    if (typeId != 0)
        return std::make_unique<Definition>(id, typeId, name, std::forward<Rest>(rest)...);
    return std::make_unique<Definition>(id, typeName, name, std::forward<Rest>(rest)...);
}

} // namespace

// Adds the device abstraction to parent, then adds the parameter values nested in the element to
// the same parent. The values are thus siblings of the definition and refer to it by name, not by
// pointer.
void CPOParser::parseDeviceAbstraction(const ticpp::Element& element, StructureMember* parent)
{
    std::string location;
    getXmlLocation(element, location);
    guardElement(location, [&] {
        const VexString name = element.GetAttribute("Name");
        std::uint32_t id = 0;
        element.GetAttribute("ID", &id);
        std::uint32_t typeId = 0;
        VexString typeName;
        // "TypeName" is required when "Type" is absent and is not read otherwise. Type="0"
        // therefore leaves number 0 with an empty name, and makeDefinition passes on that empty
        // name.
        if (element.HasAttribute("Type"))
            element.GetAttribute("Type", &typeId);
        else
            typeName = element.GetAttribute("TypeName");
        const VexString condition = element.GetAttribute("Condition", false);
        const VexString reference = element.GetAttribute("Reference", false);
        const VexString referenceScript = element.GetAttribute("ReferenceScript", false);

        std::unique_ptr<DeviceAbstractionDefinition> definition;
        // An empty "Reference" counts as absent, and a non-empty one hides "ReferenceScript". The
        // last argument tells the two apart: false for a plain reference, true for a script.
        if (!reference.empty())
            definition = makeDefinition<DAReferenceDefinition>(id, typeId, typeName, name, reference, false);
        else if (!referenceScript.empty())
            definition = makeDefinition<DAReferenceDefinition>(id, typeId, typeName, name, referenceScript, true);
        else
            definition = makeDefinition<DeviceAbstractionDefinition>(id, typeId, typeName, name);
        // Filled in while the unique_ptr still owns the definition, so an exception from a
        // property frees it and parent never sees it.
        parseProperties(element, definition.get());
        definition->setCondition(condition);
        definition->setSourceLocation(location);
        parent->addMember(definition.release());

        // Second walk over the children that parseProperties has just seen; this one picks out the
        // parameter values. The definition already belongs to parent, so an error in a value
        // leaves it, and the values before it, in place.
        for (const ticpp::Element child : element.ChildElements())
            if (const ParameterValueReader reader = parameterValueReader(child.Value()))
                reader(child, parent, name);
    });
}

// Serves both nested values, which get the name of the enclosing device abstraction, and
// free-standing ones, which get an empty preset name and must carry "DeviceAbstraction"
// themselves.
template <typename T>
void CPOParser::parseParameterValue(
    const ticpp::Element& element, StructureMember* parent, const std::string& presetDeviceAbstractionName)
{
    // A non-empty preset name wins, and a "DeviceAbstraction" attribute on a nested value is then
    // not looked at.
    const VexString daName(
        presetDeviceAbstractionName.empty() ? element.GetAttribute("DeviceAbstraction") : presetDeviceAbstractionName);
    const VexString parameter = element.GetAttribute("Parameter");
    // A missing index stays 0, so IndexX="2" alone addresses (2, 0).
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    element.GetAttribute("IndexX", &x, false);
    element.GetAttribute("IndexY", &y, false);
    const VexString condition = element.GetAttribute("Condition", false);

    std::unique_ptr<DAParameterValueDefinition<T>> value;
    // Presence decides, not content: even an empty "Script" takes this branch. The element's text
    // is then not read and T {} merely fills the place of the fixed value.
    if (element.HasAttribute("Script")) {
        value = std::make_unique<DAParameterValueDefinition<T>>(
            daName, parameter, DAParameterIndex(x, y), T {}, VexString(element.GetAttribute("Script")));
    } else {
        T fixed {};
        element.GetText(&fixed);
        value = std::make_unique<DAParameterValueDefinition<T>>(daName, parameter, DAParameterIndex(x, y), fixed);
    }
    value->setCondition(condition);
    parent->addMember(value.release());
}

// The template's body stands in this source file, so other translation units can link only against
// the instantiations listed here.
#define TQ2_PARAMETER_VALUE_READER(T)                                                                                  \
    template void CPOParser::parseParameterValue<T>(const ticpp::Element&, StructureMember*, const std::string&);
TQ2_PARAMETER_VALUE_READER(signed char)
TQ2_PARAMETER_VALUE_READER(unsigned char)
TQ2_PARAMETER_VALUE_READER(short)
TQ2_PARAMETER_VALUE_READER(unsigned short)
TQ2_PARAMETER_VALUE_READER(int)
TQ2_PARAMETER_VALUE_READER(unsigned int)
TQ2_PARAMETER_VALUE_READER(long long)
TQ2_PARAMETER_VALUE_READER(unsigned long long)
TQ2_PARAMETER_VALUE_READER(float)
TQ2_PARAMETER_VALUE_READER(double)
TQ2_PARAMETER_VALUE_READER(VexString)
TQ2_PARAMETER_VALUE_READER(VexBlock)
#undef TQ2_PARAMETER_VALUE_READER

} // namespace TQ2
