#pragma once

#include "values/VexValue.h"

#include <cstdint>
#include <map>
#include <string>

namespace TQ2 {

// What the class reader learnt: the last class read, and every class id
// accepted per kind. One record shared by many documents keeps their class
// ids unique across them.
class CPOClassInfo
{
public:
    CPOClassInfo() = default;
    virtual ~CPOClassInfo() = default;

    std::uint16_t classId = 0;
    std::string className;
    bool isVirtualDevice = false;
    // The class structure's own properties (those directly below the root).
    std::map<std::string, VexValue> properties;
    // Never filled by the reader: classes carry only a change script.
    std::string initScript;
    std::string changeScript;
    std::map<std::uint32_t, std::string> poClassNames;
    std::map<std::uint32_t, std::string> vdClassNames;
};

} // namespace TQ2
