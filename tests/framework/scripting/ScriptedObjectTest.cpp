/*
 * Runs Lua class scripts through the scripted object factory and checks what the objects made from
 * them do. A test registers a class, lets create() hang an object below the test root, sets SV 12
 * to make the class hook run, and then reads back what the hook left in the KDN table or in the
 * output text. The class has to be registered before create(), because the factory throws for a
 * class it does not know. The tests go on from plain hook calls to replaced scripts, nested and
 * endless hooks, the sandbox, and the state that lasts between calls.
 */
#include "FakeSVDefinition.h"
#include "ScriptHostFixture.h"
#include "TestRoot.h"
#include "definitions/VexObjectStructure.h"
#include "objects/ClassRegistries.h"
#include "objects/VexObjectSettings.h"
#include "scripting/ObjectScript.h"
#include "scripting/ScriptedProcessingObject.h"
#include "scripting/ScriptedProcessingObjectFactory.h"
#include "statevariables/SV.h"
#include "values/Exceptions.h"

using namespace TQ2;

namespace {

// Scripted objects, each below a plain holder of its own under the test root
// (objects made by class id alone all have id 0), each with SV 12 (0 to 100).
class ScriptedObjects : public ScriptTest::ScriptHost
{
protected:
    // Drops what was written during setup, so that tests which compare the whole output see only
    // their own messages.
    ScriptedObjects() { output.clear(); }

    // The class must already have a script, or createObject throws. All objects share the one
    // definition, so a second call in the same test makes the newer object its owner.
    ScriptedProcessingObject* create(std::uint16_t classId)
    {
        // Named after the class, as Holder302 for class 302, so that the holders of two classes in
        // one test stay apart.
        auto* holder = new VexObject(classId, 100, "Holder" + std::to_string(classId));
        root.addChild(holder);
        auto* object = static_cast<ScriptedProcessingObject*>(factory.createObject(classId));
        holder->addChild(object);
        definition.owner = object;
        definition.max = 100;
        // The 12 is the number a hook receives as sv and the one set() and level() look up.
        object->addSv(new SV<short>(definition, 12), "Level");
        return object;
    }
    static void set(VexObject* object, double value)
    {
        object->getSV(12, internalRequester)->setDisplayValue(value, internalRequester, true);
    }
    // Reads what is left once the hooks have run, which may differ from the value given to set().
    static double level(VexObject* object)
    {
        return object->getSV(12, internalRequester)->getDisplayValue(internalRequester, false);
    }

    // This class neither makes nor clears the factory; it works on the one the getter hands out.
    ScriptedProcessingObjectFactory& factory = getScriptedProcessingObjectFactory();
    FrameworkTest::TestRoot root { 1 };
    FakeDefinition<short> definition;
};

} // namespace

TEST_F(ScriptedObjects, ClassScriptTexts)
{
    // An empty function text leaves out its whole assignment. Class 300 has no init line and class
    // 7 no onSvChange line, while class 8 gets both with init first.
    EXPECT_EQ(ScriptedProcessingObjectFactory::buildClassScript(300, "", "function(self, sv, value) end"),
        "KDN.AddObjectClass(300)\r\nKDN.ObjectClasses[300].onSvChange = function(self, sv, value) end");
    EXPECT_EQ(ScriptedProcessingObjectFactory::buildClassScript(7, "function(self) end", ""),
        "KDN.AddObjectClass(7)\r\nKDN.ObjectClasses[7].init = function(self) end");
    // Both texts on lines of their own, so that they compile together.
    EXPECT_EQ(ScriptedProcessingObjectFactory::buildClassScript(8, "f", "g"),
        "KDN.AddObjectClass(8)\r\nKDN.ObjectClasses[8].init = f\nKDN.ObjectClasses[8].onSvChange = g");

    // With both texts empty nothing is registered, neither a script nor a factory entry, so
    // createObject fails as for an unknown id.
    factory.addScriptedClass(301, "", "");
    EXPECT_EQ(factory.getClassScript(301), nullptr);
    EXPECT_EQ(processingObjectFactories().count(301), 0u);
    try {
        factory.createObject(301);
        FAIL() << "an object of a class without script";
    } catch (const BadProcessingObjectTypeException& e) {
        EXPECT_STREQ(e.what(), "Unknown processing object type = 301");
    }

    factory.addScriptedClass(
        302, "function(self) KDN.inits = (KDN.inits or 0) + 1 end", "function(self, sv, value) KDN.last = value end");
    ObjectScript* script = factory.getClassScript(302);
    // An ASSERT, because the lines below dereference the pointer.
    ASSERT_NE(script, nullptr);
    EXPECT_TRUE(script->hasInit());
    EXPECT_TRUE(script->hasOnSvChange());
    // The flags follow the functions the class was given: init and onSvChange are there, the other
    // two are not.
    EXPECT_FALSE(script->hasValidateSvChange());
    EXPECT_FALSE(script->hasOnParameterChange());
    EXPECT_EQ(script->getClassId(), 302);
}

