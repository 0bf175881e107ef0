/*
 * Checks what a path element answers when its class overrides nothing but copyTo: changes are
 * refused, a lookup throws, and a listing holds at most the way back to the parent.
 */
#include "scripting/ConsolePath.h"
#include "scripting/DevicesPathElement.h"
#include "scripting/SvPathElement.h"
#include "values/Exceptions.h"

#include <gtest/gtest.h>

using namespace TQ2;

namespace {

// Keeps every base answer of a path element.
class PlainElement : public ConsolePathElement
{
public:
    void copyTo(ConsolePath&) const override { }
};

} // namespace

TEST(ConsolePathElement, BaseAnswersNothingAndListsTheWayBackOnlyBelowARoot)
{
    PlainElement root;
    PlainElement child;
    // The parent given here is what makes the child list ".."; the root, left without a context,
    // lists nothing.
    child.setContext(&root, nullptr, 3);
    EXPECT_EQ(child.getParent(), &root);
    EXPECT_EQ(child.getDeviceId(), 3u);
    EXPECT_FALSE(child.set("1"));
    EXPECT_FALSE(child.bump("1"));
    EXPECT_FALSE(child.lock("l"));

    std::vector<VexString> names;
    std::vector<VexString> values;
    root.listChildren(names, values);
    EXPECT_TRUE(names.empty());
    child.listChildren(names, values);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], VexString(".."));
    EXPECT_EQ(values[0], VexString());
}

TEST(ConsolePathElement, UnknownChildIsReported)
{
    PlainElement element;
    ConsolePath path;
    try {
        // The lookup has to throw; if it returns, FAIL ends the test.
        element.getChild("nothing", path);
        FAIL() << "no exception";
    } catch (const ConsoleException& e) {
        EXPECT_STREQ(e.what(), "Child not found");
    }
}
