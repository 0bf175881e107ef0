#pragma once

#include "objects/VexInterfaceDebugAssertion.h"
#include "values/DAParameterIndex.h"
#include "values/GlobalAddress.h"
#include "values/LocalAttributeAddress.h"
#include "values/LocalDAAddress.h"
#include "values/LocalSVAddress.h"
#include "values/VexString.h"
#include "values/VexValue.h"

#include <cstdint>
#include <vector>

namespace TQ2 {

class ControlLawStringFormat;
class Device;
class ObjectCallback;
class SVBase;
class VenueTable;
class VexObject;

// The flat entry to one device's object tree for callers that hold local
// addresses and act for a requester. Each operation runs the guard's check
// first, resolves its address through the node for the requester (an SV
// needs the read right even to be set) and forwards to what it found; sets
// are made as the requester, reads as the internal requester.
class VexInterface
{
public:
    // A null guard selects the embedded one, which checks nothing.
    VexInterface(Device* device, VexInterfaceDebugAssertion* guard);
    VexInterface(const VexInterface&) = delete;
    VexInterface& operator=(const VexInterface&) = delete;

    Device& getDevice() const { return *m_device; }

    // Node and VDs.
    std::uint16_t getNodeAddress();
    void setNodeAddress(std::uint16_t address);
    void getVDIds(std::vector<unsigned char>& ids, const GlobalAddress& requester);
    std::uint8_t getVDIdByName(const VexString& name, const GlobalAddress& requester);
    std::uint16_t getVDClassId(std::uint8_t vdId);
    bool hasVD(std::uint8_t vdId, const GlobalAddress& requester);
    bool hasVDByName(const VexString& name, const GlobalAddress& requester);
    void setAllSVsEnabled(bool enabled, bool recursive);
    void setEnableCheck(bool on);
    VenueTable& getVenueTable();
    // A table of the other kind is emptied first, so the kinds never mix.
    void setVenueRecallById(std::uint16_t venueId, std::uint16_t recallId, std::uint8_t vdId, std::uint8_t action);
    void setVenueRecallByName(
        std::uint16_t venueId, const VexString& recallName, std::uint8_t vdId, std::uint8_t action);

    // Objects.
    bool hasObject(const LocalObjectAddress& address, const GlobalAddress& requester);
    // Whether the requester holds every bit of the mask on the object as a
    // whole (not per SV); a requester that cannot reach it gets false.
    bool hasObjectRights(const LocalObjectAddress& address, std::uint32_t mask, const GlobalAddress& requester);
    bool hasChildByName(const LocalObjectAddress& address, const VexString& name, const GlobalAddress& requester);
    LocalObjectAddress getChildAddressByName(
        const LocalObjectAddress& address, const VexString& name, const GlobalAddress& requester);
    void getChildIds(
        const LocalObjectAddress& address, std::vector<std::uint32_t>& ids, const GlobalAddress& requester);
    std::uint16_t getObjectClassId(const LocalObjectAddress& address);
    // VD id in bits 31 to 24, object id in bits 23 to 0.
    std::uint16_t getObjectClassId(std::uint32_t packedAddress);
    VexString getObjectName(const LocalObjectAddress& address, const GlobalAddress& requester);
    void addCallback(const LocalObjectAddress& address, ObjectCallback* callback, const GlobalAddress& requester);
    void removeCallback(const LocalObjectAddress& address, ObjectCallback* callback, const GlobalAddress& requester);
    void getSVIds(const LocalObjectAddress& address, std::vector<std::uint16_t>& ids, const GlobalAddress& requester);
    void getSensorSVIds(
        const LocalObjectAddress& address, std::vector<std::uint16_t>& ids, const GlobalAddress& requester);
    // Left as it was for a requester without right 0x1 on the object.
    void getAttributeIds(
        const LocalObjectAddress& address, std::vector<std::uint16_t>& ids, const GlobalAddress& requester);
    void getDeviceAbstractionIds(const LocalObjectAddress& address, std::vector<std::uint32_t>& ids);

