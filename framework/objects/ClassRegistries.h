#pragma once

#include "objects/NameLess.h"

#include <cstdint>
#include <map>
#include <string>

namespace TQ2 {

class VDFactory;
class VexObjectFactory;
class VexObjectStructure;

// The process-wide class tables, each built on first use. Structures are
// owned by their tables; factories by whoever filed them.
std::map<std::uint16_t, VexObjectFactory*>& processingObjectFactories();
std::map<std::uint16_t, VexObjectStructure*>& processingObjectStructures();
std::map<std::string, std::uint16_t>& processingObjectClassIds();
std::map<std::uint16_t, VDFactory*>& vdFactories();
std::map<std::uint16_t, VexObjectStructure*>& vdStructures();
std::map<std::string, std::uint16_t>& vdClassIdsByName();

} // namespace TQ2
