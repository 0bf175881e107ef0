#pragma once

#include "values/GlobalAddress.h"
#include "values/ObjectOutput.h"
#include "values/VexString.h"
#include "values/VexValue.h"

#include <cstdint>

namespace TQ2 {

class SVBase;
class VexObjectStructureBase;

// A processing object: one node of a device's object tree. This declares
// what its state variables ask of it; the tree, callbacks, attributes and
// rights come with the object model.
class VexObject
{
public:
    VexObject(std::uint32_t objectId, std::uint16_t classId, const VexString& name,
        const VexObjectStructureBase* structure = nullptr);
    VexObject(const VexObject&) = delete;
    VexObject& operator=(const VexObject&) = delete;
    virtual ~VexObject();

    std::uint32_t getId() const { return m_objectId; }
    std::uint16_t getClassId() const { return m_classId; }
    const VexString& getName() const { return m_name; }
    const NetObjectAddress& getAddress() const { return m_address; }

    virtual LocalObjectAddress getLocalAddress() const { return m_address.objectAddress; }

    // Hooks of the state variables.
    virtual bool hasSvRights(const GlobalAddress& requester, std::uint16_t svId, std::uint32_t mask);
    virtual bool isEnableCheckOn() const { return m_enableCheck; }
    virtual void setEnableCheck(bool on) { m_enableCheck = on; }
    virtual void validateSVChange(SVBase* sv, VexValue& candidate, const GlobalAddress& requester);
    virtual void onSVChange(SVBase* sv, bool changed, const GlobalAddress& requester);
    virtual void onSVAttributeChange(SVBase* sv, std::uint16_t attribute, const GlobalAddress& requester);
    virtual void onSVRead(std::uint16_t svId, SVBase* sv);
    virtual void adjustSvFlags(SVBase* sv, std::uint32_t& flags);
    virtual void triggerSensorBinding(SVBase* sv);

protected:
    std::uint32_t m_objectId;
    std::uint16_t m_classId;
    VexString m_name;
    ObjectOutput m_output;
    bool m_enableCheck = false;
    NetObjectAddress m_address;
};

} // namespace TQ2
