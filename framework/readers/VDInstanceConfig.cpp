/*
 * Extends the stream and XML forms of an object instance by the VD id and leaves the rest to the
 * base class.
 */
#include "readers/VDInstanceConfig.h"

#include "readers/XmlEscape.h"
#include "values/StreamOperators.h"
#include "values/ValueText.h"
#include "values/VexStream.h"

namespace TQ2 {

void VDInstanceConfig::write(VexStream& stream) const
{
    // The qualification is needed: a plain write(stream) would call this method again without end.
    ObjectInstanceConfig::write(stream);
    stream << m_vdId;
}

void VDInstanceConfig::read(VexStream& stream)
{
    ObjectInstanceConfig::read(stream);
    stream >> m_vdId;
}

void VDInstanceConfig::writeXml(std::ostream& out, const std::string& indent) const
{
    out << indent << "<VirtualDeviceInstance Name='";
    writeEscapedXml(out, getName());
    // ID is the VD id here, not the object id, which the constructor sets to 0.
    out << "' ID='" << toString(m_vdId) << "' ClassID='" << toString(getClassId()) << "'>" << std::endl;
    writeXmlContent(out, indent);
    out << indent << "</VirtualDeviceInstance>" << std::endl;
}

VexStream& operator<<(VexStream& stream, const VDInstanceConfig& config)
{
    // write is not virtual, so streaming through a base reference would leave out the VD id.
    config.write(stream);
    return stream;
}

VexStream& operator>>(VexStream& stream, VDInstanceConfig& config)
{
    config.read(stream);
    return stream;
}

} // namespace TQ2
