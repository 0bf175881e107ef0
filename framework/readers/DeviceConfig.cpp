#include "readers/DeviceConfig.h"

#include "readers/XmlEscape.h"
#include "values/StreamOperators.h"
#include "values/VexStream.h"

#include <utility>

namespace TQ2 {

DeviceConfig::DeviceConfig(std::uint16_t nodeAddress, const VexString& name)
    : m_nodeAddress(nodeAddress)
    , m_name(name)
{ }

VDInstanceConfig& DeviceConfig::addVDInstance(
    std::uint8_t vdId, std::uint16_t classId, const VexString& name, const VexObjectSettings& settings)
{
    m_vdInstances.emplace_back(vdId, classId, name, settings);
    return m_vdInstances.back();
}

void DeviceConfig::writeToStream(VexStream& stream) const
{
    stream << m_vdInstances << m_settings << m_sourceFile << m_createMissing << m_nodeAddress << m_name << m_wires;
}

void DeviceConfig::readFromStream(VexStream& stream)
{
    // Read into a copy, so a short stream leaves the record whole; each list
    // and map is emptied before it is read, and the settings keep their
    // filter and structure as an in-place read would.
    DeviceConfig read(*this);
    stream >> read.m_vdInstances >> read.m_settings >> read.m_sourceFile >> read.m_createMissing >> read.m_nodeAddress
        >> read.m_name >> read.m_wires;
    *this = std::move(read);
}

void DeviceConfig::writeXml(std::ostream& out) const
{
    out << "<Design Version='1'>" << std::endl;
    out << "\t<Device Name='";
    writeEscapedXml(out, m_name);
    out << "'>" << std::endl;
    for (const VDInstanceConfig& vd : m_vdInstances)
        vd.writeXml(out, "\t");
    out << "\t</Device>" << std::endl;
    out << "</Design>" << std::endl;
}

} // namespace TQ2
