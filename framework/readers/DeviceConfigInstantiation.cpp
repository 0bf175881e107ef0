/*
 * Brings the configured virtual devices onto a node. A VD the node lacks is created, then wires,
 * user rights and state variable values are applied to it, and its configured objects follow depth
 * first. An object already present with the same class id is updated in place; one with another
 * class id is removed and built anew. Creation and replacement depend on m_createMissing, which
 * apply turns off for one run. Each level that catches a TQ2Exception appends its own location, so
 * the message runs from the failing value outwards to the source file.
 */
#include "readers/DeviceConfig.h"

#include "definitions/VexObjectStructure.h"
#include "objects/ClassRegistries.h"
#include "objects/DeviceAbstraction.h"
#include "objects/Node.h"
#include "objects/VD.h"
#include "objects/VexObject.h"
#include "statevariables/SVBase.h"
#include "values/GlobalAddress.h"
#include "values/TQ2Exception.h"
#include "values/ValueText.h"

#include <memory>

namespace TQ2 {

namespace {

// The state variable a configured value names: by id (its low 16 bits), or
// by exact name.
SVBase* findSv(VexObject& object, const IdOrName& key)
{
    // The cast drops the upper bits: a key id of 0x10005 looks up state variable 5.
    const std::uint16_t svId = key.isById() ? static_cast<std::uint16_t>(key.getId())
                                            : object.getSVId(key.getName(), internalRequester, true);
    return object.getSV(svId, internalRequester);
}

// Names first, then ids, so a value given by id wins over one by name. Each
// value is set silently; a failure names the value's line.
void setSvValues(VexObject& object, const VexObjectSettings& settings)
{
    // A throw ends the loop; values set before the failing one stay set.
    for (const auto& [key, value] : settings.getSvValues()) {
        try {
            findSv(object, key)->setVexValue(value, internalRequester, false);
        } catch (TQ2Exception& e) {
            e.appendMessage(value.getLocation());
            throw;
        }
    }
}

// A value naming a state variable the new object lacks fails as it would on
// an existing object.
void checkSvValues(VexObject& object, const VexObjectSettings& settings)
{
    for (const auto& [key, value] : settings.getSvValues()) {
        try {
            // Only an exception from the lookup matters here; the result is dropped and no value
            // is set.
            findSv(object, key);
        } catch (TQ2Exception& e) {
            e.appendMessage(value.getLocation());
            throw;
        }
    }
}

// Replaces the whole property map of each configured device abstraction.
void setDAProperties(VexObject& object, const VexObjectSettings& settings)
{
    for (const auto& [key, properties] : settings.getAllDAProperties()) {
        // Unlike in findSv, the id is not cut to 16 bits.
        const std::uint32_t daId = key.isById() ? key.getId() : object.getDeviceAbstractionId(key.getName());
        object.getDeviceAbstraction(daId)->replaceProperties(properties.values);
    }
}

// Removing the VD itself, the parent the walk stands in or one of its
// ancestors would free the objects the walk is using.
void checkReplaceable(VexObject& found, VexObject& parent)
{
    // The topmost object is its own parent, which is what ends the climb. The comparison comes
    // before that test, otherwise the topmost object itself would go unchecked.
    for (VexObject* above = &parent;; above = above->getParentPO()) {
        if (above == &found)
            throw TQ2Exception("Cannot replace enclosing object in config. Object id = " + toString(found.getId()));
        if (above->getParentPO() == above)
            return;
    }
}

} // namespace

void DeviceConfig::instantiate(Node& node, const InstantiationFilter* filter)
{
    for (VDInstanceConfig& config : m_vdInstances) {
        try {
            // Two nested handlers fix the order of the message: the VD's location comes first, the
            // file after it.
            try {
                instantiateVD(config, node, filter);
            } catch (TQ2Exception& e) {
                e.appendMessage(config.getLocation());
                throw;
            }
        } catch (TQ2Exception& e) {
            e.appendMessage("IN FILE : " + m_sourceFile);
            throw;
        }
    }
}

void DeviceConfig::instantiateVD(VDInstanceConfig& config, Node& node, const InstantiationFilter* filter)
{
    const std::uint8_t vdId = config.getVDId();
    // A mutable reference, because a filter is handed to the configuration's own settings and not
    // to a copy.
    VexObjectSettings& settings = config.getSettings();
    if (!node.hasVD(vdId, internalRequester)) {
        if (!m_createMissing)
            throw TQ2Exception("Cannot create vd in config");
        // VD 0 is named "Node" whatever name the configuration gives.
        const VexString name = vdId == 0 ? VexString("Node") : config.getName();
        std::unique_ptr<VD> made(settings.hasStructure()
                ? createVD(vdId, config.getClassId(), name, settings.getStructure())
                : createVD(vdId, config.getClassId(), name));
        // While addVD runs, made still owns the VD, so a throw frees it; ownership is given up
        // only after the call has returned.
        node.addVD(made.get());
        VD* vd = made.release();
        // Has to precede initialise, which works from these settings.
        if (filter != nullptr)
            settings.setInstantiationFilter(*filter);
        vd->initialise(settings);
        if (vdId == 0)
            node.createNodeAttributes(settings);
    }
    // Looked up afresh so that a VD found on the node and one just created take the same path from
    // here on.
    VD* vd = node.getVD(vdId, internalRequester);
    vd->addWires(config.getWires());
    vd->applyUserRights(settings.getUserRights());
    // Runs for a newly created VD too, whereas instantiateObject only checks the names of a new
    // object's values.
    setSvValues(*vd, settings);
    for (ObjectInstanceConfig& child : config.getChildren()) {
        if (filter != nullptr)
            child.getSettings().setInstantiationFilter(*filter);
        instantiateObject(*vd, child, node);
    }
}

void DeviceConfig::apply(Node& node)
{
    // Saved instead of assumed, so that a configuration already set to update only stays that way
    // afterwards.
    const bool createMissing = m_createMissing;
    m_createMissing = false;
    try {
        // With creation off, a missing VD, a missing object or an object of another class makes
        // this throw.
        instantiate(node);
    } catch (...) {
        m_createMissing = createMissing;
        throw;
    }
    m_createMissing = createMissing;
}

void DeviceConfig::instantiateObject(VexObject& parent, const ObjectInstanceConfig& config, Node& node)
{
    try {
        const VexObjectSettings& settings = config.getSettings();
        // Ids are looked up in the VD, not in the parent. A match is left where it is, and a
        // removal therefore goes through the match's own parent.
        VD* vd = node.getVD(parent.getLocalAddress().vdId, internalRequester);
        VexObject* object = nullptr;
        if (vd->hasChild(config.getObjectId(), internalRequester)) {
            VexObject* found = vd->getChild(config.getObjectId(), internalRequester);
            if (found->getClassId() == config.getClassId()) {
                object = found;
            } else {
                // Tested before anything is removed, so an update-only run leaves the mismatched
                // object in place.
                if (!m_createMissing)
                    throw TQ2Exception("Cannot create object in config");
                checkReplaceable(*found, parent);
                // found must not be used after this; object is still null, which leads into the
                // creation branch below.
                found->getParentPO()->removeChild(found->getId());
            }
        }
        if (object != nullptr) {
            object->applyUserRights(settings.getUserRights());
            setSvValues(*object, settings);
            setDAProperties(*object, settings);
        } else {
            if (!m_createMissing)
                throw TQ2Exception("Cannot create object in config");
            std::unique_ptr<VexObject> made(settings.hasStructure()
                    ? createProcessingObject(
                        config.getObjectId(), config.getClassId(), config.getName(), settings.getStructure())
                    : createProcessingObject(config.getObjectId(), config.getClassId(), config.getName(), true));
            parent.addChild(made.get());
            object = made.release();
            // A new object takes its configured settings here, in place of the separate calls made
            // for an existing one.
            object->initialise(settings);
            checkSvValues(*object, settings);
        }
        object->addWires(config.getWires());
        // Children come last because this object is the parent they are added to.
        for (const ObjectInstanceConfig& child : config.getChildren())
            instantiateObject(*object, child, node);
    } catch (TQ2Exception& e) {
        // Every level of the recursion adds these two lines. If B inside A fails, B's location and
        // name come first, then A's, then the VD's location and the file.
        e.appendMessage(config.getLocation());
        e.appendMessage(" Failed on child: " + config.getName());
        throw;
    }
}

} // namespace TQ2
