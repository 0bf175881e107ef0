/*
 * Reads the instance tree of a device into a DeviceConfig: virtual devices, the processing objects
 * nested in them, their settings, user rights and wires. parseDevice walks the virtual devices and
 * parseObjectInstance recurses through the objects; both use readInstanceSettings and
 * parseUserRights for the parts they have in common. Two lists kept in the parser, of VD ids and
 * of object addresses, detect duplicates, and parseDevice must clear them before the first
 * instance is read. An instance's settings are complete before it is added to its parent, and its
 * rights and children are filled in afterwards.
 */
#include "readers/CPOParser.h"

#include "definitions/IfDefinition.h"
#include "definitions/VexObjectStructure.h"
#include "objects/ClassRegistries.h"
#include "objects/VexObjectSettings.h"
#include "objects/Wire.h"
#include "readers/DeviceConfig.h"
#include "readers/ReaderGuard.h"
#include "values/TQ2Exception.h"
#include "values/ValueText.h"

#include <algorithm>

namespace TQ2 {

namespace {

// R reach, W change attributes, g read and s set state variables; any other
// character counts for nothing.
std::uint32_t rightsFromLetters(const std::string& letters)
{
    // Bits are combined with OR, so order and repetition do not matter: "Rg" and "gRg" both give
    // RightReach | RightReadSV. Case matters, and an empty text gives 0.
    std::uint32_t rights = 0;
    for (const char letter : letters) {
        switch (letter) {
        case 'R':
            rights |= RightReach;
            break;
        case 'W':
            rights |= RightChangeAttributes;
            break;
        case 'g':
            rights |= RightReadSV;
            break;
        case 's':
            rights |= RightSetSV;
            break;
        default:
            break;
        }
    }
    return rights;
}

// A wire end without an object is the VD's own port: an input port as a
// source, an output port as a destination.
Wire readWire(const ticpp::Element& element)
{
    // Presence is kept apart from the text because Src="" and a missing "Src" read as the same
    // empty string.
    const bool hasSource = element.HasAttribute("Src");
    const VexString source = element.GetAttribute("Src", false);
    const bool hasDestination = element.HasAttribute("Dest");
    const VexString destination = element.GetAttribute("Dest", false);
    const VexString sourcePort = element.GetAttribute("SrcPort");
    const VexString destinationPort = element.GetAttribute("DestPort");
    // The two flags have opposite senses. With both "Src" and "Dest" given Wire receives true and
    // false; with neither it receives false and true.
    return Wire(source, sourcePort, hasSource, destination, destinationPort, !hasDestination);
}

} // namespace

void CPOParser::parseDevice(const ticpp::Element& element, DeviceConfig& config)
{
    // The lists outlive a call, so without clearing them a second device read by the same parser
    // would find its ids already taken.
    vdIdsInUse.clear();
    objectAddressesInUse.clear();
    for (const ticpp::Element vdElement : element.ChildElements("VirtualDeviceInstance")) {
        try {
            std::uint8_t vdId = 0;
            vdElement.GetAttribute("ID", &vdId);
            // Checked before addVDInstance, so a duplicate id does not get into config.
            if (std::find(vdIdsInUse.begin(), vdIdsInUse.end(), vdId) != vdIdsInUse.end())
                throw TQ2Exception("VD: " + toString(vdId) + " already in use\n");
            vdIdsInUse.push_back(vdId);
            std::uint16_t classId = 0;
            // "ClassID" wins when both are given; "ClassName" is then not looked up.
            if (vdElement.HasAttribute("ClassID"))
                vdElement.GetAttribute("ClassID", &classId);
            else
                classId = getVDClassIdByName(vdElement.GetAttribute("ClassName"));
            const VexString name = vdElement.GetAttribute("Name");

            VexObjectSettings settings;
            readInstanceSettings(vdElement, settings);
            // From here on the instance is part of config and vd refers into it. An error in the
            // settings above adds nothing, while one in the rights, objects or wires below leaves
            // a partly filled instance behind.
            VDInstanceConfig& vd = config.addVDInstance(vdId, classId, name, settings);
            parseUserRights(vdElement, vd);
            for (const ticpp::Element objectElement : vdElement.ChildElements("ProcessingObjectInstance"))
                parseObjectInstance(objectElement, vdId, vd);
            // Wires are read after the objects, wherever they stand in the text.
            for (const ticpp::Element wireElement : vdElement.ChildElements("Wire"))
                vd.addWire(readWire(wireElement));
        } catch (const ticpp::Exception& e) {
            // Errors of the framework, and those already placed by an object
            // instance, pass unchanged.
            std::string location;
            // An XML error becomes a TQ2Exception whose message ends with the line of this virtual
            // device.
            getXmlLocation(vdElement, location);
            TQ2Exception error(e.what());
            error.appendMessage(location);
            throw error;
        }
    }
}

// parent is the virtual device for a top-level object and the enclosing object for a nested one.
// vdId is handed down unchanged because an object's address consists of its VD and its own id,
// whatever its depth.
void CPOParser::parseObjectInstance(const ticpp::Element& element, std::uint8_t vdId, ObjectInstanceConfig& parent)
{
    std::string location;
    getXmlLocation(element, location);
    guardElement(location, [&] {
        std::uint16_t classId = 0;
        if (element.HasAttribute("ClassID"))
            element.GetAttribute("ClassID", &classId);
        else
            classId = getProcessingObjectClassId(element.GetAttribute("ClassName"));
        std::uint32_t objectId = 0;
        element.GetAttribute("ID", &objectId);
        // Ids must be unique within a VD across all nesting levels: a nested object 5 clashes with
        // a top-level object 5 of VD 1, but not with object 5 of VD 2.
        const LocalObjectAddress address(vdId, objectId);
        if (std::find(objectAddressesInUse.begin(), objectAddressesInUse.end(), address) != objectAddressesInUse.end())
            throw TQ2Exception("PO VD: " + toString(vdId) + " ID: " + toString(objectId) + " already in use\n");
        objectAddressesInUse.push_back(address);
        const VexString name = element.GetAttribute("Name");

        VexObjectSettings settings;
        readInstanceSettings(element, settings);
        ObjectInstanceConfig& object = parent.addChild(objectId, classId, name, settings);
        object.setLocation(location);
        parseUserRights(element, object);
        for (const ticpp::Element nested : element.ChildElements("ProcessingObjectInstance"))
            parseObjectInstance(nested, vdId, object);
    });
}

// Common to virtual devices and processing objects. The settings go into the caller's object,
// which is then passed to the call that adds the instance.
void CPOParser::readInstanceSettings(const ticpp::Element& element, VexObjectSettings& settings)
{
    parseInstanceValues(element, settings);
    parseDeviceAbstractionInstance(element, settings);
    // The property elements fill a holder's map, which goes into the
    // settings; scripted ones become members of the holder and are dropped.
    IfDefinition holder;
    parseProperties(element, &holder);
    settings.setPropertyValues(holder.getPropertyMap());
}

void CPOParser::parseInstanceValues(const ticpp::Element& element, VexObjectSettings& settings)
{
    parseSvValues(element, settings);
    parseAttributeValues(element, settings);
}

void CPOParser::parseDeviceAbstractionInstance(const ticpp::Element& element, VexObjectSettings& settings)
{
    for (const ticpp::Element daElement : element.ChildElements("DeviceAbstraction")) {
        const VexString name = daElement.GetAttribute("Name");
        // Not used, but they must be numbers when given.
        std::uint32_t unused = 0;
        daElement.GetAttribute("ID", &unused, false);
        daElement.GetAttribute("Type", &unused, false);
        // A fresh holder for each element keeps the properties of one device abstraction out of
        // the map of the next.
        IfDefinition holder;
        parseProperties(daElement, &holder);
        settings.setDAProperties(name, holder.getPropertyMap());
    }
    // A path given by "Param" replaces whatever map the DA had, whatever
    // stood first in the text.
    for (const ticpp::Element paramElement : element.ChildElements("Param")) {
        const VexString name = paramElement.GetAttribute("Name");
        const VexString path = paramElement.GetText();
        // The new map has the single entry "path": a "Param" named Out with the text a.wav gives
        // Out the map { path: a.wav }.
        settings.setDAProperties(name, { { VexString("path"), VexValue(path) } });
    }
}

void CPOParser::parseUserRights(const ticpp::Element& element, ObjectInstanceConfig& config)
{
    for (const ticpp::Element userElement : element.ChildElements("User")) {
        const VexString user = userElement.GetAttribute("Name");
        // The user is added before its state variable rights, which refer to it by name. An
        // element without text grants no rights.
        config.addUser(user, rightsFromLetters(userElement.GetText(false)));
        for (const ticpp::Element svElement : userElement.ChildElements("SV")) {
            const std::uint32_t rights = rightsFromLetters(svElement.GetText(false));
            // "Name" wins over "ID"; the argument's type, VexString or 16-bit number, selects the
            // overload.
            if (svElement.HasAttribute("Name")) {
                config.setUserSvRights(user, VexString(svElement.GetAttribute("Name")), rights);
            } else {
                std::uint16_t svId = 0;
                svElement.GetAttribute("ID", &svId);
                config.setUserSvRights(user, svId, rights);
            }
        }
    }
}

} // namespace TQ2
