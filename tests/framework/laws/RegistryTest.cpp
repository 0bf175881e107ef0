/*
 * Exercises the registry's ownership and lookup rules: who deletes a law, which id a name leads
 * to, and what a failed lookup reports. The tests share one global registry, so the fixture
 * empties it after each of them and a test can count laws from zero.
 */
#include "LawTestSupport.h"

#include "values/Exceptions.h"

using namespace TQ2;

namespace {

// Counts its destructions, so a replaced law shows it was deleted once.
class CountingLaw : public ControlLaw<float>
{
public:
    explicit CountingLaw(int* deleted)
        : ControlLaw<float>(unitsNone, 0, 1)
        , m_deleted(deleted)
    { }
    ~CountingLaw() override { ++*m_deleted; }

private:
    int* m_deleted;
};

class Registry : public testing::Test
{
protected:
    void TearDown() override { deleteControlLaws(); }
};

// Turns the outcome of f into text, so that a missing exception shows up as a readable mismatch.
// Exceptions of other types pass through and fail the test.
template <typename F> std::string failure(F&& f)
{
    try {
        f();
    } catch (const BadSVTypeException& e) {
        return e.what();
    }
    return "no failure";
}

} // namespace

TEST_F(Registry, ReplacementDeletesTheOldLawOnce)
{
    int deleted = 0;
    auto* first = new CountingLaw(&deleted);
    auto* second = new CountingLaw(&deleted);
    registerControlLaw(40, first, "A");
    // Names lead to an id and not to a law: "A" was registered with the first law, yet finds the
    // second once id 40 is replaced.
    registerControlLaw(40, second, "B");
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(getControlLaw(40), second);
    EXPECT_EQ(getControlLawByName("A"), second);
    EXPECT_EQ(getControlLawByName("B"), second);
    // The same law again is not deleted under itself.
    setControlLaw(40, second);
    EXPECT_EQ(deleted, 1);
    deleteControlLaws();
    EXPECT_EQ(deleted, 2);
}

TEST_F(Registry, NamesAndIds)
{
    int deleted = 0;
    registerControlLaw(10, new CountingLaw(&deleted), "Shared");
    registerControlLaw(11, new CountingLaw(&deleted), "Shared");
    // The later registration takes the name over. Id 10 keeps its law but can no longer be found
    // by "Shared".
    EXPECT_EQ(getControlLawId("Shared"), 11);
    EXPECT_TRUE(hasControlLaw(10));
    EXPECT_NE(getControlLaw(10), nullptr);
    registerControlLaw(12, new CountingLaw(&deleted), "OnOff");
    EXPECT_FALSE(hasControlLawName("onoff"));
    EXPECT_TRUE(hasControlLawName("OnOff"));

    EXPECT_EQ(failure([] { getControlLaw(65535); }), "SV type missmatch. SV id = 65535");
    EXPECT_EQ(failure([] { getControlLawId(""); }), "SV type missmatch. SV className = ");
    EXPECT_EQ(failure([] { getControlLawByName("Nope"); }), "SV type missmatch. SV className = Nope");

    // An id may hold no law: it is present, and its lookup answers null.
    setControlLaw(13, nullptr);
    EXPECT_TRUE(hasControlLaw(13));
    EXPECT_EQ(getControlLaw(13), nullptr);
}

TEST_F(Registry, DeletingEmptiesBothTables)
{
    deleteControlLaws();
    registerBuiltInControlLaws();
    EXPECT_TRUE(hasControlLaw(1514));
    deleteControlLaws();
    EXPECT_FALSE(hasControlLaw(1514));
    EXPECT_FALSE(hasControlLawName("PERCENT"));
    EXPECT_EQ(failure([] { getControlLaw(1514); }), "SV type missmatch. SV id = 1514");
    // Emptying an empty registry is allowed, here and at the start of the test.
    deleteControlLaws();
}

TEST_F(Registry, BuiltInAndVqmIdsAreDisjoint)
{
    registerBuiltInControlLaws();
    const auto builtIn = registeredIds();
    // Without emptying in between, the second list would contain the built-in ids too. The counts
    // 25 and 27 add up to the 52 laws of the RegisteredLaws fixture.
    deleteControlLaws();
    registerVqmControlLaws();
    const auto vqm = registeredIds();
    ASSERT_EQ(builtIn.size(), 25u);
    ASSERT_EQ(vqm.size(), 27u);
    // binary_search needs sorted input, which registeredIds gives by scanning the ids upwards.
    for (std::uint16_t id : vqm)
        EXPECT_FALSE(std::binary_search(builtIn.begin(), builtIn.end(), id)) << id;
    // Registering twice replaces, it does not add.
    registerVqmControlLaws();
    EXPECT_EQ(registeredIds().size(), 27u);
}
