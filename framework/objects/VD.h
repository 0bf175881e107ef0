#pragma once

#include "objects/VexObject.h"

namespace TQ2 {

class Device;
class Node;
class VexObjectStructure;

// A virtual device: the root object of one tree inside a node, indexing
// every object below it by id.
class VD : public VexObject
{
public:
    VD(std::uint8_t vdId, std::uint16_t classId, const VexString& name, VexObjectStructure* structure);
    explicit VD(std::uint16_t classId);

    std::uint8_t getVDId() const { return m_vdId; }
    Node* getNode() const { return m_node; }
    void setNode(Node* node) { m_node = node; }
    virtual Device& getDevice() const;

private:
    std::uint8_t m_vdId = 0;
    Node* m_node = nullptr;
};

} // namespace TQ2