    // State variables.
    bool hasSV(const LocalSVAddress& address, const GlobalAddress& requester);
    bool hasSVByName(const LocalObjectAddress& address, const VexString& name, const GlobalAddress& requester);
    LocalSVAddress getSVAddressByName(
        const LocalObjectAddress& address, const VexString& name, const GlobalAddress& requester);
    bool isSVLocked(const LocalSVAddress& address, const GlobalAddress& requester);
    // The write right, and no lock held against the requester.
    bool canSetSV(const LocalSVAddress& address, const GlobalAddress& requester);
    std::uint16_t getSVClassId(const LocalSVAddress& address, const GlobalAddress& requester);
    VexString getSVName(const LocalSVAddress& address, const GlobalAddress& requester);
    bool isSVEnabled(const LocalSVAddress& address, const GlobalAddress& requester);
    bool isSVSensor(const LocalSVAddress& address, const GlobalAddress& requester);
    void requestSVSensorRead(const LocalSVAddress& address, const GlobalAddress& requester);
    void setSVEnabled(const LocalSVAddress& address, bool enabled, const GlobalAddress& requester);
    VexValue getSVValue(const LocalSVAddress& address, const GlobalAddress& requester);
    VexString getSVValueString(
        const LocalSVAddress& address, const GlobalAddress& requester, const ControlLawStringFormat& format);
    double getSVPosition(const LocalSVAddress& address, const GlobalAddress& requester);
    double getSVDisplayValue(const LocalSVAddress& address, const GlobalAddress& requester);
    double getSVPositionOf(const LocalSVAddress& address, const VexValue& value, const GlobalAddress& requester);
    VexString getSVTextOf(const LocalSVAddress& address, const VexValue& value, const GlobalAddress& requester,
        const ControlLawStringFormat& format);
    double getSVDisplayValueOf(const LocalSVAddress& address, const VexValue& value, const GlobalAddress& requester);
    VexValue positionToSVValue(const LocalSVAddress& address, double position, const GlobalAddress& requester);
    VexValue displayToSVValue(const LocalSVAddress& address, double display, const GlobalAddress& requester);
    VexValue textToSVValue(const LocalSVAddress& address, const VexString& text, const GlobalAddress& requester);
    const std::vector<VexValue>& getSVScalePoints(const LocalSVAddress& address, const GlobalAddress& requester);
    const std::vector<VexString>& getSVEnumLabels(const LocalSVAddress& address, const GlobalAddress& requester);
    void setSVValue(const LocalSVAddress& address, const VexValue& value, const GlobalAddress& requester);
    void setSVText(const LocalSVAddress& address, const VexString& text, const GlobalAddress& requester);
    void addSVText(const LocalSVAddress& address, const VexString& text, const GlobalAddress& requester);
    void setSVPosition(const LocalSVAddress& address, double position, const GlobalAddress& requester);
    void addSVPosition(const LocalSVAddress& address, double amount, const GlobalAddress& requester);
    void setSVDisplayValue(const LocalSVAddress& address, double display, const GlobalAddress& requester);
    void addSVDisplayValue(const LocalSVAddress& address, double amount, const GlobalAddress& requester);
    void stepSV(const LocalSVAddress& address, int steps, const GlobalAddress& requester);
    // SV attributes by id and by name; reads as the internal requester,
    // writes as the requester (the SV asks for its write right).
    VexValue getSVAttributeById(
        const LocalSVAddress& address, std::uint16_t attributeId, const GlobalAddress& requester);
    VexValue getSVAttribute(const LocalSVAddress& address, const VexString& name, const GlobalAddress& requester);
    void setSVAttribute(const LocalSVAddress& address, std::uint16_t attributeId, const VexValue& value,
        const GlobalAddress& requester);
    void setSVAttributeByName(
        const LocalSVAddress& address, const VexString& name, const VexValue& value, const GlobalAddress& requester);

    // Attributes.
    bool hasAttribute(const LocalAttributeAddress& address, const GlobalAddress& requester);
    bool hasAttributeByName(const LocalObjectAddress& address, const VexString& name, const GlobalAddress& requester);
    LocalAttributeAddress getAttributeAddressByName(
        const LocalObjectAddress& address, const VexString& name, const GlobalAddress& requester);
    VexString getAttributeName(const LocalAttributeAddress& address, const GlobalAddress& requester);
    VexString getAttributeValueText(const LocalAttributeAddress& address, const GlobalAddress& requester);
    VexValue getAttributeValue(const LocalAttributeAddress& address, const GlobalAddress& requester);
    // Need right 0x2 on the object.
    void setAttributeText(const LocalAttributeAddress& address, const VexString& text, const GlobalAddress& requester);
    void setAttributeValue(const LocalAttributeAddress& address, const VexValue& value, const GlobalAddress& requester);

    // Device abstractions.
    VexString getDAName(const LocalDAAddress& address, const GlobalAddress& requester);
    LocalDAAddress getDAAddressByName(
        const LocalObjectAddress& address, const VexString& name, const GlobalAddress& requester);
    // Appends to what the vector holds.
    void getDAParameterIds(
        const LocalDAAddress& address, std::vector<std::uint32_t>& ids, const GlobalAddress& requester);
    VexString getDAParameterName(
        const LocalDAAddress& address, std::uint32_t parameterId, const GlobalAddress& requester);
    // Width and height.
    DAParameterIndex getDAParameterSize(
        const LocalDAAddress& address, std::uint32_t parameterId, const GlobalAddress& requester);
    VexValue getDAParameterValue(const LocalDAAddress& address, std::uint32_t parameterId,
        const DAParameterIndex& element, const GlobalAddress& requester);

private:
    SVBase& sv(const LocalSVAddress& address, const GlobalAddress& requester);
    VexObject& object(const LocalObjectAddress& address, const GlobalAddress& requester);

    Device* m_device;
    VexInterfaceDebugAssertion* m_guard;
    VexInterfaceDebugAssertion m_embeddedGuard;
};

} // namespace TQ2
