// The structural elements of a class body: repetition groups, "If",
// "Layout" and the layout sections.
#include "readers/CPOParser.h"

#include "definitions/FromDADefinition.h"
#include "definitions/FromInputDefinition.h"
#include "definitions/IfDefinition.h"
#include "definitions/LayoutDADefinition.h"
#include "definitions/LayoutDefinition.h"
#include "definitions/MemberGroup.h"
#include "definitions/StartDelta.h"
#include "definitions/ToDADefinition.h"
#include "definitions/ToOutputDefinition.h"
#include "values/TQ2Exception.h"

#include <memory>

namespace TQ2 {

namespace {

// What sets one kind of repetition group apart from another: the MemberGroup kind and the texts
// that readGroup falls back on when "Name" or "NumberScript" is absent or empty.
struct GroupKind
{
    std::uint32_t kind;
    const char* defaultName; // null: always "Loop"
    const char* defaultCount;
};

// The result points at a function-local static, so it stays valid after the call and must not be
// deleted. Null means that the element is no repetition group, and parseGroup then goes on to try
// "If".
const GroupKind* groupKind(const std::string& elementName)
{
    static const GroupKind perChannel { MemberGroup::PerChannel, "Channel", "NumChans" };
    static const GroupKind perBand { MemberGroup::PerBand, "Band", "NumBands" };
    static const GroupKind perSlot { MemberGroup::PerSlot, "Slot", "NumSlots" };
    static const GroupKind loop { MemberGroup::Loop, nullptr, "" };
    if (elementName == "PerChannel")
        return &perChannel;
    if (elementName == "PerBand")
        return &perBand;
    if (elementName == "PerSlot")
        return &perSlot;
    if (elementName == "Loop")
        return &loop;
    return nullptr;
}

// An absent or empty text takes the default.
VexString textOr(const ticpp::Element& element, const char* name, const char* defaultText)
{
    const std::string text = element.GetAttribute(name, false);
    return VexString(text.empty() ? defaultText : text);
}

// An absent attribute leaves value untouched, so the default it was initialised with is what comes
// back.
std::uint32_t numberOr(const ticpp::Element& element, const char* name, std::uint32_t defaultValue)
{
    std::uint32_t value = defaultValue;
    element.GetAttribute(name, &value, false);
    return value;
}

// Builds the group without attaching it. Source location, condition and body are added by
// parseGroup, which treats groups, layouts and "If" alike from there on.
std::unique_ptr<MemberGroup> readGroup(const ticpp::Element& element, const GroupKind& kind)
{
    // The null defaultName of "Loop" is replaced here because textOr may turn its default into a
    // std::string, which must not be built from a null pointer.
    const VexString name = textOr(element, "Name", kind.defaultName ? kind.defaultName : "");
    const VexString count = textOr(element, "NumberScript", kind.defaultCount);
    // The two ID series start at 0 with step 1 by default, while the parameter indices below have
    // step 0. With no attributes given, the four pairs are (0, 1), (0, 1), (0, 0) and (0, 0).
    const std::uint32_t svStart = numberOr(element, "SVIDStart", 0);
    const std::uint32_t svStep = numberOr(element, "SVIDStep", 1);
    const std::uint32_t daStart = numberOr(element, "DAIDStart", 0);
    const std::uint32_t daStep = numberOr(element, "DAIDStep", 1);
    const std::uint32_t xStart = numberOr(element, "ParamIndexStartX", 0);
    const std::uint32_t xStep = numberOr(element, "ParamIndexStepX", 0);
    const std::uint32_t yStart = numberOr(element, "ParamIndexStartY", 0);
    const std::uint32_t yStep = numberOr(element, "ParamIndexStepY", 0);
    const std::uint32_t id = numberOr(element, "ID", 0);

    // A "Name" written on a "Loop" element is read but not used: the null defaultName selects the
    // fixed text instead.
    auto group = std::make_unique<MemberGroup>(kind.kind, id, kind.defaultName ? name : VexString("Loop"), count,
        StartDelta(svStart, svStep), StartDelta(daStart, daStep), StartDelta(xStart, xStep), StartDelta(yStart, yStep));
    // These four setters are called only for attributes that are present, so the group keeps its
    // own initial values otherwise. An attribute that is present but empty still reaches its
    // setter.
    if (element.HasAttribute("Space"))
        group->setSpace(element.GetAttribute("Space"));
    if (element.HasAttribute("StartNumber"))
        group->setStartNumber(numberOr(element, "StartNumber", 1));
    if (element.HasAttribute("Delimiter"))
        group->setDelimiter(element.GetAttribute("Delimiter"));
    if (element.HasAttribute("Enums"))
        group->setEnumerationLists(element.GetAttribute("Enums"));
    return group;
}

// The type text must match exactly, including case and the blank in "Single Path"; anything else
// throws, and parent is left as it was.
std::unique_ptr<LayoutDefinition> readLayout(const ticpp::Element& element)
{
    const std::string type = element.GetAttribute("Type");
    if (type == "Single Path")
        return std::make_unique<LayoutDefinition>(LayoutDefinition::SinglePath);
    if (type == "Auto")
        return std::make_unique<LayoutDefinition>(LayoutDefinition::Auto);
    throw TQ2Exception("Unknown layout type: " + type);
}

} // namespace

// Turns one structural element into a member of parent and then reads the element's body into that
// new member. Elements of other names return without effect, unlike in parseLayoutSection, where
// an unknown name is an error.
void CPOParser::parseGroup(const ticpp::Element& element, StructureMember* parent)
{
    const std::string name = element.Value();
    std::unique_ptr<StructureMember> member;
    if (name == "Layout")
        member = readLayout(element);
    else if (const GroupKind* kind = groupKind(name))
        member = readGroup(element, *kind);
    else if (name == "If")
        member = std::make_unique<IfDefinition>();
    else
        return;

    std::string location;
    getXmlLocation(element, location);
    member->setSourceLocation(location);
    member->setCondition(element.GetAttribute("Condition", false));
    // The plain pointer is taken before release() empties the unique_ptr; it is needed below as
    // the parent of the body.
    StructureMember* attached = member.get();
    // The member is attached before its body is read, so an exception from parseDefinition leaves
    // it in parent with the part read so far.
    parent->addMember(member.release());
    parseDefinition(element, attached);
}

// Reads the attributes of all five section kinds up front and lets the element name choose which
// of them are passed on. "Name" is therefore required for each kind, whereas "Type" is required
// just for the two port sections.
void CPOParser::parseLayoutSection(const ticpp::Element& element, StructureMember* parent)
{
    const std::string elementName = element.Value();
    const VexString name = element.GetAttribute("Name");
    const VexString inPort = element.GetAttribute("InPort", false);
    const VexString outPort = element.GetAttribute("OutPort", false);
    const std::uint32_t inPortOffset = numberOr(element, "InPortOffset", 0);
    const std::uint32_t outPortOffset = numberOr(element, "OutPortOffset", 0);
    const VexString x = element.GetAttribute("XScript", false);
    const VexString y = element.GetAttribute("YScript", false);

    std::unique_ptr<StructureMember> section;
    if (elementName == "FromInput" || elementName == "ToOutput") {
        // The port mask starts at 0 and is filled in by parsePortType from the "Type" text; input
        // and output sections differ only in the class built from it.
        std::uint32_t mask = 0;
        parsePortType(element.GetAttribute("Type"), mask);
        if (elementName == "FromInput")
            section = std::make_unique<FromInputDefinition>(name, mask);
        else
            section = std::make_unique<ToOutputDefinition>(name, mask);
    } else if (elementName == "FromDA") {
        // The ports passed follow the direction: "FromDA" takes the out port, "ToDA" the in port
        // and "LayoutDA" both. In the last case both names come before both offsets, an order the
        // compiler cannot check between arguments of equal type.
        section = std::make_unique<FromDADefinition>(name, outPort, outPortOffset, x, y);
    } else if (elementName == "LayoutDA") {
        section = std::make_unique<LayoutDADefinition>(name, inPort, outPort, inPortOffset, outPortOffset, x, y);
    } else if (elementName == "ToDA") {
        section = std::make_unique<ToDADefinition>(name, inPort, inPortOffset, x, y);
    } else {
        throw TQ2Exception("Unrecognised layout section: \"" + elementName + "\"");
    }

    std::string location;
    getXmlLocation(element, location);
    section->setSourceLocation(location);
    section->setCondition(element.GetAttribute("Condition", false));
    // Attached last, so an error in an earlier step frees the section and leaves parent unchanged.
    parent->addMember(section.release());
}

} // namespace TQ2
