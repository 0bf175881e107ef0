#pragma once

#include "objects/VexObjectFactory.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace TQ2 {

class ObjectScript;

// Turns class scripts into scripted classes: files itself in the class
// registry under each scripted class id and makes that class's objects. The
// registry never deletes it.
class ScriptedProcessingObjectFactory : private VexObjectFactory
{
public:
    ~ScriptedProcessingObjectFactory() override;

    // BadProcessingObjectTypeException for a class without class script.
    VexObject* createObject(std::uint32_t objectId, std::uint16_t classId, const VexString& name,
        const VexObjectStructure& structure) override;
    VexObject* createObject(std::uint16_t classId) override;
    VexObjectStructure* createStructure() override;

    // The class script that adds the class and assigns the texts that are
    // not empty as its init and onSvChange functions.
    static std::string buildClassScript(
        std::uint16_t classId, const VexString& initText, const VexString& onSvChangeText);
    // Sets the class script built from the texts; nothing when both are empty.
    void addScriptedClass(std::uint16_t classId, const VexString& initText, const VexString& onSvChangeText);
    // Files the factory for the class and compiles the text, replacing the
    // class's earlier script text.
    void setClassScript(std::uint16_t classId, const VexString& text);
    void loadClassScript(std::uint16_t classId, const VexString& path);
    void removeClass(std::uint16_t classId);

    ObjectScript* getClassScript(std::uint16_t classId) const;

private:
    friend ScriptedProcessingObjectFactory& getScriptedProcessingObjectFactory();
    ScriptedProcessingObjectFactory();

    ObjectScript& scriptFor(std::uint16_t classId);

    std::map<std::uint16_t, std::unique_ptr<ObjectScript>> m_scripts;
};

ScriptedProcessingObjectFactory& getScriptedProcessingObjectFactory();

} // namespace TQ2
