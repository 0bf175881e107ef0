#include "EqualiserFlatten.h"

#include <gtest/gtest.h>

#include <map>

using SimSpeaker::EqualiserFlatten;
using Values = EqualiserFlatten::Values;

namespace {

// Two bands of a loudspeaker's equaliser at their start values, beside a
// folder that is no equaliser.
SimSpeaker::ModelledTree twoBands()
{
    return {
        { "Output Gain", { { "Channel_1_Gain", "0" } } },
        { "Peq",
            { { "Bypass", "On" }, { "Flatten", "Restore" }, { "B_1_Freq", "1kHz" }, { "B_1_Gain", "0dB" },
                { "B_2_Freq", "1kHz" }, { "B_2_Gain", "0dB" } } },
    };
}

} // namespace

// The loudspeaker's switch as the user flips it, against the band values it
// holds: flattening keeps the bands, restoring gives them back once.
TEST(SimSpeakerFlatten, KeepsTheBandsAndGivesThemBackOnce)
{
    EqualiserFlatten flatten(twoBands());
    std::map<std::string, std::string> tree { { "/Node/Peq/B_1_Freq", "120Hz" }, { "/Node/Peq/B_1_Gain", "6dB" },
        { "/Node/Peq/B_2_Freq", "8kHz" }, { "/Node/Peq/B_2_Gain", "-3dB" } };
    const auto apply = [&](const Values& changes) {
        for (const auto& change : changes)
            tree[change.first] = change.second;
        return changes.size();
    };
    const auto read = [&](const std::string& path) { return tree.at(path); };
    const std::map<std::string, std::string> edited = tree;
    const std::map<std::string, std::string> flat { { "/Node/Peq/B_1_Freq", "1kHz" }, { "/Node/Peq/B_1_Gain", "0dB" },
        { "/Node/Peq/B_2_Freq", "1kHz" }, { "/Node/Peq/B_2_Gain", "0dB" } };

    EXPECT_EQ(apply(flatten.Switched("Restore", read)), 0u) << "nothing was kept";
    EXPECT_EQ(apply(flatten.Switched("Flat", read)), 4u);
    EXPECT_EQ(tree, flat);
    // Flat again: what was kept stays, the flat values are not kept over it.
    EXPECT_EQ(apply(flatten.Switched("1", read)), 0u);
    EXPECT_EQ(apply(flatten.Switched("Restore", read)), 4u);
    EXPECT_EQ(tree, edited);
    EXPECT_EQ(apply(flatten.Switched("Restore", read)), 0u);
    // By number as well as by label.
    EXPECT_EQ(apply(flatten.Switched("1", read)), 4u);
    EXPECT_EQ(tree, flat);
    EXPECT_EQ(apply(flatten.Switched("0", read)), 4u);
    EXPECT_EQ(tree, edited);
}

TEST(SimSpeakerFlatten, KnowsItsSwitch)
{
    const EqualiserFlatten flatten(twoBands());
    const struct
    {
        const char* path;
        bool isSwitch;
    } cases[] = { { "/Node/Peq/Flatten", true }, { "/node/peq/flatten/", true }, { "/Node/Peq/Bypass", false },
        { "/Node/Peq/B_1_Gain", false }, { "/Node/Output Gain/Flatten", false } };
    for (const auto& c : cases)
        EXPECT_EQ(flatten.IsSwitch(c.path), c.isSwitch) << c.path;
    // A loudspeaker without an equaliser has no switch.
    EXPECT_FALSE(EqualiserFlatten({ { "Peq", { { "Flatten", "Restore" } } } }).IsSwitch("/Node/Peq/Flatten"));
}
