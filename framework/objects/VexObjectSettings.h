#pragma once

#include "objects/ObjectRights.h"
#include "values/IdOrName.h"
#include "values/VexString.h"
#include "values/VexValue.h"

#include <cstdint>
#include <map>
#include <memory>

namespace TQ2 {

class VexObjectStructure;

class VexStream;

// The property values one device abstraction of an object instance starts with.
struct DAPropertyValues
{
    std::map<VexString, VexValue> values;

    // A counted map of property names and typed values, in name order.
    void write(VexStream& stream) const;
    void read(VexStream& stream);
};

// The map stream forms reach the record through these.
inline VexStream& operator<<(VexStream& stream, const DAPropertyValues& properties)
{
    properties.write(stream);
    return stream;
}

inline VexStream& operator>>(VexStream& stream, DAPropertyValues& properties)
{
    properties.read(stream);
    return stream;
}

// Member categories a class structure leaves unbuilt when it instantiates an
// object with a settings record; each is one bit of the filter.
enum class InstantiationCategory : unsigned
{
    SVs,
    DeviceAbstractions,
    DAReferences,
    Children,
    DAParameterValues,
    Bindings,
    InputPorts,
    OutputPorts,
    Layouts,
    LayoutFromInputs,
    LayoutToOutputs,
    LayoutDAs,
    LayoutToDAs,
    LayoutFromDAs,
    EnumEntries,
    Attributes,
    AttributeValues,
    PropertyValues
};

class InstantiationFilter
{
public:
    bool isFiltered(InstantiationCategory category) const { return (m_bits & bit(category)) != 0; }
    void setFiltered(InstantiationCategory category, bool filtered)
    {
        m_bits = filtered ? m_bits | bit(category) : m_bits & ~bit(category);
    }
    bool isEmpty() const { return m_bits == 0; }
    std::uint32_t getBits() const { return m_bits; }

private:
    static std::uint32_t bit(InstantiationCategory category) { return 1u << static_cast<unsigned>(category); }

    std::uint32_t m_bits = 0;
};

// The per-instance values of one object as a device description gives them;
// the object starts from them and can store its current values back.
class VexObjectSettings
{
public:
    using ValueMap = std::map<IdOrName, VexValue>;
    using PropertyMap = std::map<VexString, VexValue>;

    virtual ~VexObjectSettings() = default;

    // A value given by id and one given by name are two separate entries.
    void setSvValue(std::uint16_t svId, const VexValue& value) { m_svValues[IdOrName(svId)] = value; }
    void setSvValue(const VexString& svName, const VexValue& value) { m_svValues[IdOrName(svName)] = value; }
    void setAttributeValue(std::uint16_t id, const VexValue& value) { m_attributeValues[IdOrName(id)] = value; }
    void setAttributeValue(const VexString& name, const VexValue& value) { m_attributeValues[IdOrName(name)] = value; }
    bool getSvValue(const VexString& svName, VexValue& out) const { return find(m_svValues, IdOrName(svName), out); }
    bool getSvValue(std::uint16_t svId, VexValue& out) const { return find(m_svValues, IdOrName(svId), out); }
    bool getAttributeValue(const VexString& name, VexValue& out) const
    {
        return find(m_attributeValues, IdOrName(name), out);
    }
    bool getAttributeValue(std::uint16_t id, VexValue& out) const { return find(m_attributeValues, IdOrName(id), out); }

    void setDAProperties(const VexString& daName, const PropertyMap& properties);
    // An empty map when none is stored for that DA.
    const PropertyMap& getDAProperties(const VexString& daName) const;

    void setPropertyValue(const VexString& name, const VexValue& value) { m_propertyValues[name] = value; }
    // Adds the given entries; a name already present keeps its value.
    void setPropertyValues(const PropertyMap& values);
    const PropertyMap& getPropertyValues() const { return m_propertyValues; }

    const std::map<VexString, UserRightsSettings>& getUserRights() const { return m_userRights; }
    void setUserRights(const VexString& userName, std::uint32_t mask) { m_userRights[userName].objectRights = mask; }
    void setUserSvRights(const VexString& userName, std::uint16_t svId, std::uint32_t mask)
    {
        m_userRights[userName].svRights[IdOrName(svId)] = mask;
    }
    void setUserSvRights(const VexString& userName, const VexString& svName, std::uint32_t mask)
    {
        m_userRights[userName].svRights[IdOrName(svName)] = mask;
    }

    const ValueMap& getSvValues() const { return m_svValues; }
    const ValueMap& getAttributeValues() const { return m_attributeValues; }
    const std::map<IdOrName, DAPropertyValues>& getAllDAProperties() const { return m_daProperties; }

    const InstantiationFilter& getInstantiationFilter() const { return m_filter; }
    void setInstantiationFilter(const InstantiationFilter& filter) { m_filter = filter; }

    // Member definitions the instance adds to its class; copies hold a clone.
    bool hasStructure() const { return m_structure.get() != nullptr; }
    VexObjectStructure& getOrCreateStructure();
    // TQ2Exception "Structure does not exist" when none is held.
    VexObjectStructure& getStructure() const;

    // The filter is not part of the stream form; reading leaves it as it was.
    void writeToStream(VexStream& stream) const;
    void readFromStream(VexStream& stream);

private:
    static bool find(const ValueMap& map, const IdOrName& key, VexValue& out);

    ValueMap m_svValues;
    ValueMap m_attributeValues;
    std::map<IdOrName, DAPropertyValues> m_daProperties;
    PropertyMap m_propertyValues;
    std::map<VexString, UserRightsSettings> m_userRights;
    InstantiationFilter m_filter;

    // Owns the structure; a copy clones it, and assigning from a record
    // without one keeps the structure already held.
    class HeldStructure
    {
    public:
        HeldStructure() = default;
        HeldStructure(const HeldStructure& other);
        HeldStructure& operator=(const HeldStructure& other);
        ~HeldStructure();
        VexObjectStructure* get() const { return m_structure.get(); }
        void reset(VexObjectStructure* structure);

    private:
        std::unique_ptr<VexObjectStructure> m_structure;
    };
    HeldStructure m_structure;
};

VexStream& operator<<(VexStream& stream, const VexObjectSettings& settings);
VexStream& operator>>(VexStream& stream, VexObjectSettings& settings);

} // namespace TQ2
