/*
 * Fills a processing object from a settings record, rebuilds it in place and applies per-user
 * rights. initialise files three fixed attributes, hands over to the class structure, and applies
 * rights last, because rights given by SV name are looked up among the object's SVs. rebuild saves
 * SV and attribute values into a new record, deletes what the object held, runs initialise with
 * that record and then rebuilds each child.
 */
#include "definitions/VexObjectStructure.h"
#include "objects/VexObject.h"

#include "objects/Attribute.h"
#include "objects/Device.h"
#include "objects/User.h"
#include "objects/VexObjectSettings.h"
#include "statevariables/SVBase.h"
#include "values/Exceptions.h"

namespace TQ2 {

void VexObject::initialise(const VexObjectSettings& settings)
{
    updateAddress();
    Device* device = getDevice();
    addAttributeFromSettings(
        new Attribute<VexString>(0, "Class_Name", VexString(), VexString(), getClassName()), settings);
    addAttributeFromSettings(new Attribute<VexString>(1, "Instance_Name", VexString(), VexString(), m_name), settings);
    addAttributeFromSettings(
        new Attribute<unsigned short>(2, "Flags", 0, 65535, static_cast<unsigned short>(0)), settings);
    // insert keeps an entry that is already there. rebuild neither clears m_properties nor puts
    // properties in its record, so the object's property values survive a rebuild.
    m_properties.insert(settings.getPropertyValues().begin(), settings.getPropertyValues().end());
    if (m_structure != nullptr) {
        DeviceAbstractionFactory* factory = device != nullptr ? &device->getDAFactory() : nullptr;
        auto* owned = device != nullptr ? &device->getOwnedDeviceAbstractions() : nullptr;
        // The structure only reads the record while it builds.
        m_structure->instantiate(this, factory, getLocalAddress(), const_cast<VexObjectSettings*>(&settings), owned);
    }
    applyUserRights(settings.getUserRights());
}

void VexObject::initialiseChildren()
{
    // The map can list the object itself; without this test the recursion would never end.
    for (auto& entry : m_childrenById)
        if (entry.second != this) {
            entry.second->initialise(VexObjectSettings());
            entry.second->initialiseChildren();
        }
}

void VexObject::rebuild()
{
    updateAddress();
    // Names go and come back from the class, maybe others.
    bumpDeviceRevision();
    // Bindings below may listen on the DAs about to go; each child's rebuild
    // makes its own again.
    deleteBindings(true);
    m_inputPorts.clear();
    m_outputPorts.clear();
    m_layouts.clear();
    m_wires.clear();

    VexObjectSettings settings;
    // deleteBindings has already cleared the sensor binding on these SVs, which it could not do
    // once they are deleted here.
    for (auto& [id, sv] : m_svs) {
        settings.setSvValue(id, sv->getVexValue(internalRequester, true));
        delete sv;
    }
    m_svs.clear();
    m_svNames.clear();
    // The cache is an iterator into m_svs, so clear() would leave it dangling; end() stands for
    // nothing cached.
    m_svCache = m_svs.end();

    for (auto& [id, attribute] : m_attributes) {
        settings.setAttributeValue(id, attribute->getValue());
        output() << "Deleting attribute" << std::endl;
        delete attribute;
    }
    m_attributes.clear();
    m_attributeNames.clear();

    // The map goes first, so that it lists no DA that the next call deletes.
    m_deviceAbstractions.clear();
    deleteOwnedDeviceAbstractions(true);

    initialise(settings);
    resetDeviceAbstractions(false);
    for (auto& entry : m_childrenById)
        if (entry.second != this)
            entry.second->rebuild();
}

void VexObject::applyUserRights(const std::map<VexString, UserRightsSettings>& rights)
{
    if (rights.empty())
        return;
    bumpDeviceRevision();
    Device* device = getDevice();
    UserTable& users = device != nullptr ? device->getUsers() : sharedDefaultUserTable();
    for (const auto& [userName, userRights] : rights) {
        std::uint16_t userId = 0;
        try {
            userId = users.getUserId(userName);
        } catch (const UserNotFoundException&) {
            continue;
        }
        m_rights.setSessionRights(Session(userId), userRights.objectRights);
        // An unknown SV name drops just this one right, while an unknown user above drops all the
        // rights listed for that user.
        for (const auto& [sv, mask] : userRights.svRights) {
            std::uint16_t svId = static_cast<std::uint16_t>(sv.getId());
            if (sv.isByName()) {
                try {
                    svId = getSVId(sv.getName(), internalRequester, true);
                } catch (const BadSVException&) {
                    continue;
                }
            }
            m_rights.setSvRights(Session(userId), svId, mask);
        }
    }
}

} // namespace TQ2
