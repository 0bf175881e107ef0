/*
 * Writes a processing object with its whole subtree to a stream and builds it again from there.
 * writeToStream and readFromStreamFor must handle the same sections in the same order, since
 * nothing in the record marks where a section starts. The order also serves the reader: the
 * structure comes first because it reads the attributes and SVs, and bindings follow the SVs and
 * DAs they join. DAs belonging to others are recorded by address and looked up in the device,
 * while the object's own are recorded in full. Reading adds to the attributes, SVs and children
 * already held, so it needs an empty object.
 */
#include "objects/VexObject.h"

#include "definitions/DeviceAbstractionDefinition.h"
#include "definitions/StructureMember.h"
#include "definitions/VexObjectStructure.h"
#include "objects/Attribute.h"
#include "objects/BindingCallback.h"
#include "objects/ClassRegistries.h"
#include "objects/Device.h"
#include "objects/DeviceAbstraction.h"
#include "statevariables/SVBase.h"
#include "values/Exceptions.h"
#include "values/StreamOperators.h"
#include "values/VexStream.h"

#include <memory>

namespace TQ2 {

namespace {

// The structure an object record writes; every object built through the
// registries has one.
VexObjectStructureBase& structureOf(const std::unique_ptr<VexObjectStructureBase>& structure)
{
    if (structure == nullptr)
        throw TQ2Exception("Structure does not exist");
    return *structure;
}

// A DA read from a record does not know its own id (the record of its
// owner carries it): it is named by the id its owner files it under.
LocalDAAddress addressOf(const DeviceAbstraction& da)
{
    VexObject* owner = da.getParentPO();
    std::vector<std::uint32_t> ids;
    owner->getDeviceAbstractions(ids);
    // The owner's table is searched by pointer, as only the table links the DA to its id; the DA's
    // own address is used when the owner does not list it.
    for (std::uint32_t id : ids)
        if (owner->getDeviceAbstraction(id) == &da)
            return LocalDAAddress(owner->getLocalAddress(), id);
    return da.getAddress();
}

template <typename Map> void writeNameTable(VexStream& stream, const Map& names)
{
    stream.writeULong(static_cast<unsigned>(names.size()));
    for (const auto& [name, id] : names) {
        stream.writeString(name);
        // The id is written as the map's value type, so changing that type changes the record.
        stream << id;
    }
}

template <typename Map> void readNameTable(VexStream& stream, Map& names)
{
    names.clear();
    const unsigned count = stream.readULong();
    for (unsigned i = 0; i < count; ++i) {
        VexString name;
        stream.readString(name);
        typename Map::mapped_type id {};
        stream >> id;
        // A name that occurs twice in the record ends with the last id read.
        names[name] = id;
    }
}

} // namespace

void VexObject::writeToStream(VexStream& stream)
{
    VexObjectStructureBase& structure = structureOf(m_structure);
    stream.writeUWord(m_classId);
    stream.writeULong(m_objectId);
    stream.writeString(m_name);
    structure.writeStructure(stream);

    stream.writeULong(static_cast<unsigned>(m_attributes.size()));
    for (auto& entry : m_attributes)
        structure.writeAttribute(stream, entry.second);
    stream.writeULong(static_cast<unsigned>(m_svs.size()));
    for (auto& entry : m_svs)
        structure.writeSv(stream, entry.second);
    writeNameTable(stream, m_svNames);
    writeNameTable(stream, m_daNames);

    stream.writeULong(static_cast<unsigned>(m_deviceAbstractions.size()));
    std::vector<std::pair<std::uint32_t, DeviceAbstraction*>> own;
    // Each listed DA gets an entry with its address, the object's own included. Those whose parent
    // is this object are gathered on the way and written in full in the next section.
    for (const auto& [daId, da] : m_deviceAbstractions) {
        stream.writeULong(daId);
        stream.writeString(da->getName());
        addressOf(*da).writeToStream(stream);
        if (da->hasParentPO() && da->getParentPO() == this)
            own.emplace_back(daId, da);
    }
    stream.writeULong(static_cast<unsigned>(own.size()));
    for (const auto& [daId, da] : own) {
        stream.writeULong(daId);
        const DeviceAbstractionDefinition* definition = da->getDefinition();
        // The flag tells the reader whether a definition id follows, so no id has to be set aside
        // to mean none.
        stream.writeUByte(definition != nullptr ? 1 : 0);
        if (definition != nullptr)
            stream.writeULong(definition->getId());
        da->writeToStream(stream);
    }
    stream.writeULong(static_cast<unsigned>(m_bindings.size()));
    for (BindingCallback* binding : m_bindings)
        binding->getBinding().getInfo().writeToStream(stream);

    unsigned children = 0;
    // The count stands before the records, so this test must match the one in the loop below;
    // counting the object itself would make the reader expect one child too many.
    for (const auto& entry : m_childrenById)
        if (entry.second != this)
            ++children;
    stream.writeULong(children);
    for (auto& entry : m_childrenById)
        if (entry.second != this) {
            // The child's record starts with its class id as well. It is written here too because
            // the reader must create an object of the right class before that object can read its
            // own record.
            stream.writeUWord(entry.second->getClassId());
            entry.second->writeToStream(stream);
        }

    // Inputs first, then outputs; the reader tells the two lists apart only by this order.
    for (const auto* ports : { &m_inputPorts, &m_outputPorts }) {
        stream.writeULong(static_cast<unsigned>(ports->size()));
        for (const VexObjectPort& port : *ports)
            port.writeToStream(stream);
    }
    stream << m_properties;
    stream << m_wires;
    m_rights.writeToStream(stream);
    m_address.writeToStream(stream);
}

void VexObject::readFromStream(VexStream& stream)
{
    readFromStreamFor(stream, getDevice());
}

void VexObject::readFromStreamFor(VexStream& stream, Device* device)
{
    // Before anything changes (a failed read leaves the object partly
    // filled) and again once it is read.
    bumpDeviceRevision();
    const int version = stream.getProperty(0);
    m_classId = stream.readUWord();
    m_objectId = stream.readULong();
    stream.readString(m_name);

    // The class id picks the kind of structure, and that structure then reads its own part and the
    // attributes and SVs that follow.
    m_structure.reset(createProcessingObjectStructure(m_classId));
    VexObjectStructureBase& structure = *m_structure;
    structure.readStructure(stream, this);

    const unsigned attributeCount = stream.readULong();
    for (unsigned i = 0; i < attributeCount; ++i) {
        std::unique_ptr<AttributeBase> attribute(structure.readAttribute(stream));
        // The pointer is released only after the attribute is filed, so one that is refused with
        // an exception is still deleted. The SVs below are handled the same way.
        addAttribute(attribute.get());
        attribute.release();
    }
    const unsigned svCount = stream.readULong();
    m_svCache = m_svs.end();
    for (unsigned i = 0; i < svCount; ++i) {
        std::unique_ptr<SVBase> sv(structure.readSv(stream));
        addSv(sv.get());
        sv.release();
    }
    // Read after the SVs are added, because readNameTable clears the map first: the names in the
    // record replace whatever was there.
    readNameTable(stream, m_svNames);
    readNameTable(stream, m_daNames);

    const unsigned referenceCount = stream.readULong();
    for (unsigned i = 0; i < referenceCount; ++i) {
        const std::uint32_t daId = stream.readULong();
        VexString unused;
        stream.readString(unused);
        LocalDAAddress address;
        address.readFromStream(stream);
        // Id, name and address are read before this test, so the stream stays in step even when
        // there is no device to search.
        if (device == nullptr)
            continue;
        const auto& held = device->getOwnedDeviceAbstractions();
        const auto it = held.find(address);
        // A DA that the device does not hold is left out without an error. One that is found is
        // filed under the name it has now, not the recorded one, and the device goes on owning it.
        if (it != held.end())
            addDeviceAbstraction(daId, it->second->getName(), it->second, false);
    }
    // Null when the structure is not a StructureMember; a DA or port recorded with a definition
    // then makes the read throw.
    auto* definitions = dynamic_cast<StructureMember*>(m_structure.get());
    const unsigned ownCount = stream.readULong();
    for (unsigned i = 0; i < ownCount; ++i) {
        const std::uint32_t daId = stream.readULong();
        const DeviceAbstractionDefinition* definition = nullptr;
        if (stream.readUByte() != 0) {
            const std::uint32_t definitionId = stream.readULong();
            definition = dynamic_cast<const DeviceAbstractionDefinition*>(
                definitions != nullptr ? definitions->findDefinition(definitionId) : nullptr);
            if (definition == nullptr)
                throw TQ2Exception("Serialization error : DA definition not found.");
        }
        // Not filed yet: it goes with the exception when its record fails.
        auto da = std::make_unique<DeviceAbstraction>(definition);
        da->readFromStream(stream);
        addDeviceAbstraction(daId, da->getName(), da.get(), true);
        // Only with this object as parent is the DA covered by resetDeviceAbstractions and written
        // in full the next time.
        da.release()->setParentPO(this);
    }
    const unsigned bindingCount = stream.readULong();
    for (unsigned i = 0; i < bindingCount; ++i) {
        SVBindingInfo info;
        info.readFromStream(stream);
        // A binding whose DA was left out above is dropped. Its info is read all the same, to
        // reach the next one.
        if (hasDeviceAbstraction(info.getDAId()))
            bind(info.getSvId(), info.getDAId(), info.getParameterId(), info.getScript(), info.isRawCopy(),
                info.isOnChange(), info.getElement());
    }

    const unsigned childCount = stream.readULong();
    for (unsigned i = 0; i < childCount; ++i) {
        const std::uint16_t classId = stream.readUWord();
        std::unique_ptr<VexObject> child(
            device != nullptr ? device->createPO(classId) : createProcessingObject(classId));
        child->setParentPO(this);
        try {
            child->readFromStream(stream);
            // The id and name are known only once the child has read its record, so the checks
            // come after it: first the id and the name among the children here, then the id in the
            // tree.
            if (hasChild(child->getId(), internalRequester))
                throw BadObjectException(static_cast<std::int32_t>(child->getId()));
            if (hasChild(child->getName(), internalRequester, true))
                throw BadObjectException(child->getName());
            checkTreeIdFree(child->getId(), child.get());
        } catch (...) {
            // Its descendants already stand in the virtual device's index.
            child->deleteChildren();
            throw;
        }
        // Ownership passes from the pointer to the child maps only when no check can refuse the
        // child any more.
        VexObject* filed = child.release();
        m_childrenById[filed->getId()] = filed;
        m_childrenByName[filed->getName()] = filed;
        objectAdded(filed);
    }

    // Waits until the own DAs have their parent set, as others are passed over. It need not go
    // down the tree, because each child did this at the end of its own read.
    resetDeviceAbstractions(false);

    for (auto* ports : { &m_inputPorts, &m_outputPorts }) {
        ports->clear();
        const unsigned count = stream.readULong();
        for (unsigned i = 0; i < count; ++i) {
            VexObjectPort port;
            port.readFromStream(stream, definitions);
            ports->push_back(port);
        }
    }
    // Properties are read from version 4 on, wires from 6, and rights and address from 8. A
    // version 7 record thus ends after the wires, and rights and address stay as they were.
    if (version > 3)
        stream >> m_properties;
    if (version > 5)
        stream >> m_wires;
    if (version >= 8) {
        m_rights.readFromStream(stream);
        m_address.readFromStream(stream);
    }
    bumpDeviceRevision();
}

void VexObject::readFromStreamAs(VexStream& stream, std::uint32_t objectId, const VexString& name, Device* device)
{
    readFromStreamFor(stream, device);
    // The recorded id and name are replaced only after the read, which would overwrite them. The
    // address holds the id a second time, so both must change together. The children keep the ids
    // they were recorded with.
    m_objectId = objectId;
    m_address.objectAddress.objectId = objectId;
    m_name = name;
    // The read bumped the revision before the id and name changed, so it has to be bumped again.
    bumpDeviceRevision();
}

} // namespace TQ2
