#pragma once

#include "values/VexString.h"

#include <cstdint>
#include <map>
#include <string>

namespace TQ2 {

class VD;
class VDFactory;
class VexObject;
class VexObjectFactory;
class VexObjectStructure;

// The process-wide class tables, each built on first use. Structures are
// owned by their tables; factories by whoever filed them, unless a factory
// says the registry owns it. Filled and cleared on one thread while no
// device is being built.
std::map<std::uint16_t, VexObjectFactory*>& processingObjectFactories();
std::map<std::uint16_t, VexObjectStructure*>& processingObjectStructures();
std::map<std::string, std::uint16_t>& processingObjectClassIds();
std::map<std::uint16_t, VDFactory*>& vdFactories();
std::map<std::uint16_t, VexObjectStructure*>& vdStructures();
std::map<std::string, std::uint16_t>& vdClassIdsByName();

// Processing-object classes. Registering files a copy of the structure; a
// class id registered again drops its earlier structure and one earlier name.
void registerProcessingObjectClass(std::uint16_t classId, const VexString& name, const VexObjectStructure& structure);
void unregisterProcessingObjectClass(std::uint16_t classId);
// BadProcessingObjectTypeException for a name not registered (exact match).
std::uint16_t getProcessingObjectClassId(const VexString& name);
// Through the class's factory when one is filed; a plain object otherwise.
VexObject* createProcessingObject(
    std::uint32_t objectId, std::uint16_t classId, const VexString& name, const VexObjectStructure& structure);
// With the registered structure; an unregistered class is refused when it
// must be registered and gets an empty structure otherwise.
VexObject* createProcessingObject(
    std::uint32_t objectId, std::uint16_t classId, const VexString& name, bool mustBeRegistered);
VexObject* createProcessingObject(std::uint16_t classId);
VexObjectStructure* createProcessingObjectStructure(std::uint16_t classId);
// Deletes the registry-owned factories (each once) and every structure.
void clearProcessingObjectClasses();

// Virtual-device classes.
void registerVDClass(std::uint16_t classId, const VexString& name, const VexObjectStructure& structure);
void unregisterVDClass(std::uint16_t classId);
std::uint16_t getVDClassIdByName(const VexString& name);
VD* createVD(std::uint8_t vdId, std::uint16_t classId, const VexString& name, const VexObjectStructure& structure);
// With the registered structure, or an empty one: not an error here.
VD* createVD(std::uint8_t vdId, std::uint16_t classId, const VexString& name);
VD* createVD(std::uint16_t classId);
// Deletes every structure; factories stay with their owners.
void clearVDClasses();

} // namespace TQ2
