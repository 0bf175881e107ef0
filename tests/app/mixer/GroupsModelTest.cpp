/*
 * Checks group strips by the lines they make the model send. Each test builds GroupsModel objects
 * on the fixture's model, changes them through setters or the property system, and compares the
 * lines, the getters and the change signals. sent() hands over the lines gathered since its last
 * call, so a bare call discards earlier lines and its place decides what the next check sees.
 */
#include "OfflineStripFixture.h"

#include "mixer/GroupsModel.h"
#include "mixer/MixerModel.h"

#include <QtCore/QMetaProperty>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using namespace Vorp;

namespace {

// Group strips on the offline simulation of a wm16 mixer.
class GroupsModelTest : public MixerChannelsTest::OfflineStripFixture
{
protected:
    void SetUp() override
    {
        OfflineStripFixture::SetUp();
        // Drops what the base set-up sent, so that a test's first comparison sees its own lines
        // alone.
        sent();
    }
};

} // namespace

TEST_F(GroupsModelTest, MuteAndSoloGoOutOnTheGroupPathOnlyWhenTheyChange)
{
    // Group 0 and the last group; the flags a channel setter takes do not
    // turn a group's switch into a report or a push.
    GroupsModel first(&model, 0);
    GroupsModel last(&model, 5);
    // The rows run in order on the same two strips, and each starts from the state the last one
    // left. Row 1 repeats row 0's mute and so expects no line; moving a row changes what later
    // rows must expect.
    const struct
    {
        GroupsModel& group;
        std::function<void(GroupsModel&)> change;
        QList<QByteArray> lines;
        // The state of both switches after the change, including the one the row does not touch.
        bool mute;
        bool solo;
    } cases[] = {
        { first, [](GroupsModel& g) { g.setMute(true); }, { "SETD^s.0.mute^1" }, true, false },
        { first, [](GroupsModel& g) { g.setMute(true); }, {}, true, false },
        { first, [](GroupsModel& g) { g.setMute(true, false, true); }, {}, true, false },
        { first, [](GroupsModel& g) { g.setSolo(true); }, { "SETD^s.0.solo^1" }, true, true },
        { first, [](GroupsModel& g) { g.setMute(false, true); }, { "SETD^s.0.mute^0" }, false, true },
        { first, [](GroupsModel& g) { g.setSolo(false, false, true); }, { "SETD^s.0.solo^0" }, false, false },
        { first, [](GroupsModel& g) { g.setSolo(false); }, {}, false, false },
        { last, [](GroupsModel& g) { g.setSolo(true); }, { "SETD^s.5.solo^1" }, false, true },
        { last, [](GroupsModel& g) { g.setMute(true); }, { "SETD^s.5.mute^1" }, true, true },
    };
    int row = 0;
    for (const auto& c : cases) {
        QSignalSpy mute(&c.group, &ChModel::muteChanged);
        QSignalSpy solo(&c.group, &ChModel::soloChanged);
        // Read before the change, as the signal counts follow from old against expected state: row
        // 4 goes from muted and soloed to soloed only, so muteChanged comes once and soloChanged
        // not at all.
        const bool wasMuted = c.group.mute();
        const bool wasSoloed = c.group.solo();
        c.change(c.group);
        EXPECT_EQ(sent(), c.lines) << "row " << row;
        EXPECT_EQ(c.group.mute(), c.mute) << "row " << row;
        EXPECT_EQ(c.group.solo(), c.solo) << "row " << row;
        EXPECT_EQ(mute.count(), wasMuted != c.mute ? 1 : 0) << "row " << row;
        EXPECT_EQ(solo.count(), wasSoloed != c.solo ? 1 : 0) << "row " << row;
        ++row;
    }
    EXPECT_EQ(first.grpnum(), 0);
    EXPECT_EQ(last.grpnum(), 5);
}

TEST_F(GroupsModelTest, AGroupStripWithARowNumberTouchesNoInputOfThatNumber)
{
    // Placed in a strip list, the group strip has the row number of an input:
    // its switches must neither reach that input's paths nor its device file.
    GroupsModel group(&model, 2);
    group.setChannelIndex(4);
    sent();
    group.setMute(true);
    group.setSolo(true);
    const QStringList written = model.written;
    EXPECT_EQ(sent(), QList<QByteArray>({ "SETD^s.2.mute^1", "SETD^s.2.solo^1" }));
    EXPECT_TRUE(written.isEmpty()) << written.join(QLatin1Char('\n')).toStdString();
}

TEST_F(GroupsModelTest, NothingOfTheStripIsKeptOrRestored)
{
    GroupsModel group(&model, 1);
    EXPECT_EQ(group.toVariant(), QVariant(QVariantMap()));
    group.setMute(true);
    sent();

    // An input's full record changes nothing and sends nothing.
    MixerChModel input(&model);
    input.setChannelIndex(3);
    input.setGain(0.5);
    input.setSolo(true);
    const QVariant record = input.toVariant();
    // An empty record would let the checks below pass without testing anything.
    ASSERT_FALSE(record.toMap().isEmpty());
    sent();
    group.fromVariant(record);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(group.gain(), 0);
    EXPECT_TRUE(group.mute());
    EXPECT_FALSE(group.solo());
    EXPECT_EQ(group.toVariant(), QVariant(QVariantMap()));
}

TEST_F(GroupsModelTest, MetersStartAtZeroAndAreStoredAndAnnounced)
{
    GroupsModel group(&model, 3);
    for (const char* meter : { "vuPostL", "vuPostR", "vuPostFaderL", "vuPostFaderR" }) {
        EXPECT_EQ(group.property(meter).toDouble(), 0) << meter;
        // The spy listens to the notify signal the property itself declares, so a new meter needs
        // only its name in the list.
        const QMetaProperty property = group.metaObject()->property(group.metaObject()->indexOfProperty(meter));
        QSignalSpy changed(&group, property.notifySignal());
        // setProperty returns false for a name the class does not declare, which stops a misspelt
        // meter from passing as a dynamic property.
        ASSERT_TRUE(group.setProperty(meter, 0.75)) << meter;
        EXPECT_EQ(group.property(meter).toDouble(), 0.75) << meter;
        EXPECT_EQ(changed.count(), 1) << meter;
    }
    EXPECT_TRUE(sent().isEmpty());
}
