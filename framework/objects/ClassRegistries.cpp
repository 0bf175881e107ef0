/*
 * Keeps the class tables for processing objects and virtual devices and creates instances from
 * them. Both families share the same helpers for registering, looking up names and finding
 * factories. Creation asks for a factory first and builds a plain VexObject or VD when none is
 * filed. Where a structure is needed but not given, it comes from the structure table or is an
 * empty one. The families differ when cleared, since the processing-object side can own its
 * factories.
 */
#include "objects/ClassRegistries.h"

#include "definitions/VexObjectStructure.h"
#include "objects/VD.h"
#include "objects/VDFactory.h"
#include "objects/VexObject.h"
#include "objects/VexObjectFactory.h"
#include "values/Exceptions.h"

namespace TQ2 {

// A function-local static is built at the first call, so code that runs during static
// initialisation can already file classes. The other table functions work the same way. The caller
// gets the table itself, not a copy.
std::map<std::uint16_t, VexObjectFactory*>& processingObjectFactories()
{
    static std::map<std::uint16_t, VexObjectFactory*> table;
    return table;
}

std::map<std::uint16_t, VexObjectStructure*>& processingObjectStructures()
{
    static std::map<std::uint16_t, VexObjectStructure*> table;
    return table;
}

std::map<std::string, std::uint16_t>& processingObjectClassIds()
{
    static std::map<std::string, std::uint16_t> table;
    return table;
}

std::map<std::uint16_t, VDFactory*>& vdFactories()
{
    static std::map<std::uint16_t, VDFactory*> table;
    return table;
}

std::map<std::uint16_t, VexObjectStructure*>& vdStructures()
{
    static std::map<std::uint16_t, VexObjectStructure*> table;
    return table;
}

std::map<std::string, std::uint16_t>& vdClassIdsByName()
{
    static std::map<std::string, std::uint16_t> table;
    return table;
}

namespace {

// An id that is not registered is accepted and leaves the structure table as it was.
void unregisterClass(std::map<std::uint16_t, VexObjectStructure*>& structures,
    std::map<std::string, std::uint16_t>& names, std::uint16_t classId)
{
    const auto it = structures.find(classId);
    if (it != structures.end()) {
        delete it->second;
        structures.erase(it);
    }
    // Names are keyed by text, so finding one by class id takes a scan. The loop must stop after
    // the erase, which invalidates its iterator.
    for (auto name = names.begin(); name != names.end(); ++name)
        if (name->second == classId) {
            names.erase(name);
            break;
        }
}

void registerClass(std::map<std::uint16_t, VexObjectStructure*>& structures,
    std::map<std::string, std::uint16_t>& names, std::uint16_t classId, const VexString& name,
    const VexObjectStructure& structure)
{
    // The old structure has to be deleted first, because the assignment below would overwrite its
    // pointer and leak it.
    unregisterClass(structures, names, classId);
    structures[classId] = structure.clone();
    // A name already used by another class now leads to this class id.
    names[name] = classId;
}

std::uint16_t classIdByName(const std::map<std::string, std::uint16_t>& names, const VexString& name)
{
    const auto it = names.find(name);
    if (it == names.end())
        throw BadProcessingObjectTypeException(name);
    return it->second;
}

// The factory filed for the class, or null when none is; an entry that
// holds no factory is refused.
template <typename Factory>
Factory* factoryFor(const std::map<std::uint16_t, Factory*>& factories, std::uint16_t classId)
{
    // Uses find because a missing entry and a null entry mean different things here: the first
    // allows a plain object, the second throws.
    const auto it = factories.find(classId);
    if (it == factories.end())
        return nullptr;
    if (it->second == nullptr)
        throw BadProcessingObjectTypeException(classId);
    return it->second;
}

void deleteStructures(std::map<std::uint16_t, VexObjectStructure*>& structures)
{
    for (auto& entry : structures)
        delete entry.second;
    structures.clear();
}

// The static object lives until the program ends, so its address remains valid for the objects
// built with it.
const VexObjectStructure& emptyProcessingObjectStructure()
{
    static const VexObjectStructure structure;
    return structure;
}

const VexObjectStructure& emptyVDStructure()
{
    static const VexObjectStructure structure;
    return structure;
}

} // namespace

void registerProcessingObjectClass(std::uint16_t classId, const VexString& name, const VexObjectStructure& structure)
{
    registerClass(processingObjectStructures(), processingObjectClassIds(), classId, name, structure);
}

void unregisterProcessingObjectClass(std::uint16_t classId)
{
    unregisterClass(processingObjectStructures(), processingObjectClassIds(), classId);
}

std::uint16_t getProcessingObjectClassId(const VexString& name)
{
    return classIdByName(processingObjectClassIds(), name);
}

VexObject* createProcessingObject(
    std::uint32_t objectId, std::uint16_t classId, const VexString& name, const VexObjectStructure& structure)
{
    // With a factory filed, the factory decides the concrete type and receives the structure
    // unchanged.
    if (VexObjectFactory* factory = factoryFor(processingObjectFactories(), classId))
        return factory->createObject(objectId, classId, name, structure);
    return new VexObject(objectId, classId, name, &structure);
}

VexObject* createProcessingObject(
    std::uint32_t objectId, std::uint16_t classId, const VexString& name, bool mustBeRegistered)
{
    const auto& structures = processingObjectStructures();
    const auto it = structures.find(classId);
    if (it != structures.end())
        return createProcessingObject(objectId, classId, name, *it->second);
    // Registration here means having a structure. A class with only a factory is refused when
    // mustBeRegistered is set, and otherwise its factory gets the empty structure.
    if (mustBeRegistered)
        throw BadProcessingObjectTypeException(classId);
    return createProcessingObject(objectId, classId, name, emptyProcessingObjectStructure());
}

// No structure is looked up for this form. The factory or the VexObject constructor works from the
// class id alone.
VexObject* createProcessingObject(std::uint16_t classId)
{
    if (VexObjectFactory* factory = factoryFor(processingObjectFactories(), classId))
        return factory->createObject(classId);
    return new VexObject(classId);
}

// The new structure is not filed in any table. Filing it takes a separate registration, which
// stores a clone.
VexObjectStructure* createProcessingObjectStructure(std::uint16_t classId)
{
    if (VexObjectFactory* factory = factoryFor(processingObjectFactories(), classId))
        return factory->createStructure();
    return new VexObjectStructure();
}

void clearProcessingObjectClasses()
{
    auto& factories = processingObjectFactories();
    for (auto& entry : factories) {
        // The pointer is copied first because the inner loop also nulls this entry. If classes 1
        // and 2 share a factory, the visit to class 1 nulls both entries and deletes it at most
        // once, and the visit to class 2 skips the null.
        VexObjectFactory* factory = entry.second;
        if (factory == nullptr)
            continue;
        // One factory may serve many classes: forget it everywhere, delete it once.
        for (auto& other : factories)
            if (other.second == factory)
                other.second = nullptr;
        if (factory->isOwnedByRegistry())
            delete factory;
    }
    // No entry is erased inside the loops, so their iterators stay valid until both are done.
    factories.clear();
    deleteStructures(processingObjectStructures());
}

void registerVDClass(std::uint16_t classId, const VexString& name, const VexObjectStructure& structure)
{
    registerClass(vdStructures(), vdClassIdsByName(), classId, name, structure);
}

void unregisterVDClass(std::uint16_t classId)
{
    unregisterClass(vdStructures(), vdClassIdsByName(), classId);
}

std::uint16_t getVDClassIdByName(const VexString& name)
{
    return classIdByName(vdClassIdsByName(), name);
}

// Follows the same path as for processing objects: the factory if one is filed, a plain VD
// otherwise.
VD* createVD(std::uint8_t vdId, std::uint16_t classId, const VexString& name, const VexObjectStructure& structure)
{
    if (VDFactory* factory = factoryFor(vdFactories(), classId))
        return factory->createVD(vdId, classId, name, structure);
    return new VD(vdId, classId, name, &structure);
}

VD* createVD(std::uint8_t vdId, std::uint16_t classId, const VexString& name)
{
    const auto& structures = vdStructures();
    const auto it = structures.find(classId);
    // Both choices are existing objects, so the structure is passed on by reference and not
    // copied.
    return createVD(vdId, classId, name, it != structures.end() ? *it->second : emptyVDStructure());
}

VD* createVD(std::uint16_t classId)
{
    if (VDFactory* factory = factoryFor(vdFactories(), classId))
        return factory->createVD(classId);
    return new VD(classId);
}

void clearVDClasses()
{
    // Only the pointers are dropped, so the owners must delete the factories themselves.
    vdFactories().clear();
    deleteStructures(vdStructures());
}

} // namespace TQ2
