/*
 * Offers the attributes of one state variable as children of a path element. A fixed table of
 * names and ids decides which ones exist: getChild looks a token up there and pushes a value
 * element by name, while listChildren reads the values by id.
 */
#include "scripting/SvAttribsPathElement.h"

#include "objects/VexInterface.h"
#include "scripting/ConsolePath.h"

namespace TQ2 {

namespace {

struct SvAttributeName
{
    const char* name;
    // Needed for reading in listChildren; getChild passes the name on instead.
    std::uint16_t id;
};

// The order here is also the order in which listChildren reports the attributes.
const SvAttributeName svAttributes[] = { { "Min", 2 }, { "Max", 3 }, { "Instance_Name", 1 }, { "Flags", 5 },
    { "Default", 6 }, { "Instance_Flags", 0xFFFF } };

} // namespace

void SvAttribsPathElement::assign(
    const LocalSVAddress& address, ConsolePathElement* parent, Console* console, std::uint32_t deviceId)
{
    ConsolePathElement::setContext(parent, console, deviceId);
    m_address = address;
}

void SvAttribsPathElement::copyTo(ConsolePath& path) const
{
    path.pushSvAttribs(getDeviceId(), m_address);
}

void SvAttribsPathElement::getChild(const VexString& token, ConsolePath& path)
{
    for (const SvAttributeName& attribute : svAttributes) {
        if (token == attribute.name) {
            path.pushSvAttribValue(getDeviceId(), m_address, token);
            return;
        }
    }
    throw ConsoleException("Attribute not found");
}

void SvAttribsPathElement::listChildren(std::vector<VexString>& names, std::vector<VexString>& values)
{
    ConsolePathElement::listChildren(names, values);
    VexInterface& vex = device();
    for (const SvAttributeName& attribute : svAttributes) {
        names.emplace_back(attribute.name);
        values.emplace_back(vex.getSVAttributeById(m_address, attribute.id, asReader()).toString());
    }
}

} // namespace TQ2