TEST_F(ScriptedObjects, ObjectsCallTheirClassFunctions)
{
    // The hook packs both arguments into one number: SV 12 with value 42 gives 12 * 1000 + 42 =
    // 12042.
    factory.addScriptedClass(302, "function(self) KDN.inits = (KDN.inits or 0) + 1 end",
        "function(self, sv, value) KDN.last = sv * 1000 + value end");
    ScriptedProcessingObject* object = create(302);
    EXPECT_TRUE(manager.isRegistered(object));
    // Creation and initialise together run init exactly once, so the counter goes from nil to 1.
    object->initialise(VexObjectSettings());
    EXPECT_EQ(run("return KDN.inits"), "1");

    set(object, 42);
    EXPECT_EQ(run("return KDN.last"), "12042");
    // Reported without a change, callbacks hear of it but the class does not.
    set(object, 43);
    object->onSVChange(object->getSV(12, internalRequester), false, internalRequester);
    EXPECT_EQ(run("return KDN.last"), "12043");
    set(object, 43);
    EXPECT_EQ(run("return KDN.last"), "12043");

    // Taken before the removal below, so that the last lookup does not need the object any more.
    const std::string id = std::to_string(ScriptManager::objectId(object));
    EXPECT_EQ(run("return tostring(getmetatable(KDN.ObjectInstances[" + id + "]) == KDN.ObjectClasses[302])"), "true");
    // The holder is removed by its id and takes the object with it; the object's own id 0 would
    // not tell it apart.
    root.removeChild(object->getParentPO()->getId());
    EXPECT_EQ(run("return tostring(KDN.ObjectInstances[" + id + "])"), "nil");
    EXPECT_EQ(output, "");
}

TEST_F(ScriptedObjects, SettingTheScriptAgainReplacesItsFunctions)
{
    // Unlike addScriptedClass, setClassScript takes the complete text, so the KDN.AddObjectClass
    // line is written out here.
    factory.setClassScript(303,
        "KDN.AddObjectClass(303)\r\nKDN.ObjectClasses[303].onSvChange = "
        "function(self, sv, value) KDN.seen = 'first' end");
    ObjectScript* script = factory.getClassScript(303);
    const std::size_t factories = processingObjectFactories().size();
    factory.setClassScript(303,
        "KDN.AddObjectClass(303)\r\nKDN.ObjectClasses[303].onSvChange = "
        "function(self, sv, value) KDN.seen = 'second' end");
    // The second text goes into the same ObjectScript and adds no second factory entry, so a
    // pointer taken earlier still serves.
    EXPECT_EQ(factory.getClassScript(303), script);
    EXPECT_EQ(processingObjectFactories().size(), factories);
    EXPECT_EQ(processingObjectFactories().count(303), 1u);

    // A script that does not compile keeps what the class had.
    factory.setClassScript(303, "KDN.ObjectClasses[303].onSvChange = nil +");
    EXPECT_TRUE(script->hasOnSvChange());

    ScriptedProcessingObject* object = create(303);
    set(object, 5);
    // Shows two things at once: the second function replaced the first, and the text that did not
    // compile left the second in place.
    EXPECT_EQ(run("return KDN.seen"), "second");

    // The class is removed while an object of it still exists; its holder goes only afterwards.
    factory.removeClass(303);
    EXPECT_EQ(factory.getClassScript(303), nullptr);
    EXPECT_EQ(processingObjectFactories().count(303), 0u);
    root.removeChild(object->getParentPO()->getId());
}

TEST_F(ScriptedObjects, NestedHooksStopAtFiveInEveryEpisode)
{
    // The hook sets the variable that called it, so each call starts the next before it reaches
    // its own completed line.
    factory.addScriptedClass(304, "",
        "function(self, sv, value) KDN.hooks = (KDN.hooks or 0) + 1; self:setSv(sv, value + 1);"
        " KDN.completed = (KDN.completed or 0) + 1 end");
    ScriptedProcessingObject* object = create(304);
    // The second round shows that the depth count has unwound: it again gets five hooks and not
    // fewer.
    for (int episode = 1; episode <= 2; ++episode) {
        output.clear();
        run("KDN.hooks = 0; KDN.completed = 0");
        set(object, 10 * episode);
        EXPECT_EQ(run("return KDN.hooks"), "5");
        // The refused sixth call raises no error in the fifth, so all five functions run to their
        // end.
        EXPECT_EQ(run("return KDN.completed"), "5");
        // Setting 10 runs hooks with 10, 11, 12, 13 and 14. The last one still stores 15, only the
        // hook for 15 is refused.
        EXPECT_EQ(level(object), 10 * episode + 5);
        EXPECT_EQ(object->getHookDepth(), 0u);
        EXPECT_EQ(output, "Loomwork exception! Recursion detected in onSVChange\n");
    }
}

