/*
 * Creates processing objects whose behaviour comes from Lua, and owns one ObjectScript per class
 * id. Setting a class script enters this factory in the shared registry for that id and compiles
 * the text; createObject later hands each new object a bare pointer to that script. A class must
 * therefore be set before its objects are created.
 */
#include "scripting/ScriptedProcessingObjectFactory.h"

#include "definitions/VexObjectStructure.h"
#include "objects/ClassRegistries.h"
#include "scripting/ObjectScript.h"
#include "scripting/ScriptManager.h"
#include "scripting/ScriptOutput.h"
#include "scripting/ScriptedProcessingObject.h"
#include "values/Exceptions.h"

#include <fstream>
#include <iterator>
#include <string>

namespace TQ2 {

ScriptedProcessingObjectFactory& getScriptedProcessingObjectFactory()
{
    static ScriptedProcessingObjectFactory instance;
    return instance;
}

ScriptedProcessingObjectFactory::ScriptedProcessingObjectFactory()
    : VexObjectFactory(false)
{ }

// Defined here, where ObjectScript is a complete type, as unique_ptr needs to delete it.
ScriptedProcessingObjectFactory::~ScriptedProcessingObjectFactory() = default;

// Throws for an unknown class, so createObject never builds an object without a script.
ObjectScript& ScriptedProcessingObjectFactory::scriptFor(std::uint16_t classId)
{
    const auto found = m_scripts.find(classId);
    if (found == m_scripts.end())
        throw BadProcessingObjectTypeException(classId);
    return *found->second;
}

VexObject* ScriptedProcessingObjectFactory::createObject(
    std::uint32_t objectId, std::uint16_t classId, const VexString& name, const VexObjectStructure& structure)
{
    return new ScriptedProcessingObject(objectId, classId, name, structure, &scriptFor(classId));
}

VexObject* ScriptedProcessingObjectFactory::createObject(std::uint16_t classId)
{
    return new ScriptedProcessingObject(classId, &scriptFor(classId));
}

VexObjectStructure* ScriptedProcessingObjectFactory::createStructure()
{
    return new VexObjectStructure();
}

// Class 7 with only an init text F gives "KDN.AddObjectClass(7)", a line end, then
// "KDN.ObjectClasses[7].init = F".
std::string ScriptedProcessingObjectFactory::buildClassScript(
    std::uint16_t classId, const VexString& initText, const VexString& onSvChangeText)
{
    const std::string id = std::to_string(classId);
    std::string text = "KDN.AddObjectClass(" + id + ")\r\n";
    if (!initText.empty())
        text += "KDN.ObjectClasses[" + id + "].init = " + initText;
    // Without a line end the two assignments would not compile together.
    if (!initText.empty() && !onSvChangeText.empty())
        text += "\n";
    if (!onSvChangeText.empty())
        text += "KDN.ObjectClasses[" + id + "].onSvChange = " + onSvChangeText;
    return text;
}

// With both texts empty nothing is registered, and a script set earlier stays.
void ScriptedProcessingObjectFactory::addScriptedClass(
    std::uint16_t classId, const VexString& initText, const VexString& onSvChangeText)
{
    if (!initText.empty() || !onSvChangeText.empty())
        setClassScript(classId, buildClassScript(classId, initText, onSvChangeText));
}

void ScriptedProcessingObjectFactory::setClassScript(std::uint16_t classId, const VexString& text)
{
    processingObjectFactories()[classId] = this;
    // An existing ObjectScript is compiled anew in place, not replaced, so pointers held by the
    // class's objects stay valid.
    auto& script = m_scripts[classId];
    if (!script)
        script = std::make_unique<ObjectScript>(classId, ScriptManager::getInstance().getMachine());
    script->compile(text);
}

void ScriptedProcessingObjectFactory::loadClassScript(std::uint16_t classId, const VexString& path)
{
    // Binary mode hands the line ends to Lua unchanged.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        scriptOutput("Unable to open file " + path + "\n");
        return;
    }
    setClassScript(classId, std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}

// Destroys the script, so objects of the class that still live must not run their hooks
// afterwards.
void ScriptedProcessingObjectFactory::removeClass(std::uint16_t classId)
{
    processingObjectFactories().erase(classId);
    m_scripts.erase(classId);
}

// Answers null for an unknown class, where scriptFor throws.
ObjectScript* ScriptedProcessingObjectFactory::getClassScript(std::uint16_t classId) const
{
    const auto found = m_scripts.find(classId);
    return found != m_scripts.end() ? found->second.get() : nullptr;
}

} // namespace TQ2
