#pragma once

#include "objects/VexObjectSettings.h"
#include "objects/Wire.h"
#include "readers/VDInstanceConfig.h"
#include "values/VexString.h"

#include <cstdint>
#include <list>
#include <ostream>
#include <vector>

namespace TQ2 {

class Node;
class VD;
class VexObject;
class VexStream;

// One configured device of a design: its virtual devices with their object
// instances, and the name by which the application picks it.
class DeviceConfig
{
public:
    DeviceConfig(std::uint16_t nodeAddress, const VexString& name);

    // The reference stays valid while later instances are appended.
    VDInstanceConfig& addVDInstance(
        std::uint8_t vdId, std::uint16_t classId, const VexString& name, const VexObjectSettings& settings);

    VexString getName() const { return m_name; }
    VexString getSourceFile() const { return m_sourceFile; }
    void setSourceFile(const VexString& sourceFile) { m_sourceFile = sourceFile; }
    std::uint16_t getNodeAddress() const { return m_nodeAddress; }
    bool getCreateMissing() const { return m_createMissing; }
    void setCreateMissing(bool createMissing) { m_createMissing = createMissing; }
    std::list<VDInstanceConfig>& getVDInstances() { return m_vdInstances; }
    const std::list<VDInstanceConfig>& getVDInstances() const { return m_vdInstances; }
    VexObjectSettings& getSettings() { return m_settings; }
    const VexObjectSettings& getSettings() const { return m_settings; }
    std::vector<Wire>& getWires() { return m_wires; }
    const std::vector<Wire>& getWires() const { return m_wires; }

    // Makes the node's VDs and objects match the configuration, creating what
    // is missing when the record allows it, and sets the configured values.
    // A filter goes into each VD instance's settings when that VD is created
    // and into each top-level object instance's settings, and stays there.
    void instantiate(Node& node, const InstantiationFilter* filter = nullptr);
    // The same walk with creation switched off: values reach existing objects
    // only.
    void apply(Node& node);
    // One object instance below parent and, recursively, its nested ones.
    void instantiateObject(VexObject& parent, const ObjectInstanceConfig& config, Node& node);

    // Every field; the settings' filters and structures are not carried. A
    // failed read leaves the record as it was.
    void writeToStream(VexStream& stream) const;
    void readFromStream(VexStream& stream);

    // The instance tree with its SV values, as a design document.
    void writeXml(std::ostream& out) const;

private:
    void instantiateVD(VDInstanceConfig& config, Node& node, const InstantiationFilter* filter);

    std::list<VDInstanceConfig> m_vdInstances;
    VexObjectSettings m_settings;
    VexString m_sourceFile;
    bool m_createMissing = true;
    std::uint16_t m_nodeAddress = 0;
    VexString m_name;
    std::vector<Wire> m_wires;
};

// Configurations in the order their documents gave them.
using DeviceDesign = std::list<DeviceConfig>;

} // namespace TQ2
