#include "objects/ClassRegistries.h"

namespace TQ2 {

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

} // namespace TQ2