TEST_F(ScriptedObjects, ClassScriptsRunSandboxedAndFailQuietly)
{
    // tostring turns each missing global into "nil", since joining a nil directly would raise an
    // error. Five missing ones give "nil" five times.
    factory.addScriptedClass(305, "",
        "function(self, sv, value) KDN.reach = tostring(os) .. tostring(io) .. tostring(require) .. "
        "tostring(getfenv) .. tostring(debug) end");
    ScriptedProcessingObject* safe = create(305);
    set(safe, 1);
    EXPECT_EQ(run("return KDN.reach"), "nilnilnilnilnil");

    factory.addScriptedClass(
        306, "function(self) error('init fails') end", "function(self, sv, value) error('hook fails') end");
    ScriptedProcessingObject* failing = create(306);
    lua_State* L = state();
    // Three rounds with a failing hook and a failing init each must leave nothing on the Lua
    // stack; one leftover per error would show here.
    const int top = lua_gettop(L);
    for (int round = 0; round < 3; ++round) {
        set(failing, round + 1);
        failing->getScript()->callInit(failing);
    }
    EXPECT_EQ(lua_gettop(L), top);
    // The change stays although its hook raised an error, so the value of the last round is there.
    EXPECT_EQ(level(failing), 3);

    factory.loadClassScript(307, "/nonexistent/class.lua");
    // The output has not been cleared since the fixture was built, so this also shows that the six
    // script errors wrote nothing to it.
    EXPECT_EQ(output, "Unable to open file /nonexistent/class.lua\n");
    EXPECT_EQ(factory.getClassScript(307), nullptr);
}

TEST_F(ScriptedObjects, ClassScriptsKeepTheirStateAndExpressionsDoNotSeeIt)
{
    // init has to run first, as adding to a nil self.count would be an error. KDN.poisoned becomes
    // true only when both assignments raise an error, since pcall gives true for one that passes.
    // The second change gives count 2 and calls 2, so 2 * 100 + 2 = 202.
    factory.addScriptedClass(308, "function(self) self.count = 0 end",
        "function(self, sv, value) self.count = self.count + 1; calls = (calls or 0) + 1;"
        " KDN.poisoned = not pcall(function() math.floor = nil end) and not pcall(function() _G.math = 1 end);"
        " KDN.seen = self.count * 100 + calls end");
    ScriptedProcessingObject* object = create(308);
    object->initialise(VexObjectSettings());
    set(object, 1);
    set(object, 2);
    // The object's own fields, the class scripts' globals and KDN last from
    // call to call; the libraries stay as they are.
    EXPECT_EQ(run("return KDN.seen"), "202");
    EXPECT_EQ(run("return tostring(KDN.poisoned)"), "false");
    // The expression does not see the class scripts' global, so the -1 passed as second argument
    // comes back.
    EXPECT_EQ(manager.evaluateNumber("calls", -1), -1);
    // Each floor gives 2, with and without the math prefix, so the assignments in the hook did not
    // reach the expressions.
    EXPECT_EQ(manager.evaluateNumber("floor(2.5) + math.floor(2.5)", -1), 4);
    EXPECT_EQ(output, "");
}

TEST_F(ScriptedObjects, AStoppedHookLeavesTheChangeAndStopsWhatCalledIt)
{
    factory.addScriptedClass(309, "", "function(self, sv, value) while true do end end");
    ScriptedProcessingObject* object = create(309);
    set(object, 7);
    // The value is stored before the hook runs, and stopping the hook does not take it back.
    EXPECT_EQ(level(object), 7);
    EXPECT_EQ(output, "Script stopped: more than 10000000 instructions in CallObjectOnSvChange of class 309\n");

    // An expression whose change runs the hook shares its budget: both stop.
    output.clear();
    // A function called on the spot lets an expression hold statements. It would give 1 if it ran
    // to its end, so -1 below means it was stopped.
    const std::string expression = "(function() CsetSv({ id = " + std::to_string(ScriptManager::objectId(object))
        + " }, 12, 8); return 1 end)()";
    EXPECT_EQ(manager.evaluateNumber(expression, -1), -1);
    EXPECT_EQ(level(object), 8);
    // The inner hook reports first, then the expression around it, whose text is cut after 60
    // characters.
    EXPECT_EQ(output,
        "Script stopped: more than 10000000 instructions in CallObjectOnSvChange of class 309\n"
        "Script stopped: more than 10000000 instructions in expression \""
            + expression.substr(0, 60) + "...\" without context\n");
    // The used-up budget does not carry over to the next evaluation.
    EXPECT_EQ(manager.evaluateNumber("6 * 7", -1), 42);
}
