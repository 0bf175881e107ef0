#pragma once

#include "objects/VenueTable.h"
#include "statevariables/Scene.h"
#include "values/DAParameterIndex.h"
#include "values/GlobalAddress.h"
#include "values/LocalAttributeAddress.h"
#include "values/LocalDAAddress.h"
#include "values/LocalSVAddress.h"
#include "values/VexString.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace TQ2 {

class AttributeBase;
class DAParameterBase;
class Device;
class DeviceAbstraction;
class ObjectCallback;
class SVBase;
class StructureMember;
class VD;
class VexObject;
class VexObjectSettings;
class VexStream;

// The virtual devices of one device by id and by name, the node's network
// address and its venue table. Events that climb to a virtual device pass
// through the node to the device.
class Node
{
public:
    Node(std::uint16_t nodeAddress, std::uint16_t nodeVDClassId);
    // A node to be read from a stream: address 0, class id 0 until then.
    Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    // Deletes every VD, then the venue table.
    virtual ~Node();

    void setDevice(Device* device) { m_device = device; }
    // Null while the node belongs to no device.
    Device* findDevice() const { return m_device; }
    std::uint16_t getNodeAddress() const { return m_nodeAddress; }
    void setNodeAddress(std::uint16_t address) { m_nodeAddress = address; }
    std::uint16_t getNodeVDClassId() const { return m_nodeVDClassId; }

    // BadVDException when the id is in use; a VD of the same name replaces
    // the earlier one in the name index.
    void addVD(VD* vd);
    // Deletes the VD with all its objects; BadVDException when absent.
    void removeVD(std::uint8_t vdId);
    // VD 0; BadVDException when there is none.
    VD* getNodeVD();

    // Lookups for a requester, who must hold right 0x1 on each VD.
    void getVDIds(std::vector<unsigned char>& ids, const GlobalAddress& requester);
    VD* getVD(std::uint8_t vdId, const GlobalAddress& requester);
    bool hasVD(std::uint8_t vdId, const GlobalAddress& requester);
    VD* getVDByName(const VexString& name, const GlobalAddress& requester, bool exact);
    bool hasVDByName(const VexString& name, const GlobalAddress& requester, bool exact);
    VexObject* getObject(const LocalObjectAddress& address, const GlobalAddress& requester);
    bool hasObject(const LocalObjectAddress& address, const GlobalAddress& requester);
    SVBase* getSV(const LocalSVAddress& address, const GlobalAddress& requester);
    bool hasSV(const LocalSVAddress& address, const GlobalAddress& requester);
    AttributeBase* getAttribute(const LocalAttributeAddress& address, const GlobalAddress& requester);
    bool hasAttribute(const LocalAttributeAddress& address);
    DeviceAbstraction* getDeviceAbstraction(const LocalDAAddress& address);
    bool hasDeviceAbstraction(const LocalDAAddress& address);

    // Over all VDs in ascending id order.
    void initialiseVDs();
    void deleteVDChildren();
    // Every SV that is neither a sensor nor "NoInitialSet" announces its value.
    void announceSVs();
    void setAllSVsEnabled(bool enabled, bool recursive);

    virtual VexString getTypeName() const { return "Node"; }
    // ParentDeviceNotSetException when none is set.
    virtual Device& getDevice() const;
    virtual void getNetAddress(NetObjectAddress& address) const;
    // Creates VD 0 "Node" when missing, then adds the node attributes.
    virtual void createNodeVD(const VexObjectSettings& settings);
    virtual void rebuildVDs();
    virtual void resetVDs();
    // Attributes 3 to 23 of VD 0, each given the settings' value when they hold one.
    virtual void createNodeAttributes(const VexObjectSettings& settings);

    virtual void onSVChange(VD* vd, VexObject* object, SVBase* sv, bool changed, const GlobalAddress& requester);
    virtual void onAttributeChange(
        VD* vd, VexObject* object, std::uint16_t id, AttributeBase* attribute, const GlobalAddress& requester);
    virtual void onSVAttributeChange(
        VD* vd, VexObject* object, SVBase* sv, std::uint16_t id, const GlobalAddress& requester);
    virtual void onParameterChange(VD* vd, VexObject* origin, std::uint32_t daId, std::uint32_t parameterId,
        const DAParameterIndex& element, DAParameterBase* parameter);
    virtual void onStructureBuild(VD* vd, VexObject* object, StructureMember* member, bool started);
    // Counts the enabled callbacks listening to what the changed one does.
    virtual void onCallbackEnabledChange(VD* vd, VexObject* object, ObjectCallback* callback, bool enabled);
    virtual void onNodeChanged();

    // Address, VD class id, venue table, then every VD with its class id.
    virtual void writeToStream(VexStream& stream);
    // Replaces every VD with those of the stream.
    virtual void readFromStream(VexStream& stream);
    virtual void visitSVs(Scene& scene);
    // Sets every entry it can; missing SVs are passed over. The enable check
    // is on afterwards.
    virtual void recallScene(const Scene& scene, const GlobalAddress& requester);
    // Stops at the first entry that no longer resolves.
    virtual void storeScene(Scene& scene);
    virtual void setEnableCheck(bool on);
    virtual VenueTable& getVenueTable() { return m_venueTable; }
    virtual void broadcast(std::uint32_t code);

private:
    void fileVD(VD* vd);
    void deleteVDs();
    void bumpDeviceRevision();

    Device* m_device = nullptr;
    std::map<std::uint8_t, VD*> m_vdsById;
    std::map<std::string, VD*> m_vdsByName;
    std::uint16_t m_nodeAddress = 0;
    std::uint16_t m_nodeVDClassId = 0;
    VenueTable m_venueTable;
    std::array<VD*, 256> m_vdTable {};
};

} // namespace TQ2
