/*
 * Turns calls on local addresses into calls on the objects of one device's node. The private
 * helpers sv() and object() run the guard and resolve an address to a reference, and the methods
 * built on them are short forwards to whatever was found. Methods that only need a yes or no, or
 * that talk to the node itself, run the guard and call the node directly. Which requester is
 * handed to the lookup, and which to the call after it, decides whether a missing right ends in a
 * failed lookup, a false or a shorter list.
 */
#include "objects/VexInterface.h"

#include "objects/Attribute.h"
#include "objects/DAParameter.h"
#include "objects/Device.h"
#include "objects/DeviceAbstraction.h"
#include "objects/Node.h"
#include "objects/VD.h"
#include "objects/VenueTable.h"
#include "statevariables/SVBase.h"

namespace TQ2 {

// The guard is borrowed: nothing here deletes it, so a guard passed in has to live as long as this
// object. With the embedded one m_guard points into the object itself, and a copied pointer would
// still point at the source's member, which is why copying is deleted.
VexInterface::VexInterface(Device* device, VexInterfaceDebugAssertion* guard)
    : m_device(device)
    , m_guard(guard != nullptr ? guard : &m_embeddedGuard)
{ }

// Finding the SV is where the requester's read right counts, so callers can go on as the internal
// requester. The result is dereferenced without a null test and relies on the node to report a
// missing SV in another way. Keep the reference no longer than the SV stays in the tree.
SVBase& VexInterface::sv(const LocalSVAddress& address, const GlobalAddress& requester)
{
    m_guard->check();
    return *m_device->getNode().getSV(address, requester);
}

// The requester given here governs the lookup alone. Methods that pass internalRequester do so to
// reach the object whatever the caller's rights are, and leave the real requester to be tested by
// the call that follows.
VexObject& VexInterface::object(const LocalObjectAddress& address, const GlobalAddress& requester)
{
    m_guard->check();
    return *m_device->getNode().getObject(address, requester);
}

std::uint16_t VexInterface::getNodeAddress()
{
    m_guard->check();
    return m_device->getNode().getNodeAddress();
}

void VexInterface::setNodeAddress(std::uint16_t address)
{
    m_guard->check();
    m_device->getNode().setNodeAddress(address);
}

void VexInterface::getVDIds(std::vector<unsigned char>& ids, const GlobalAddress& requester)
{
    m_guard->check();
    m_device->getNode().getVDIds(ids, requester);
}

std::uint8_t VexInterface::getVDIdByName(const VexString& name, const GlobalAddress& requester)
{
    m_guard->check();
    // The name lookup is made as the requester, and the id is then read from the VD it returns.
    return m_device->getNode().getVDByName(name, requester, true)->getVDId();
}

std::uint16_t VexInterface::getVDClassId(std::uint8_t vdId)
{
    m_guard->check();
    // The caller names no requester, so the VD is looked up as the internal one and session rights
    // do not limit the answer.
    return m_device->getNode().getVD(vdId, internalRequester)->getClassId();
}

bool VexInterface::hasVD(std::uint8_t vdId, const GlobalAddress& requester)
{
    m_guard->check();
    return m_device->getNode().hasVD(vdId, requester);
}

bool VexInterface::hasVDByName(const VexString& name, const GlobalAddress& requester)
{
    m_guard->check();
    return m_device->getNode().hasVDByName(name, requester, true);
}

void VexInterface::setAllSVsEnabled(bool enabled, bool recursive)
{
    m_guard->check();
    m_device->getNode().setAllSVsEnabled(enabled, recursive);
}

void VexInterface::setEnableCheck(bool on)
{
    m_guard->check();
    m_device->getNode().setEnableCheck(on);
}

VenueTable& VexInterface::getVenueTable()
{
    m_guard->check();
    return m_device->getNode().getVenueTable();
}

namespace {

// Gives the node's table ready for entries of one recall kind. Suppose it holds type 3 and a
// recall by name asks for 9: the types differ, so the old entries go and the type becomes 9. A
// second recall by name finds 9 already set and its entry joins the first. A caller that
// alternates between the kinds therefore keeps only the entries added since the last switch.
VenueTable& tableOfType(Node& node, int type)
{
    VenueTable& table = node.getVenueTable();
    if (table.getRecallIdType() != type) {
        // Emptied before the type changes, so that old entries are not left standing under the new
        // type.
        table.clear();
        table.setRecallIdType(type);
    }
    return table;
}

} // namespace

void VexInterface::setVenueRecallById(
    std::uint16_t venueId, std::uint16_t recallId, std::uint8_t vdId, std::uint8_t action)
{
    m_guard->check();
    // Type 3 goes with entries made from a numeric recall id, type 9 below with entries made from
    // a name. Type and entry constructor have to be changed together.
    tableOfType(m_device->getNode(), 3).addEntry(venueId, VenueTableEntry(recallId, vdId, action));
}

void VexInterface::setVenueRecallByName(
    std::uint16_t venueId, const VexString& recallName, std::uint8_t vdId, std::uint8_t action)
{
    m_guard->check();
    tableOfType(m_device->getNode(), 9).addEntry(venueId, VenueTableEntry(recallName, vdId, action));
}

bool VexInterface::hasObject(const LocalObjectAddress& address, const GlobalAddress& requester)
{
    m_guard->check();
    return m_device->getNode().hasObject(address, requester);
}

bool VexInterface::hasObjectRights(
    const LocalObjectAddress& address, std::uint32_t mask, const GlobalAddress& requester)
{
    // Looked up as the internal requester so that a caller without rights gets to the mask
    // comparison and is told false, instead of failing in the lookup.
    return object(address, internalRequester).hasRights(requester, mask);
}

bool VexInterface::hasChildByName(
    const LocalObjectAddress& address, const VexString& name, const GlobalAddress& requester)
{
    m_guard->check();
    Node& node = m_device->getNode();
    // The order matters: the first test answers false for an object that is absent or out of the
    // requester's reach, so getObject is called only for one that is there. The child's name is
    // then matched exactly, and the right is asked on this object, not on the child.
    return node.hasObject(address, requester)
        && node.getObject(address, internalRequester)->hasChild(name, requester, true);
}

LocalObjectAddress VexInterface::getChildAddressByName(
    const LocalObjectAddress& address, const VexString& name, const GlobalAddress& requester)
{
    const VexObject* child = object(address, requester).getChild(name, requester, true);
    // A child lives in the same VD as its parent, so the VD id is taken over and just the object
    // id changes: for an address in VD 2 and a child with id 17 the result is VD 2, object 17.
    return LocalObjectAddress(address.vdId, child->getId());
}

void VexInterface::getChildIds(
    const LocalObjectAddress& address, std::vector<std::uint32_t>& ids, const GlobalAddress& requester)
{
    // The parent is reached as the internal requester and getChildren filters by the right on each
    // child. Reachable children are therefore listed even when the parent itself is out of the
    // requester's reach.
    object(address, internalRequester).getChildren(ids, requester);
}

std::uint16_t VexInterface::getObjectClassId(const LocalObjectAddress& address)
{
    return object(address, internalRequester).getClassId();
}

std::uint16_t VexInterface::getObjectClassId(std::uint32_t packedAddress)
{
    // Unpacks and uses the overload above; 0x02000011 becomes VD 2, object 17.
    return getObjectClassId(LocalObjectAddress(packedAddress));
}

VexString VexInterface::getObjectName(const LocalObjectAddress& address, const GlobalAddress& requester)
{
    return object(address, requester).getName();
}

void VexInterface::addCallback(
    const LocalObjectAddress& address, ObjectCallback* callback, const GlobalAddress& requester)
{
    // The callback must not be attached to an object already, or addCallback throws. It stays the
    // caller's property.
    object(address, requester).addCallback(callback);
}

void VexInterface::removeCallback(
    const LocalObjectAddress& address, ObjectCallback* callback, const GlobalAddress& requester)
{
    object(address, requester).removeCallback(callback);
}

void VexInterface::getSVIds(
    const LocalObjectAddress& address, std::vector<std::uint16_t>& ids, const GlobalAddress& requester)
{
    // The requester counts SV by SV here: ids without the read right are left out, and the vector
    // is cleared first. An empty result can thus mean no SVs or none readable.
    object(address, internalRequester).getSVs(ids, requester);
}

void VexInterface::getSensorSVIds(
    const LocalObjectAddress& address, std::vector<std::uint16_t>& ids, const GlobalAddress& requester)
{
    object(address, internalRequester).getSensorSVs(ids, requester);
}

void VexInterface::getAttributeIds(
    const LocalObjectAddress& address, std::vector<std::uint16_t>& ids, const GlobalAddress& requester)
{
    // Attributes carry no rights of their own, so the requester gets the whole list or nothing,
    // unlike the SV lists above, which are filtered entry by entry.
    object(address, internalRequester).getAttributes(ids, requester);
}

void VexInterface::getDeviceAbstractionIds(const LocalObjectAddress& address, std::vector<std::uint32_t>& ids)
{
    // No requester is taken, so the list is not filtered for one.
    object(address, internalRequester).getDeviceAbstractions(ids);
}

bool VexInterface::hasSV(const LocalSVAddress& address, const GlobalAddress& requester)
{
    m_guard->check();
    return m_device->getNode().hasSV(address, requester);
}

bool VexInterface::hasSVByName(const LocalObjectAddress& address, const VexString& name, const GlobalAddress& requester)
{
    m_guard->check();
    Node& node = m_device->getNode();
    // A missing object gives false because hasObject is asked first. True means that the name is
    // known, either as a readable SV or in the object's class structure, where no right is asked;
    // hasSV on the id can still say false.
    return node.hasObject(address, internalRequester)
        && node.getObject(address, internalRequester)->hasSV(name, requester, true);
}

LocalSVAddress VexInterface::getSVAddressByName(
    const LocalObjectAddress& address, const VexString& name, const GlobalAddress& requester)
{
    // The id may come from the class structure without any rights test, so the address returned is
    // no promise that a later read through it will succeed. An alias gives the same address as the
    // SV's main name.
    return LocalSVAddress(address, object(address, internalRequester).getSVId(name, requester, true));
}

bool VexInterface::isSVLocked(const LocalSVAddress& address, const GlobalAddress& requester)
{
    SVBase& found = sv(address, requester);
    // sv() has already run the guard, so the node is asked directly. The owner is needed because
    // locks are answered by its callbacks and those of its parents, not by the SV.
    return m_device->getNode().getObject(address.objectAddress, requester)->isSvLocked(&found, requester);
}

bool VexInterface::canSetSV(const LocalSVAddress& address, const GlobalAddress& requester)
{
    SVBase& found = sv(address, requester);
    VexObject* owner = m_device->getNode().getObject(address.objectAddress, requester);
    // The right is tested first, so callbacks are not asked about a lock when the requester could
    // not write anyway.
    return owner->hasSvRights(requester, address.svId, RightSetSV) && !owner->isSvLocked(&found, requester);
}

std::uint16_t VexInterface::getSVClassId(const LocalSVAddress& address, const GlobalAddress& requester)
{
    return sv(address, requester).getClassId();
}

VexString VexInterface::getSVName(const LocalSVAddress& address, const GlobalAddress& requester)
{
    return sv(address, requester).getName();
}

bool VexInterface::isSVEnabled(const LocalSVAddress& address, const GlobalAddress& requester)
{
    return sv(address, requester).isEnabled();
}

bool VexInterface::isSVSensor(const LocalSVAddress& address, const GlobalAddress& requester)
{
    return sv(address, requester).isSensor();
}

void VexInterface::requestSVSensorRead(const LocalSVAddress& address, const GlobalAddress& requester)
{
    // Hands back nothing; the caller fetches the value with a separate read.
    sv(address, requester).triggerSensorBinding();
}

void VexInterface::setSVEnabled(const LocalSVAddress& address, bool enabled, const GlobalAddress& requester)
{
    sv(address, requester).setEnabled(enabled, requester);
}

VexValue VexInterface::getSVValue(const LocalSVAddress& address, const GlobalAddress& requester)
{
    // Two requesters on purpose: the caller's read right is tested by the lookup, and the read
    // itself then runs as the internal one. The three getters that follow work the same way.
    return sv(address, requester).getVexValue(internalRequester, true);
}

VexString VexInterface::getSVValueString(
    const LocalSVAddress& address, const GlobalAddress& requester, const ControlLawStringFormat& format)
{
    return sv(address, requester).getText(internalRequester, format, true);
}

double VexInterface::getSVPosition(const LocalSVAddress& address, const GlobalAddress& requester)
{
    return sv(address, requester).getPosition(internalRequester, true);
}

double VexInterface::getSVDisplayValue(const LocalSVAddress& address, const GlobalAddress& requester)
{
    return sv(address, requester).getDisplayValue(internalRequester, true);
}

double VexInterface::getSVPositionOf(
    const LocalSVAddress& address, const VexValue& value, const GlobalAddress& requester)
{
    // This and the next five methods convert a value supplied by the caller through the SV found.
    // No requester goes with the conversion, so the lookup's read right is the one asked here.
    return sv(address, requester).getPositionOf(value);
}

VexString VexInterface::getSVTextOf(const LocalSVAddress& address, const VexValue& value,
    const GlobalAddress& requester, const ControlLawStringFormat& format)
{
    return sv(address, requester).getTextOf(value, format);
}

double VexInterface::getSVDisplayValueOf(
    const LocalSVAddress& address, const VexValue& value, const GlobalAddress& requester)
{
    return sv(address, requester).getDisplayValueOf(value);
}

VexValue VexInterface::positionToSVValue(const LocalSVAddress& address, double position, const GlobalAddress& requester)
{
    return sv(address, requester).positionToVexValue(position);
}

VexValue VexInterface::displayToSVValue(const LocalSVAddress& address, double display, const GlobalAddress& requester)
{
    return sv(address, requester).displayToVexValue(display);
}

VexValue VexInterface::textToSVValue(
    const LocalSVAddress& address, const VexString& text, const GlobalAddress& requester)
{
    return sv(address, requester).textToVexValue(text);
}

const std::vector<VexValue>& VexInterface::getSVScalePoints(
    const LocalSVAddress& address, const GlobalAddress& requester)
{
    // Passes on a reference, not a copy, so it must not be held beyond the life of the SV. The
    // same goes for the labels below.
    return sv(address, requester).getScalePoints();
}

const std::vector<VexString>& VexInterface::getSVEnumLabels(
    const LocalSVAddress& address, const GlobalAddress& requester)
{
    return sv(address, requester).getEnumLabels();
}

VexValue VexInterface::getSVAttributeById(
    const LocalSVAddress& address, std::uint16_t attributeId, const GlobalAddress& requester)
{
    // Mind the naming: among the getters the plain name takes a text and ById the number, while
    // among the setters the plain name takes the number and ByName the text.
    return sv(address, requester).getAttribute(attributeId);
}

VexValue VexInterface::getSVAttribute(
    const LocalSVAddress& address, const VexString& name, const GlobalAddress& requester)
{
    return sv(address, requester).getAttributeByName(name);
}

void VexInterface::setSVAttribute(
    const LocalSVAddress& address, std::uint16_t attributeId, const VexValue& value, const GlobalAddress& requester)
{
    sv(address, requester).setAttribute(attributeId, value, requester);
}

void VexInterface::setSVAttributeByName(
    const LocalSVAddress& address, const VexString& name, const VexValue& value, const GlobalAddress& requester)
{
    sv(address, requester).setAttributeByName(name, value, requester);
}

void VexInterface::setSVValue(const LocalSVAddress& address, const VexValue& value, const GlobalAddress& requester)
{
    // The requester is passed twice, to find the SV and to make the change. canSetSV is not called
    // on the way; a caller that wants to know beforehand has to ask it.
    sv(address, requester).setVexValue(value, requester, true);
}

void VexInterface::setSVText(const LocalSVAddress& address, const VexString& text, const GlobalAddress& requester)
{
    sv(address, requester).setText(text, requester, true);
}

void VexInterface::addSVText(const LocalSVAddress& address, const VexString& text, const GlobalAddress& requester)
{
    // The add methods hand the amount to the SV in one call, so callers need not read, add and set
    // in separate steps.
    sv(address, requester).addText(text, requester, true);
}

void VexInterface::setSVPosition(const LocalSVAddress& address, double position, const GlobalAddress& requester)
{
    sv(address, requester).setPosition(position, requester, true);
}

void VexInterface::addSVPosition(const LocalSVAddress& address, double amount, const GlobalAddress& requester)
{
    sv(address, requester).addPosition(amount, requester, true);
}

void VexInterface::setSVDisplayValue(const LocalSVAddress& address, double display, const GlobalAddress& requester)
{
    sv(address, requester).setDisplayValue(display, requester, true);
}

void VexInterface::addSVDisplayValue(const LocalSVAddress& address, double amount, const GlobalAddress& requester)
{
    sv(address, requester).addDisplayValue(amount, requester, true);
}

void VexInterface::stepSV(const LocalSVAddress& address, int steps, const GlobalAddress& requester)
{
    // The count is signed and passed on unchanged.
    sv(address, requester).step(steps, requester, true);
}

bool VexInterface::hasAttribute(const LocalAttributeAddress& address, const GlobalAddress& requester)
{
    m_guard->check();
    Node& node = m_device->getNode();
    // hasObject comes first so that an unreachable object answers false instead of being looked
    // up. The attribute test takes no requester, as reaching the object is the right that counts.
    return node.hasObject(address.objectAddress, requester)
        && node.getObject(address.objectAddress, requester)->hasAttribute(address.attributeId);
}

bool VexInterface::hasAttributeByName(
    const LocalObjectAddress& address, const VexString& name, const GlobalAddress& requester)
{
    m_guard->check();
    Node& node = m_device->getNode();
    return node.hasObject(address, requester) && node.getObject(address, requester)->hasAttribute(name);
}

LocalAttributeAddress VexInterface::getAttributeAddressByName(
    const LocalObjectAddress& address, const VexString& name, const GlobalAddress& requester)
{
    // An unknown name throws BadAttributeException carrying id 0, since there is no id to report.
    return LocalAttributeAddress(address, object(address, requester).getAttributeId(name));
}

VexString VexInterface::getAttributeName(const LocalAttributeAddress& address, const GlobalAddress& requester)
{
    // The node resolves attribute addresses directly, so object() is not used here and the guard
    // has to be run by hand.
    m_guard->check();
    return m_device->getNode().getAttribute(address, requester)->getName();
}

VexString VexInterface::getAttributeValueText(const LocalAttributeAddress& address, const GlobalAddress& requester)
{
    m_guard->check();
    return m_device->getNode().getAttribute(address, requester)->getValueAsString();
}

VexValue VexInterface::getAttributeValue(const LocalAttributeAddress& address, const GlobalAddress& requester)
{
    m_guard->check();
    return m_device->getNode().getAttribute(address, requester)->getValue();
}

void VexInterface::setAttributeText(
    const LocalAttributeAddress& address, const VexString& text, const GlobalAddress& requester)
{
    // The argument's type picks the overload: a VexString is parsed by the attribute, while the
    // VexValue in setAttributeValue is set as it is. Both tell the callbacks afterwards.
    object(address.objectAddress, requester).setAttribute(address.attributeId, text, requester);
}

void VexInterface::setAttributeValue(
    const LocalAttributeAddress& address, const VexValue& value, const GlobalAddress& requester)
{
    object(address.objectAddress, requester).setAttribute(address.attributeId, value, requester);
}

VexString VexInterface::getDAName(const LocalDAAddress& address, const GlobalAddress& requester)
{
    return object(address.objectAddress, requester).getDeviceAbstraction(address.daId)->getName();
}

LocalDAAddress VexInterface::getDAAddressByName(
    const LocalObjectAddress& address, const VexString& name, const GlobalAddress& requester)
{
    return LocalDAAddress(address, object(address, requester).getDeviceAbstractionId(name));
}

void VexInterface::getDAParameterIds(
    const LocalDAAddress& address, std::vector<std::uint32_t>& ids, const GlobalAddress& requester)
{
    DeviceAbstraction* da = object(address.objectAddress, requester).getDeviceAbstraction(address.daId);
    // The vector is not cleared, unlike in getSVIds or getChildIds: one that holds one id and
    // meets two parameters ends with three.
    for (const auto& entry : da->getParameters())
        ids.push_back(entry.first);
}

VexString VexInterface::getDAParameterName(
    const LocalDAAddress& address, std::uint32_t parameterId, const GlobalAddress& requester)
{
    DeviceAbstraction* da = object(address.objectAddress, requester).getDeviceAbstraction(address.daId);
    return da->getParameter(parameterId)->getName();
}

DAParameterIndex VexInterface::getDAParameterSize(
    const LocalDAAddress& address, std::uint32_t parameterId, const GlobalAddress& requester)
{
    DeviceAbstraction* da = object(address.objectAddress, requester).getDeviceAbstraction(address.daId);
    const DAParameterBase* parameter = da->getParameter(parameterId);
    // The index type serves as a pair of counts here: a parameter 4 wide and 2 high gives (4, 2),
    // which is an extent and not the address of an element.
    return DAParameterIndex(parameter->getWidth(), parameter->getHeight());
}

VexValue VexInterface::getDAParameterValue(const LocalDAAddress& address, std::uint32_t parameterId,
    const DAParameterIndex& element, const GlobalAddress& requester)
{
    DeviceAbstraction* da = object(address.objectAddress, requester).getDeviceAbstraction(address.daId);
    // The element is passed on as given; getDAParameterSize tells the extent to choose it from.
    return da->getParameterValue(parameterId, element);
}

} // namespace TQ2
