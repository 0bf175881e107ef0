#pragma once

// Settings held by value destroy their structure.
#include "definitions/VexObjectStructure.h"
#include "objects/VexObjectSettings.h"
#include "objects/Wire.h"
#include "values/VexString.h"

#include <cstdint>
#include <list>
#include <ostream>
#include <string>
#include <vector>

namespace TQ2 {

class VexStream;

// One configured object instance of a design: class, id, name, the values it
// starts with and the instances nested in it. A plain value that owns all of
// its parts.
class ObjectInstanceConfig
{
public:
    // Only as the target of a stream read.
    ObjectInstanceConfig() = default;
    ObjectInstanceConfig(
        std::uint32_t objectId, std::uint16_t classId, const VexString& name, const VexObjectSettings& settings);

    // The reference stays valid while later children are appended.
    ObjectInstanceConfig& addChild(
        std::uint32_t objectId, std::uint16_t classId, const VexString& name, const VexObjectSettings& settings);
    // Sets the user's object rights, entering the user when new.
    void addUser(const VexString& userName, std::uint32_t rights);
    void setUserSvRights(const VexString& userName, const VexString& svName, std::uint32_t rights);
    void setUserSvRights(const VexString& userName, std::uint16_t svId, std::uint32_t rights);
    void addWire(const Wire& wire) { m_wires.push_back(wire); }
    void setLocation(const VexString& location) { m_location = location; }

    std::uint32_t getObjectId() const { return m_objectId; }
    std::uint16_t getClassId() const { return m_classId; }
    const VexString& getName() const { return m_name; }
    VexObjectSettings& getSettings() { return m_settings; }
    const VexObjectSettings& getSettings() const { return m_settings; }
    std::list<ObjectInstanceConfig>& getChildren() { return m_children; }
    const std::list<ObjectInstanceConfig>& getChildren() const { return m_children; }
    std::vector<Wire>& getWires() { return m_wires; }
    const std::vector<Wire>& getWires() const { return m_wires; }
    VexString getLocation() const { return m_location; }

    // Id, class, name, settings, location, then the children and the wires
    // as counted lists. Reading empties both lists first.
    void write(VexStream& stream) const;
    void read(VexStream& stream);

    // The instance as a design element: its SV values and, one tab deeper,
    // its nested instances.
    void writeXml(std::ostream& out, const std::string& indent) const;

protected:
    // The SV value lines and nested instances shared by both instance kinds.
    void writeXmlContent(std::ostream& out, const std::string& indent) const;

private:
    std::uint32_t m_objectId = 0;
    std::uint16_t m_classId = 0;
    VexString m_name;
    VexObjectSettings m_settings;
    std::list<ObjectInstanceConfig> m_children;
    std::vector<Wire> m_wires;
    VexString m_location;
};

VexStream& operator<<(VexStream& stream, const ObjectInstanceConfig& config);
VexStream& operator>>(VexStream& stream, ObjectInstanceConfig& config);

} // namespace TQ2
