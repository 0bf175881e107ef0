/*
 * Forms the start of a console path by turning a device name into a device step. Both lookup and
 * listing walk the console's interfaces and treat the console's own device apart, under the word
 * "this". They need the console given to setContext, which they dereference without a test.
 */
#include "scripting/DevicesPathElement.h"

#include "objects/Device.h"
#include "objects/VexInterface.h"
#include "scripting/Console.h"
#include "scripting/ConsolePath.h"

namespace TQ2 {

void DevicesPathElement::setContext(ConsolePathElement* parent, Console* console, std::uint32_t deviceId)
{
    ConsolePathElement::setContext(parent, console, deviceId);
    setName("OB");
}

void DevicesPathElement::copyTo(ConsolePath& path) const
{
    path.pushDevicesRoot();
}

void DevicesPathElement::getChild(const VexString& token, ConsolePath& path)
{
    m_lookup = token;
    Console& console = *getConsole();
    // Tested before the names, so another device that is itself called "this" cannot be reached by
    // name.
    if (m_lookup == "this") {
        path.pushDevice(console.getDeviceId(), m_lookup);
        return;
    }
    for (const auto& [id, interface] : console.getInterfaces()) {
        // The own device is skipped and answers only to "this". When several others share a name,
        // the first in the console's order wins.
        if (id != console.getDeviceId() && interface->getDevice().getName() == m_lookup) {
            path.pushDevice(id, m_lookup);
            return;
        }
    }
    throw ConsoleException("Device not found");
}

void DevicesPathElement::listChildren(std::vector<VexString>& names, std::vector<VexString>& values)
{
    const Console& console = *getConsole();
    names.emplace_back("this");
    values.emplace_back();
    for (const auto& [id, interface] : console.getInterfaces()) {
        if (id == console.getDeviceId())
            continue;
        names.push_back(interface->getDevice().getName());
        values.emplace_back();
    }
}

} // namespace TQ2
