/*
 * Turns a class document into a tree of structure members, registers it and files its change
 * script. parse checks the version and claims the class id, then parseClass builds the structure
 * and hands its body to parseChildElements, which picks a reader for each child by element name. A
 * reader gets the member being filled as parent; ports come back to the dispatcher with themselves
 * as parent, so nested XML becomes nested members. Registration follows only after the whole body
 * has been read, so a class whose body fails is not registered.
 */
#include "readers/CPOParser.h"

#include "definitions/ExpandInfoMember.h"
#include "definitions/InputDefinition.h"
#include "definitions/OutputDefinition.h"
#include "definitions/VexObjectDefinition.h"
#include "definitions/VexObjectStructure.h"
#include "objects/ClassRegistries.h"
#include "readers/CPOClassInfo.h"
#include "readers/ReaderGuard.h"
#include "scripting/ScriptedProcessingObjectFactory.h"
#include "values/TQ2Exception.h"

#include <map>
#include <memory>
#include <stdexcept>

namespace TQ2 {

namespace {

using BodyReader = void (*)(CPOParser&, const ticpp::Element&, StructureMember*);

// Fits the static reader to the table's function type, whose parser argument is not needed here;
// the instantiation fixes the value type.
template <typename T> void readAttribute(CPOParser&, const ticpp::Element& element, StructureMember* member)
{
    CAttributeParser::parseAttribute<T>(element, member);
}

void readProperty(CPOParser&, const ticpp::Element& element, StructureMember* member)
{
    CParser::parseProperty(element, member);
}

void readStateVariable(CPOParser&, const ticpp::Element& element, StructureMember* member)
{
    CSVParser::parseStateVariable(element, member);
}

// The reader of each element a class, group or port body may hold. A block
// property is not among them: bodies pass it over, while ports and device
// abstractions read it with their own property pass.
const std::map<std::string, BodyReader>& bodyReaders()
{
    // Built once, on first use, and only read afterwards. The lambdas in it capture nothing and so
    // convert to plain function pointers; the parser arrives as an argument, which lets one table
    // serve every CPOParser.
    static const std::map<std::string, BodyReader> readers = [] {
        std::map<std::string, BodyReader> table;
        table["Input"] = [](CPOParser& p, const ticpp::Element& e, StructureMember* m) { p.parsePort(e, m, true); };
        table["Output"] = [](CPOParser& p, const ticpp::Element& e, StructureMember* m) { p.parsePort(e, m, false); };
        for (const char* name : { "PerChannel", "PerBand", "PerSlot", "Loop", "Layout", "If" })
            table[name] = [](CPOParser& p, const ticpp::Element& e, StructureMember* m) { p.parseGroup(e, m); };
        table["ProcessingObject"]
            = [](CPOParser& p, const ticpp::Element& e, StructureMember* m) { p.parseChildObject(e, m); };
        table["DeviceAbstraction"]
            = [](CPOParser& p, const ticpp::Element& e, StructureMember* m) { p.parseDeviceAbstraction(e, m); };
        table["Binding"] = [](CPOParser&, const ticpp::Element& e, StructureMember* m) {
            CSVParser::parseBinding(e, m, VexString());
        };
        for (const char* name : { "StateVariable", "ByteStateVariable", "UByteStateVariable", "WordStateVariable",
                 "UWordStateVariable", "LongStateVariable", "ULongStateVariable", "Long64StateVariable",
                 "ULong64StateVariable", "Float32StateVariable", "Float64StateVariable", "StringStateVariable",
                 "BlockStateVariable", "BigBlockStateVariable" })
            table[name] = &readStateVariable;
        for (const char* name : { "Property", "ByteProperty", "UByteProperty", "WordProperty", "UWordProperty",
                 "LongProperty", "ULongProperty", "Long64Property", "ULong64Property", "Float32Property",
                 "Float64Property", "StringProperty" })
            table[name] = &readProperty;
        for (const char* name : { "FromInput", "ToOutput", "FromDA", "LayoutDA", "ToDA" })
            table[name] = [](CPOParser& p, const ticpp::Element& e, StructureMember* m) { p.parseLayoutSection(e, m); };
        table["ByteAttribute"] = &readAttribute<signed char>;
        table["UByteAttribute"] = &readAttribute<unsigned char>;
        table["WordAttribute"] = &readAttribute<short>;
        table["UWordAttribute"] = &readAttribute<unsigned short>;
        // "Long" maps to int, not to C++ long, whose width differs between platforms; 64-bit
        // values have names of their own.
        table["LongAttribute"] = &readAttribute<int>;
        table["ULongAttribute"] = &readAttribute<unsigned int>;
        table["Long64Attribute"] = &readAttribute<long long>;
        table["ULong64Attribute"] = &readAttribute<unsigned long long>;
        table["Float32Attribute"] = &readAttribute<float>;
        table["Float64Attribute"] = &readAttribute<double>;
        table["StringAttribute"] = &readAttribute<VexString>;
        table["BlockAttribute"] = &readAttribute<VexBlock>;
        table["BigBlockAttribute"] = &readAttribute<VexBigBlock>;
        table["SetVariable"]
            = [](CPOParser& p, const ticpp::Element& e, StructureMember* m) { p.parseSetVariable(e, m); };
        return table;
    }();
    return readers;
}

std::string locationOf(const ticpp::Node& node)
{
    std::string location;
    getXmlLocation(node, location);
    return location;
}

// Class ids are unique per kind among the documents read with one record;
// the id is taken before the body is read.
void claimClassId(
    std::map<std::uint32_t, std::string>& names, std::uint32_t classId, const std::string& className, const char* kind)
{
    // Looked up before the insert so that the message can name both classes: "Gain" with id 7
    // followed by "Mixer" with id 7 gives "PO xml class ID already used: Mixer also used by Gain".
    // Reading one class twice with the same record fails too.
    const auto used = names.find(classId);
    if (used != names.end())
        throw std::runtime_error(
            std::string(kind) + " xml class ID already used: " + className + " also used by " + used->second);
    names[classId] = className;
}

} // namespace

void CPOParser::parseText(CPOClassInfo& info, const std::string& text)
{
    try {
        ticpp::Document document;
        document.Parse(text);
        parse(info, document);
    } catch (const std::exception& e) {
        throw TQ2Exception(e.what());
    }
}

void CPOParser::parseFile(CPOClassInfo& info, const std::string& fileName)
{
    try {
        ticpp::Document document(fileName);
        document.LoadFile();
        parse(info, document);
    } catch (TQ2Exception& e) {
        // This handler must stand before the general one: it extends the exception in place, and
        // the bare throw passes on that same object. Other exceptions, such as one from loading,
        // become a TQ2Exception with their own text only.
        e.appendMessage("IN FILE : " + fileName);
        throw;
    } catch (const std::exception& e) {
        throw TQ2Exception(e.what());
    }
}

void CPOParser::parse(CPOClassInfo& info, ticpp::Document& document)
{
    ticpp::Element root = document.FirstChildElement("ProcessingObject", false);
    // Settled before root is reassigned, as it rests on the first lookup having found nothing.
    // That lookup may come back empty, the second may not; with both elements present only the
    // processing object is read.
    const bool isVirtualDevice = !root;
    if (isVirtualDevice)
        root = document.FirstChildElement("VirtualDevice");

    guardElement(locationOf(root), [&] {
        std::uint32_t version = 0;
        root.GetAttribute("Version", &version);
        if (version != 1)
            throw TQ2Exception("PO xml version mismatch, provided: " + std::to_string(version) + " expected: 1\n");
        std::uint32_t classId = 0;
        root.GetAttribute("ClassID", &classId);
        const std::string className = root.GetAttribute("ClassName");
        if (isVirtualDevice)
            claimClassId(info.vdClassNames, classId, className, "VD");
        else
            claimClassId(info.poClassNames, classId, className, "PO");
        parseClass(info, root, document);
    });
}

void CPOParser::parseClass(CPOClassInfo& info, const ticpp::Element& element, const ticpp::Document& document)
{
    guardElement(locationOf(element), [&] {
        // Taken from the element itself, since a design calls this directly without going through
        // parse.
        const std::string kind = element.Value();
        if (kind == "VirtualDevice")
            info.isVirtualDevice = true;
        else if (kind == "ProcessingObject")
            info.isVirtualDevice = false;
        else
            throw TQ2Exception("Unknown object type: " + kind);
        element.GetAttribute("ClassID", &info.classId);
        info.className = element.GetAttribute("ClassName");

        const ticpp::Element script = element.FirstChildElement("OnSvChangeScript", false);
        // Assigned even without a script element, or the script of the class read before into the
        // same record would be filed for this one.
        info.changeScript = script ? script.GetText() : std::string();

        // Owned here until the end of the guarded block, so a failure in the body frees it; the
        // registry works from its own copy.
        std::unique_ptr<VexObjectStructure> structure(createProcessingObjectStructure(info.classId));
        structure->setSourceLocation("IN FILE : " + document.Value());
        parseObjectDefinition(element, structure.get());

        if (info.isVirtualDevice)
            registerVDClass(info.classId, info.className, *structure);
        else
            registerProcessingObjectClass(info.classId, info.className, *structure);
        getScriptedProcessingObjectFactory().addScriptedClass(info.classId, info.initScript, info.changeScript);

        // emplace does not overwrite, so without the clear a property left from an earlier class
        // would win over one of the same name. As this comes last, a class whose body fails leaves
        // the earlier properties next to its own id and name.
        info.properties.clear();
        for (const auto& property : structure->getPropertyMap())
            info.properties.emplace(property.first, property.second);
    });
}

void CPOParser::parseObjectDefinition(const ticpp::Element& element, VexObjectStructure* structure)
{
    parseDefinition(element, structure);
}

// Class bodies and port bodies both come through here, so a port may hold the same elements as a
// class.
void CPOParser::parseDefinition(const ticpp::Element& element, StructureMember* member)
{
    parseChildElements(element, member);
}

void CPOParser::parseChildElements(const ticpp::Element& element, StructureMember* member)
{
    const auto& readers = bodyReaders();
    for (const ticpp::Element child : element.ChildElements()) {
        const std::string name = child.Value();
        const auto reader = readers.find(name);
        // The table goes first; a name it lacks may still be a parameter value. No enclosing
        // device abstraction is known at this point, hence the empty preset name.
        if (reader != readers.end())
            reader->second(*this, child, member);
        else if (const ParameterValueReader valueReader = parameterValueReader(name))
            valueReader(child, member, std::string());
    }
}

void CPOParser::parsePort(const ticpp::Element& element, StructureMember* parent, bool isInput)
{
    const std::string location = locationOf(element);
    guardElement(location, [&] {
        const VexString name = element.GetAttribute("Name");
        std::uint32_t mask = 0;
        parsePortType(element.GetAttribute("Type"), mask);
        const VexString condition = element.GetAttribute("Condition", false);

        std::unique_ptr<StructureMember> port;
        if (isInput)
            port = std::make_unique<InputDefinition>(name, mask);
        else
            port = std::make_unique<OutputDefinition>(name, mask);
        port->setSourceLocation(location);
        // This pass picks up block properties, which the dispatcher called below leaves out.
        parseProperties(element, port.get());
        port->setCondition(condition);
        parseDefinition(element, port.get());
        // Attached only when complete: until here the smart pointer owns the port, so a failure in
        // its body frees it and leaves the parent unchanged. Groups work the other way round.
        parent->addMember(port.release());
    });
}

void CPOParser::parseChildObject(const ticpp::Element& element, StructureMember* parent)
{
    const std::string location = locationOf(element);
    guardElement(location, [&] {
        std::uint16_t classId = 0;
        // The ID wins over the name. A name is turned into an id right now, not at instantiation,
        // so what counts is the registry as it stands during this read.
        if (element.HasAttribute("ClassID")) {
            std::uint32_t wide = 0;
            element.GetAttribute("ClassID", &wide);
            classId = static_cast<std::uint16_t>(wide);
        } else {
            classId = getProcessingObjectClassId(VexString(element.GetAttribute("ClassName")));
        }
        const VexString name = element.GetAttribute("Name");
        // Must be a number, but the child takes the next free object id when built.
        std::uint32_t unusedId = 0;
        element.GetAttribute("ID", &unusedId);

        // Only the class id and name are recorded; the body of the element is not read.
        auto* child = new VexObjectDefinition(classId, name);
        parent->addMember(child);
        child->setSourceLocation(location);
    });
}

void CPOParser::parseSetVariable(const ticpp::Element& element, StructureMember* parent)
{
    guardElement(locationOf(element), [&] {
        static const std::map<std::string, std::uint32_t> targets { { "SVID", ExpandInfoMember::SvId },
            { "DAID", ExpandInfoMember::DaId }, { "ParamIndexX", ExpandInfoMember::IndexX },
            { "ParamIndexY", ExpandInfoMember::IndexY } };
        // An unlisted name is not refused but counts as SvId: "DAID" gives DaId, "Other" gives
        // SvId.
        const auto target = targets.find(element.GetAttribute("Variable"));
        const VexString expression = element.GetText(false);
        parent->addMember(
            new ExpandInfoMember(target != targets.end() ? target->second : ExpandInfoMember::SvId, expression));
    });
}

void CPOParser::parsePortType(const std::string& text, std::uint32_t& mask)
{
    static const std::map<std::string, std::uint32_t> types { { "", 0u }, { "Audio", 1u }, { "Logic", 2u },
        { "Signal Name", 4u }, { "Response", 8u }, { "Any", 0xFFFFFFFFu } };
    // The match is exact, so "audio" throws and leaves mask untouched. Each named type has a bit
    // of its own: "Any" shares one with all four, while the empty text gives 0 and shares none.
    const auto type = types.find(text);
    if (type == types.end())
        throw TQ2Exception("Unknown port type: " + text);
    mask = type->second;
}

} // namespace TQ2
