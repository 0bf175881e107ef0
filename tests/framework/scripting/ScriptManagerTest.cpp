/*
 * Checks what the process-wide script manager answers before it is started, with a test evaluator
 * in place of Lua, and after global scripts that fail to set up what it needs. In each case a
 * failed evaluation must hand back the caller's default or leave the caller's variables as they
 * were. The first test relies on a manager that has not been initialised yet, while the others
 * call initialise themselves once they need Lua.
 */
#include "scripting/ScriptManager.h"
#include "TestRoot.h"
#include "objects/Attribute.h"
#include "scripting/ScriptOutput.h"

#include <lua.hpp>

#include <gtest/gtest.h>

using namespace TQ2;

namespace {

// Answers a bare name from the first context up the chain that has it.
class ChainEvaluator : public TestExpressionEvaluator
{
public:
    double evaluateNumber(const VexString& expression, ScriptVariableContext* context, double defaultValue) override
    {
        ScriptVariableContext* found = find(expression, context);
        return found != nullptr ? found->getVariable(expression).toDouble() : defaultValue;
    }
    void evaluateString(const VexString& expression, ScriptVariableContext* context, VexString& text) override
    {
        if (ScriptVariableContext* found = find(expression, context))
            text = found->getVariable(expression).toString();
    }
    // Reports through its return value whether the name was found. The text is never touched, and
    // number changes only on success.
    bool evaluate(const VexString& expression, ScriptVariableContext* context, VexString&, double& number) override
    {
        ScriptVariableContext* found = find(expression, context);
        if (found != nullptr)
            number = found->getVariable(expression).toDouble();
        return found != nullptr;
    }

private:
    static ScriptVariableContext* find(const VexString& name, ScriptVariableContext* context)
    {
        // The nearest context wins, so a child's variable hides a parent's of the same name. A
        // null context finds nothing.
        for (; context != nullptr; context = context->getParentContext())
            if (context->hasVariable(name))
                return context;
        return nullptr;
    }
};

// Leaves the process-wide manager as each test found it.
class ScriptManagerTest : public testing::Test
{
protected:
    // The manager outlives the test, and an evaluator left set would be a pointer to a dead local.
    ~ScriptManagerTest() override { manager.setTestEvaluator(nullptr); }
    ScriptManager& manager = ScriptManager::getInstance();
};

} // namespace

TEST_F(ScriptManagerTest, BeforeTheHostStartsEvaluationsFail)
{
    EXPECT_EQ(&manager, &ScriptManager::getInstance());
    EXPECT_EQ(manager.evaluateNumber("1+1", nullptr, 7.5), 7.5);
    EXPECT_EQ(manager.evaluateNumber("1+1", -1.0), -1.0);
    VexString text = "kept";
    manager.evaluateString("'x'", nullptr, text);
    EXPECT_EQ(text, "kept");
    double number = 3;
    EXPECT_FALSE(manager.evaluate("2", nullptr, text, number));
    EXPECT_EQ(number, 3);
    // Shutting down a manager that was never started must be harmless.
    manager.shutdown();
    FrameworkTest::TestRoot root;
    // Adding reports false because no script host is running, yet the object is registered and has
    // to be removed again.
    EXPECT_FALSE(manager.addObject(&root, false));
    EXPECT_TRUE(manager.isRegistered(&root));
    manager.removeObject(&root);
    EXPECT_FALSE(manager.isRegistered(&root));
}

TEST_F(ScriptManagerTest, TestEvaluatorResolvesThroughObjectContexts)
{
    ChainEvaluator evaluator;
    manager.setTestEvaluator(&evaluator);
    FrameworkTest::TestRoot root;
    auto* parent = new VexObject(10, 100, "Parent");
    auto* child = new VexObject(20, 100, "Child");
    root.addChild(parent);
    parent->addChild(child);
    parent->addAttribute(new Attribute<unsigned char>(1, "NumChans", 1, 8, 4));
    child->addAttribute(new Attribute<float>(2, "MaxDelay", 0, 1, 0.5f));

    // The child has no NumChans, so the search moves up to the parent and finds 4.
    EXPECT_EQ(manager.evaluateNumber("NumChans", child, 0), 4);
    EXPECT_EQ(manager.evaluateNumber("MaxDelay", child, 0), 0.5);
    // The search goes only upwards: the parent does not see its child's MaxDelay and the default 9
    // comes back.
    EXPECT_EQ(manager.evaluateNumber("MaxDelay", parent, 9), 9);
    VexString text;
    manager.evaluateString("NumChans", child, text);
    EXPECT_EQ(text, "4");
    double number = 0;
    EXPECT_TRUE(manager.evaluate("NumChans", child, text, number));
    EXPECT_EQ(number, 4);

    // Back to Lua, which reads the same variables.
    manager.setTestEvaluator(nullptr);
    manager.initialise();
    // NumChans comes from the parent and MaxDelay from the child, 4 * 0.5 = 2. The default is 1,
    // so a failed evaluation could not pass for the result.
    EXPECT_EQ(manager.evaluateNumber("NumChans * MaxDelay", child, 1), 2);
}

TEST_F(ScriptManagerTest, AFailedGlobalScriptLeavesCallsHarmless)
{
    std::string output;
    setScriptOutputReceiver([&output](const std::string& text) { output += text; });
    // Four ways to go wrong: an error while running, a KDN that is no table, an empty KDN with a
    // stray result, and a returned table with no KDN set.
    for (const char* script : { "error('broken')", "KDN = 5", "KDN = {} ; return 7", "return {}" }) {
        manager.replaceGlobalScript(script);
        manager.initialise();
        lua_State* state = manager.getMachine().getLuaState();
        const int top = lua_gettop(state);
        // Lives for one round only, so it is removed from the manager, and cleared as the context,
        // before the round ends.
        FrameworkTest::TestRoot root;
        EXPECT_FALSE(manager.addObject(&root, true)) << script;
        manager.removeObject(&root);
        // Without the sandbox the global script makes, nothing is evaluated.
        EXPECT_EQ(manager.evaluateNumber("1 + 1", nullptr, -1), -1) << script;
        // The host holds the context whatever the script did.
        manager.setContext(&root);
        EXPECT_EQ(manager.getContext(), &root) << script;
        manager.setContext(nullptr);
        EXPECT_EQ(lua_gettop(state), top) << script;
    }
    // The receiver refers to the local output, so it must be cleared before this function returns.
    setScriptOutputReceiver(nullptr);
    // Three lines for four scripts: the one that raises an error reports no success.
    EXPECT_EQ(output, "Global script compiled ok! \nGlobal script compiled ok! \nGlobal script compiled ok! \n");
}
