#pragma once

#include "objects/VexObject.h"

#include <map>

namespace TQ2 {

class Device;
class Node;

// A virtual device: the top of one object tree inside a node. It is its own
// parent and its own child under object id 0, indexes every object of its
// tree by id, and hands the events that climb to it to its node.
class VD : public VexObject
{
public:
    VD(std::uint8_t vdId, std::uint16_t classId, const VexString& name, const VexObjectStructureBase* structure);
    // A VD to be read from a stream; VD id 0 until then.
    explicit VD(std::uint16_t classId);
    ~VD() override;

    std::uint8_t getVDId() const { return m_vdId; }
    // ParentNodeNotSetException when no node is set.
    Node& getNode() const;
    Node* findNode() const { return m_node; }
    void setNode(Node* node) { m_node = node; }

    ScriptVariableContext* getParentContext() override { return nullptr; }
    void printPath(std::ostream& out) override;
    Device* getDevice() override;
    Device* findDevice() override;
    void getNetAddress(NetObjectAddress& address) override;
    void rebuild() override;
    const std::map<std::string, std::uint16_t>& getClassNames() override;

    // Any object of the tree by id; object id 0 is the VD itself.
    VexObject* getChild(std::uint32_t objectId, const GlobalAddress& requester) override;
    bool hasChild(std::uint32_t objectId, const GlobalAddress& requester) override;
    using VexObject::getChild;
    using VexObject::hasChild;

    void childIdChanged(std::uint32_t oldId, std::uint32_t newId) override;
    void childRenamed(const VexString& oldName, const VexString& newName) override;
    void objectAdded(VexObject* object) override;
    void objectRemoved(VexObject* object) override;

    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;

    bool isChildSvLocked(VexObject* origin, SVBase* sv, const GlobalAddress& requester) override;
    void onChildSVChange(VexObject* origin, SVBase* sv, bool changed, const GlobalAddress& requester) override;
    void validateChildSVChange(VexObject* origin, SVBase* sv, VexValue& value, const GlobalAddress& requester) override;
    void onChildAttributeChange(
        VexObject* origin, std::uint16_t id, AttributeBase* attribute, const GlobalAddress& requester) override;
    void onChildSVAttributeChange(
        VexObject* origin, SVBase* sv, std::uint16_t attribute, const GlobalAddress& requester) override;
    void onChildParameterChange(VexObject* origin, std::uint32_t daId, std::uint32_t parameterId,
        const DAParameterIndex& element, DAParameterBase* parameter) override;
    void onChildStructureBuild(VexObject* origin, StructureMember* member, bool flag) override;
    void childCallbackEnabledChanged(VexObject* origin, ObjectCallback* callback, bool enabled) override;
    void callbackEnabledChanged(ObjectCallback* callback, bool enabled) override;

private:
    VexObject* findIndexed(std::uint32_t objectId);

    std::uint8_t m_vdId = 0;
    Node* m_node = nullptr;
    std::map<std::uint32_t, VexObject*> m_index;
    std::map<std::uint32_t, VexObject*>::iterator m_lastHit;
};

} // namespace TQ2
