/*
 * Builds a DeviceAbstractionInterface from a "DeviceAbstraction" XML document. parseText and
 * parseFile differ in where the document comes from and how failures leave them; both end in
 * parse. There the root's type and name create the interface, then parameters are added type by
 * type, then ports, then the default properties. Parameters and ports share the helpers for ids,
 * dimensions and handing over definitions, so the same rules hold for both. The interface is
 * filled in place and reaches the caller only once every step has succeeded.
 */
#include "readers/DAParser.h"

#include "definitions/DAParameterDefinition.h"
#include "definitions/DeviceAbstractionInterface.h"
#include "definitions/IfDefinition.h"
#include "values/TQ2Exception.h"

#include <cstdint>
#include <memory>

namespace TQ2 {

namespace {

// A parameter's place in its type: the type number in the upper half.
std::uint32_t parameterId(const DeviceAbstractionInterface* interface, std::uint32_t elementId)
{
    // Type 3 with element 5 gives 3 * 65536 + 5 = 196613. The two halves stay apart for element
    // ids up to 65535.
    return interface->getTypeId() * 65536u + elementId;
}

// Sizes are signed here so that a negative attribute is still recognisable; callers cast to
// unsigned only after readDimensions has checked them.
struct Dimensions
{
    std::int32_t width = 1;
    std::int32_t height = 1;
    VexString widthProperty;
    VexString heightProperty;
};

// A negative size would become a huge unsigned element count when a device
// abstraction is made, so it is refused here.
Dimensions readDimensions(const ticpp::Element& element, std::uint32_t elementId)
{
    Dimensions d;
    // The false argument makes an attribute optional, and an absent one leaves the member's
    // default. Width='4' without Height therefore gives 4 by 1.
    element.GetAttribute("Width", &d.width, false);
    element.GetAttribute("Height", &d.height, false);
    element.GetAttribute("WidthProperty", &d.widthProperty, false);
    element.GetAttribute("HeightProperty", &d.heightProperty, false);
    // Zero passes; only negatives are refused. Cast to 32 bits unsigned, -1 would read as
    // 4294967295.
    if (d.width < 0 || d.height < 0)
        throw TQ2Exception("Negative Width or Height for DA parameter ID " + std::to_string(elementId));
    return d;
}

// The interface takes the definition only when its id is new; a refused one
// is deleted here.
void addDefinition(DeviceAbstractionInterface* interface, std::unique_ptr<DAParameterDefinitionBase> definition)
{
    // Ownership is released only after the call returns. Releasing first would leak the definition
    // when the interface throws on a duplicate id.
    interface->addParameterDefinition(definition.get());
    definition.release();
}

} // namespace

DeviceAbstractionInterface* DAParser::parseText(const std::string& xmlText)
{
    try {
        ticpp::Document document;
        document.Parse(xmlText);
        return parse(document);
    } catch (const std::exception& e) {
        // Only the message survives the conversion; the type of the original exception is lost to
        // the caller.
        throw TQ2Exception(e.what());
    }
}

DeviceAbstractionInterface* DAParser::parseFile(const std::string& fileName)
{
    // The constructor just records the name; LoadFile does the reading.
    ticpp::Document document(fileName);
    document.LoadFile();
    return parse(document);
}

DeviceAbstractionInterface* DAParser::parse(ticpp::Document& document)
{
    const ticpp::Element root = document.FirstChildElement("DeviceAbstraction");
    std::uint32_t version = 0;
    std::uint32_t type = 0;
    VexString name;
    // All three attributes are required, as none of the calls passes false. Type and name have to
    // be known before the interface can be constructed.
    root.GetAttribute("Version", &version);
    root.GetAttribute("Type", &type);
    root.GetAttribute("Name", &name);

    // Held by a unique_ptr so that an exception in any later step deletes the partly filled
    // interface.
    auto interface = std::make_unique<DeviceAbstractionInterface>(type, name);
    // Each call scans the root's children for one element name, so definitions are added grouped
    // by type and not in document order. A ByteParameter written after a StringParameter is still
    // added first, and when two elements share an id, the one from the later call is refused.
    parseParameterDefinitions<signed char>(root, "ByteParameter", interface.get());
    parseParameterDefinitions<unsigned char>(root, "UByteParameter", interface.get());
    parseParameterDefinitions<short>(root, "WordParameter", interface.get());
    parseParameterDefinitions<unsigned short>(root, "UWordParameter", interface.get());
    parseParameterDefinitions<int>(root, "LongParameter", interface.get());
    parseParameterDefinitions<unsigned int>(root, "ULongParameter", interface.get());
    parseParameterDefinitions<long long>(root, "Long64Parameter", interface.get());
    parseParameterDefinitions<unsigned long long>(root, "ULong64Parameter", interface.get());
    parseParameterDefinitions<float>(root, "Float32Parameter", interface.get());
    parseParameterDefinitions<double>(root, "Float64Parameter", interface.get());
    parseParameterDefinitions<VexString>(root, "StringParameter", interface.get());
    parseParameterDefinitions<VexBlock>(root, "BlockParameter", interface.get());
    // Ports follow the parameters and draw on the same ids, so an InPort with ID 5 clashes with a
    // parameter with ID 5.
    parsePortDefinitions(root, "InPort", interface.get(), true);
    parsePortDefinitions(root, "OutPort", interface.get(), false);

    // Only literal properties become defaults: a scripted one has nothing to
    // be evaluated against and goes with the collector.
    IfDefinition collector;
    parseProperties(root, &collector);
    interface->setDefaultProperties(collector.getPropertyMap());
    return interface.release();
}

// Min, Max and Default are read straight into T, and all three are required, as are ID and Name.
// With interface type 2, a LongParameter with ID 7 and Width 3 becomes definition 2 * 65536 + 7 =
// 131079, sized 3 by 1.
template <typename T>
void DAParser::parseParameterDefinitions(
    const ticpp::Element& element, const std::string& elementName, DeviceAbstractionInterface* interface)
{
    for (const ticpp::Element parameter : element.ChildElements(elementName)) {
        std::uint32_t id = 0;
        VexString name;
        T min {};
        T max {};
        T defaultValue {};
        parameter.GetAttribute("ID", &id);
        parameter.GetAttribute("Name", &name);
        parameter.GetAttribute("Min", &min);
        parameter.GetAttribute("Max", &max);
        parameter.GetAttribute("Default", &defaultValue);
        bool sensor = false;
        getBoolAttribute(parameter, "IsSensor", sensor, false, true);
        // Takes the bare element id, so an error message shows the number written in the document
        // and not the combined one.
        const Dimensions d = readDimensions(parameter, id);
        // The casts keep the values as they are, because readDimensions has already refused
        // negative sizes.
        addDefinition(interface,
            std::make_unique<DAParameterDefinition<T>>(parameterId(interface, id), name,
                sensor ? DAParameterSensor : 0u, min, max, defaultValue, static_cast<std::uint32_t>(d.width),
                static_cast<std::uint32_t>(d.height), d.widthProperty, d.heightProperty));
    }
}

// Unlike parameters, ports keep Min, Max and Default as strings whatever they contain, and all
// three may be absent. IsSensor is not read, so the flags argument is 0.
void DAParser::parsePortDefinitions(
    const ticpp::Element& element, const std::string& elementName, DeviceAbstractionInterface* interface, bool input)
{
    for (const ticpp::Element port : element.ChildElements(elementName)) {
        std::uint32_t id = 0;
        VexString name;
        VexString min;
        VexString max;
        VexString defaultValue;
        port.GetAttribute("ID", &id);
        port.GetAttribute("Name", &name);
        port.GetAttribute("Min", &min, false);
        port.GetAttribute("Max", &max, false);
        port.GetAttribute("Default", &defaultValue, false);
        const Dimensions d = readDimensions(port, id);
        const std::uint32_t fullId = parameterId(interface, id);
        const auto width = static_cast<std::uint32_t>(d.width);
        const auto height = static_cast<std::uint32_t>(d.height);
        const std::uint32_t portWord = 1;
        // Both branches pass the same arguments; only the definition class differs, so a change to
        // one argument list belongs in the other too.
        if (input)
            addDefinition(interface,
                std::make_unique<DAInPortDefinition<VexString>>(fullId, name, 0, portWord, min, max, defaultValue,
                    width, height, d.widthProperty, d.heightProperty));
        else
            addDefinition(interface,
                std::make_unique<DAOutPortDefinition<VexString>>(fullId, name, 0, portWord, min, max, defaultValue,
                    width, height, d.widthProperty, d.heightProperty));
    }
}

// The template body is visible only in this source file, so other callers depend on these
// instances. They match the twelve typed calls in parse.
template void DAParser::parseParameterDefinitions<signed char>(
    const ticpp::Element&, const std::string&, DeviceAbstractionInterface*);
template void DAParser::parseParameterDefinitions<unsigned char>(
    const ticpp::Element&, const std::string&, DeviceAbstractionInterface*);
template void DAParser::parseParameterDefinitions<short>(
    const ticpp::Element&, const std::string&, DeviceAbstractionInterface*);
template void DAParser::parseParameterDefinitions<unsigned short>(
    const ticpp::Element&, const std::string&, DeviceAbstractionInterface*);
template void DAParser::parseParameterDefinitions<int>(
    const ticpp::Element&, const std::string&, DeviceAbstractionInterface*);
template void DAParser::parseParameterDefinitions<unsigned int>(
    const ticpp::Element&, const std::string&, DeviceAbstractionInterface*);
template void DAParser::parseParameterDefinitions<long long>(
    const ticpp::Element&, const std::string&, DeviceAbstractionInterface*);
template void DAParser::parseParameterDefinitions<unsigned long long>(
    const ticpp::Element&, const std::string&, DeviceAbstractionInterface*);
template void DAParser::parseParameterDefinitions<float>(
    const ticpp::Element&, const std::string&, DeviceAbstractionInterface*);
template void DAParser::parseParameterDefinitions<double>(
    const ticpp::Element&, const std::string&, DeviceAbstractionInterface*);
template void DAParser::parseParameterDefinitions<VexString>(
    const ticpp::Element&, const std::string&, DeviceAbstractionInterface*);
template void DAParser::parseParameterDefinitions<VexBlock>(
    const ticpp::Element&, const std::string&, DeviceAbstractionInterface*);

} // namespace TQ2
