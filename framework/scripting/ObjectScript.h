#pragma once

#include "scripting/CLuaScript.h"

#include <cstdint>
#include <string>

namespace TQ2 {

class SVBase;
class VexObject;

// The Lua side of one scripted class: compiles the class script and calls
// the class's functions for its objects, only those the class defines.
class ObjectScript : public CLuaScript
{
public:
    ObjectScript(std::uint16_t classId, CLuaVirtualMachine& machine);
    ~ObjectScript() override = default;

    // A script that does not compile leaves the known functions as they were.
    bool compile(const std::string& text);
    void queryFunctions();

    void callInit(VexObject* object);
    void callOnSvChange(VexObject* object, std::uint16_t svId, SVBase* sv);
    // Replaces the SV's display value by the one the class answers, quietly;
    // true when that differs from the value before.
    bool callValidateSvChange(std::intptr_t objectId, std::uint16_t svId, SVBase* sv);

    std::uint16_t getClassId() const { return m_classId; }
    bool hasInit() const { return m_hasInit; }
    bool hasOnSvChange() const { return m_hasOnSvChange; }
    bool hasValidateSvChange() const { return m_hasValidateSvChange; }
    bool hasOnParameterChange() const { return m_hasOnParameterChange; }

protected:
    void onResults(CLuaVirtualMachine& machine, const char* functionName) override;

private:
    std::uint16_t m_classId;
    double m_lastValidated = 0;
    bool m_hasInit = false;
    bool m_hasOnSvChange = false;
    bool m_hasValidateSvChange = false;
    bool m_hasOnParameterChange = false;
};

} // namespace TQ2
