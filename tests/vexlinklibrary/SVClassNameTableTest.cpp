/*
 * Checks how class names are looked up by 16-bit identifier, directly and through a caller's
 * buffer. Tests that need the table hold a TableUser, whose lifetime brackets create and destroy;
 * the source list can be read without one. An identifier that has no entry answers "not found"
 * instead of failing.
 */
#include "consumer/SVClassNameTable.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vexlinklibrary;

namespace {

// Holds the table for one test, as a consumer does.
struct TableUser
{
    // Each create needs its own destroy: with two users, the table survives the first destroy.
    TableUser() { SVClassNameTable::create(); }
    ~TableUser() { SVClassNameTable::destroy(); }
};

} // namespace

TEST(SVClassNameTable, NamesByIdentifier)
{
    TableUser user;
    struct Row
    {
        std::uint16_t classId;
        const char* name;
    };
    const Row rows[] = {
        { 0, "SVClassOnOff" },
        { 0x25, "SVClassXoverHPSlope" },
        { 0x26, "not found" },
        { 5, "SVClassGain" },
        { 106, "SVClassGain" },
        { 768, "SVClassGain" },
        { 6, "SVClassPhaseInv" },
        { 179, "vqm reserves 179 - 250" },
        { 200, "not found" },
        { 250, "vqm reserves 179 - 250" },
        { 1249, "1050 - 1249 Reserved for AVB" },
        { 0xFFFF, "not found" },
    };
    for (const Row& row : rows)
        EXPECT_EQ(SVClassNameTable::name(row.classId), row.name) << row.classId;
}

TEST(SVClassNameTable, SourceListShape)
{
    const auto& source = SVClassNameTable::source();
    ASSERT_EQ(source.size(), 318u);
    // The first entry opens a run and each gap between neighbours opens another. Strictly rising
    // identifiers also rule out duplicates.
    int runs = 1;
    for (std::size_t i = 1; i < source.size(); ++i) {
        ASSERT_LT(source[i - 1].first, source[i].first);
        if (source[i].first != source[i - 1].first + 1)
            ++runs;
    }
    EXPECT_EQ(runs, 40);
    TableUser user;
    EXPECT_EQ(SVClassNameTable::instance()->size(), 318u);
}

TEST(SVClassNameTable, CallerBuffers)
{
    TableUser user;
    // The result counts the terminator, 14 characters plus one, and a null buffer of size 0 just
    // asks for it.
    EXPECT_EQ(svClassName(1, nullptr, 0), 15u);
    char exact[15];
    EXPECT_EQ(svClassName(1, exact, sizeof exact), 15u);
    EXPECT_STREQ(exact, "SVClassEQOnOff");

    // A short buffer gets what fits and its terminator, nothing past its end.
    char guarded[8];
    std::memset(guarded, 'x', sizeof guarded);
    EXPECT_EQ(svClassName(1, guarded, 5), 15u);
    EXPECT_STREQ(guarded, "SVCl");
    EXPECT_EQ(guarded[5], 'x');
    EXPECT_EQ(svClassName(0x26, nullptr, 0), 10u);
}

TEST(SVClassNameTable, OutlivesTheFirstOfTwoUsers)
{
    auto first = std::make_unique<TableUser>();
    TableUser second;
    first.reset();
    EXPECT_EQ(SVClassNameTable::name(0), "SVClassOnOff");
}

TEST(SVClassNameTable, NoTableAnswersNotFound)
{
    // Holds only if tests run earlier have paired their creates and destroys, since no TableUser
    // lives here.
    EXPECT_EQ(SVClassNameTable::instance(), nullptr);
    EXPECT_EQ(SVClassNameTable::name(0), "not found");
}
