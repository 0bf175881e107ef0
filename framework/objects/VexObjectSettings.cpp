/*
 * Stores and streams the starting values of one object instance, and manages the optional
 * structure it may hold. The value maps pass through the stream in one fixed order shared by
 * writing and reading, while the held structure takes no part in that. HeldStructure gives the
 * record deep-copy behaviour, so two records do not share one structure.
 */
#include "objects/VexObjectSettings.h"

#include "definitions/VexObjectStructure.h"
#include "values/Exceptions.h"
#include "values/StreamOperators.h"
#include "values/VexStream.h"

namespace TQ2 {

void DAPropertyValues::write(VexStream& stream) const
{
    stream << values;
}

void DAPropertyValues::read(VexStream& stream)
{
    stream >> values;
}

void VexObjectSettings::setDAProperties(const VexString& daName, const PropertyMap& properties)
{
    // Replaces the whole map for this DA, so names missing from the new one are dropped;
    // setPropertyValues merges instead.
    m_daProperties[IdOrName(daName)].values = properties;
}

const VexObjectSettings::PropertyMap& VexObjectSettings::getDAProperties(const VexString& daName) const
{
    // Static so that the returned reference stays valid when nothing is stored for the DA.
    static const PropertyMap none;
    const auto found = m_daProperties.find(IdOrName(daName));
    return found == m_daProperties.end() ? none : found->second.values;
}

void VexObjectSettings::setPropertyValues(const PropertyMap& values)
{
    m_propertyValues.insert(values.begin(), values.end());
}

void VexObjectSettings::writeToStream(VexStream& stream) const
{
    stream << m_svValues << m_attributeValues << m_daProperties << m_propertyValues << m_userRights;
}

void VexObjectSettings::readFromStream(VexStream& stream)
{
    // Must follow the order in writeToStream, since no tags separate the five maps.
    stream >> m_svValues >> m_attributeValues >> m_daProperties >> m_propertyValues >> m_userRights;
}

bool VexObjectSettings::find(const ValueMap& map, const IdOrName& key, VexValue& out)
{
    const auto found = map.find(key);
    if (found == map.end())
        return false;
    // Reached on a hit; a miss leaves the caller's value untouched.
    out = found->second;
    return true;
}

VexStream& operator<<(VexStream& stream, const VexObjectSettings& settings)
{
    settings.writeToStream(stream);
    return stream;
}

VexStream& operator>>(VexStream& stream, VexObjectSettings& settings)
{
    settings.readFromStream(stream);
    return stream;
}

VexObjectSettings::HeldStructure::HeldStructure(const HeldStructure& other)
    : m_structure(other.m_structure ? other.m_structure->clone() : nullptr)
{ }

VexObjectSettings::HeldStructure& VexObjectSettings::HeldStructure::operator=(const HeldStructure& other)
{
    // The self-assignment test keeps an object from needlessly cloning and replacing its own
    // structure.
    if (this != &other && other.m_structure)
        m_structure.reset(other.m_structure->clone());
    return *this;
}

// Defined here because unique_ptr needs the complete VexObjectStructure to delete it, and the
// header just forward-declares that type.
VexObjectSettings::HeldStructure::~HeldStructure() = default;

void VexObjectSettings::HeldStructure::reset(VexObjectStructure* structure)
{
    m_structure.reset(structure);
}

VexObjectStructure& VexObjectSettings::getOrCreateStructure()
{
    if (!hasStructure())
        m_structure.reset(new VexObjectStructure);
    return *m_structure.get();
}

VexObjectStructure& VexObjectSettings::getStructure() const
{
    if (!hasStructure())
        throw TQ2Exception("Structure does not exist");
    return *m_structure.get();
}

} // namespace TQ2
