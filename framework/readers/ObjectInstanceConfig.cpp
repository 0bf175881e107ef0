/*
 * Holds the configured data of one object instance and its nested instances, and moves it to and
 * from a binary stream or out as XML. Both forms walk the tree by recursion through the children.
 * The stream carries all fields, while the XML leaves out wires, user rights, device abstraction
 * properties and locations.
 */
#include "readers/ObjectInstanceConfig.h"

#include "readers/XmlEscape.h"
#include "values/StreamOperators.h"
#include "values/ValueText.h"
#include "values/VexStream.h"

namespace TQ2 {

// Children, wires and location start empty and are filled in by later calls.
ObjectInstanceConfig::ObjectInstanceConfig(
    std::uint32_t objectId, std::uint16_t classId, const VexString& name, const VexObjectSettings& settings)
    : m_objectId(objectId)
    , m_classId(classId)
    , m_name(name)
    , m_settings(settings)
{ }

ObjectInstanceConfig& ObjectInstanceConfig::addChild(
    std::uint32_t objectId, std::uint16_t classId, const VexString& name, const VexObjectSettings& settings)
{
    // A std::list does not move its elements when it grows, which keeps earlier references valid;
    // a vector would break them.
    m_children.emplace_back(objectId, classId, name, settings);
    return m_children.back();
}

void ObjectInstanceConfig::addUser(const VexString& userName, std::uint32_t rights)
{
    // Rights are kept in the settings, where instantiation picks them up through getUserRights.
    m_settings.setUserRights(userName, rights);
}

void ObjectInstanceConfig::setUserSvRights(const VexString& userName, const VexString& svName, std::uint32_t rights)
{
    m_settings.setUserSvRights(userName, svName, rights);
}

void ObjectInstanceConfig::setUserSvRights(const VexString& userName, std::uint16_t svId, std::uint32_t rights)
{
    m_settings.setUserSvRights(userName, svId, rights);
}

void ObjectInstanceConfig::write(VexStream& stream) const
{
    // No tags go between the fields, so read must name them in exactly this order, and a change
    // here needs the same change there.
    stream << m_objectId << m_classId << m_name << m_settings << m_location << m_children << m_wires;
}

void ObjectInstanceConfig::read(VexStream& stream)
{
    // Fields are overwritten one by one; a throw partway leaves new and old values mixed.
    stream >> m_objectId >> m_classId >> m_name >> m_settings >> m_location >> m_children >> m_wires;
}

void ObjectInstanceConfig::writeXml(std::ostream& out, const std::string& indent) const
{
    // The attribute is quoted with apostrophes, so an unescaped apostrophe in the name would end
    // it early.
    out << indent << "<ProcessingObjectInstance Name='";
    writeEscapedXml(out, m_name);
    out << "' ID='" << toString(m_objectId) << "' ClassID='" << toString(m_classId) << "'>" << std::endl;
    // Gets the tag's own indent, since the content adds its tab itself.
    writeXmlContent(out, indent);
    out << indent << "</ProcessingObjectInstance>" << std::endl;
}

void ObjectInstanceConfig::writeXmlContent(std::ostream& out, const std::string& indent) const
{
    // Values go out untyped, as text; by name before by id (the map's order).
    for (const auto& [key, value] : m_settings.getSvValues()) {
        out << indent << '\t';
        // Writes one of the two keys, matching storeUnderValueKey, which reads "Name" only when
        // "ID" is absent.
        if (key.isById()) {
            out << "<SvValue ID='" << toString(key.getId()) << "'>";
        } else {
            out << "<SvValue Name='";
            writeEscapedXml(out, key.getName());
            out << "'>";
        }
        writeEscapedXml(out, value.toString());
        out << "</SvValue>" << std::endl;
    }
    for (const ObjectInstanceConfig& child : m_children)
        child.writeXml(out, indent + '\t');
}

VexStream& operator<<(VexStream& stream, const ObjectInstanceConfig& config)
{
    config.write(stream);
    return stream;
}

VexStream& operator>>(VexStream& stream, ObjectInstanceConfig& config)
{
    config.read(stream);
    return stream;
}

} // namespace TQ2
