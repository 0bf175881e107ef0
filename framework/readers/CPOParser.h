#pragma once

#include "readers/CAttributeParser.h"
#include "readers/CSVParser.h"
#include "readers/ticpp/Document.h"
#include "values/LocalObjectAddress.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TQ2 {

class CPOClassInfo;
class DeviceConfig;
class ObjectInstanceConfig;
class StructureMember;
class VexObjectSettings;
class VexObjectStructure;

// Reads processing-object and virtual-device class documents into class
// structures, registers a copy of each under its class id and name, and
// files the class's change script. Reading evaluates nothing: conditions,
// counts, references and scripts stay texts on the members until a class is
// instantiated. Every failure is a TQ2Exception whose message ends with the
// location lines of the elements it passed through, innermost first.
class CPOParser : public CSVParser, public CAttributeParser
{
public:
    CPOParser() = default;
    ~CPOParser() override = default;

    void parseText(CPOClassInfo& info, const std::string& text);
    // A failure gains an "IN FILE : " line naming the file.
    void parseFile(CPOClassInfo& info, const std::string& fileName);
    // The document's "ProcessingObject", else its "VirtualDevice". A class id
    // stays taken in info even when the class fails to read.
    virtual void parse(CPOClassInfo& info, ticpp::Document& document);
    // Builds, registers and scripts one class from its root element; the
    // document only names the structure's source.
    virtual void parseClass(CPOClassInfo& info, const ticpp::Element& element, const ticpp::Document& document);

    void parseObjectDefinition(const ticpp::Element& element, VexObjectStructure* structure);
    void parseDefinition(const ticpp::Element& element, StructureMember* member);
    // The body dispatcher: each child element goes to its reader with the
    // member being filled; unknown names are passed over.
    void parseChildElements(const ticpp::Element& element, StructureMember* member);

    void parsePort(const ticpp::Element& element, StructureMember* parent, bool isInput);
    void parseChildObject(const ticpp::Element& element, StructureMember* parent);
    void parseSetVariable(const ticpp::Element& element, StructureMember* parent);
    // "" none, "Audio" 1, "Logic" 2, "Signal Name" 4, "Response" 8, "Any"
    // every bit; any other text throws.
    static void parsePortType(const std::string& text, std::uint32_t& mask);

    // Repetition groups, "If" and "Layout": the member is attached before its
    // children are read. Other names are passed over.
    void parseGroup(const ticpp::Element& element, StructureMember* parent);
    void parseLayoutSection(const ticpp::Element& element, StructureMember* parent);

    // The device abstraction's member, then the members of the parameter
    // values written inside it, both appended to parent.
    void parseDeviceAbstraction(const ticpp::Element& element, StructureMember* parent);
    // A preset name is the enclosing DeviceAbstraction's; without one the
    // element names its device abstraction itself.
    template <typename T>
    static void parseParameterValue(
        const ticpp::Element& element, StructureMember* parent, const std::string& presetDeviceAbstractionName);

    // Instances of a design. parseDevice reads the "VirtualDeviceInstance"
    // children of a "Device" into config; VD ids must be unique per device,
    // and object ids per VD across all nesting levels.
    void parseDevice(const ticpp::Element& element, DeviceConfig& config);
    // One "ProcessingObjectInstance" (with its nested ones) as a new child of
    // parent; every failure gains the element's line.
    void parseObjectInstance(const ticpp::Element& element, std::uint8_t vdId, ObjectInstanceConfig& parent);
    // SV values, then attribute values.
    static void parseInstanceValues(const ticpp::Element& element, VexObjectSettings& settings);
    // "DeviceAbstraction" property maps, then "Param" paths, each replacing
    // an earlier map of its device abstraction.
    static void parseDeviceAbstractionInstance(const ticpp::Element& element, VexObjectSettings& settings);
    // "User" elements with their rights letters and SV rights.
    static void parseUserRights(const ticpp::Element& element, ObjectInstanceConfig& config);
    // Values, device-abstraction maps, then property elements of one instance.
    static void readInstanceSettings(const ticpp::Element& element, VexObjectSettings& settings);

    // Kept for the instance reader, which empties them for every device.
    std::vector<std::uint8_t> vdIdsInUse;
    std::vector<LocalObjectAddress> objectAddressesInUse;

private:
    using ParameterValueReader = void (*)(const ticpp::Element&, StructureMember*, const std::string&);
    // The reader of a parameter-value element, or null for another name.
    static ParameterValueReader parameterValueReader(const std::string& elementName);
};

} // namespace TQ2
