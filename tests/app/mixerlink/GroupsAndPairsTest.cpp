/*
 * Forms, changes and ends groups and stereo pairs of inputs in a mixer model, and checks the list
 * of strips the user would see. Inputs are ticked or named by number, the model groups or pairs
 * them, and strips() turns the resulting rows into a short text that can be compared at a glance.
 * Members give up their own rows to one master or pair strip, which stands at the place of the
 * lowest member. Further tests cover the mixer's stereo reports and the groupAndPair file, which
 * is saved, restored into a second model and also read when damaged.
 */
#include "CapturedLog.h"

#include "core/ApplicationFolders.h"
#include "core/SystemFileWriter.h"
#include "mixer/InstrumentCluster.h"
#include "mixer/LineInChannel.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"
#include "mixer/PairModel.h"
#include "mixer/ViewGroupModel.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace Vorp;
using namespace MixerLinkTest;

namespace {

// A wm24 root model without a mixer, its system folder in a temporary data
// folder; the list model is checked for consistent notifications throughout.
class GroupsAndPairsTest : public ::testing::Test
{
protected:
    // Outlives the models, which write through it.
    SystemFileWriter fileWriter;

    void SetUp() override
    {
        dataFolder = data.path();
        system = data.path() + QStringLiteral("/MySystems/Show");
        ASSERT_TRUE(QDir().mkpath(system));
        model = wm24Model(system);
        // In Fatal mode an inconsistent row notification ends the test program at once, at the
        // change that caused it. The tester watches the first model only, not the fresh ones some
        // tests make.
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    void TearDown() override
    {
        // The tester observes the model and goes first. The model follows while the data folder is
        // still set.
        tester.reset();
        model.reset();
        dataFolder.clear();
    }

    std::unique_ptr<MixerModel> wm24Model(const QString& systemPath)
    {
        // Gives a list of inputs 0 to 19 before the line input, the numbers the tests count on.
        auto made = std::make_unique<MixerModel>(fileWriter);
        made->setWmModelString(QStringLiteral("wm24"));
        made->finishLoading(systemPath, MixerModel::WM24);
        return made;
    }

    MixerChModel* input(int i) const { return model->channelModelAt(i); }

    void tick(std::initializer_list<int> inputs) const
    {
        // The order of ticking is not kept by the model: 7, 3, 4 ends up as the group 3, 4, 7.
        for (int i : inputs)
            input(i)->setSelectedforGrouping(true);
    }

    // The strips before the line input: an input by its number, a group
    // master as "g<group>@<index>", a pair strip as "p<id>@<index>".
    static QString strips(const MixerModel& m)
    {
        // With inputs 2 and 5 in group 0 the text starts "0 1 g0@2 3 4 6", and with 4 and 5 paired
        // it reads "3 p504@4 6". Rows from the line input on are left out.
        QStringList shown;
        for (int row = 0; row < m.rowCount(); ++row) {
            const auto* strip = qobject_cast<MixerChModel*>(m.data(m.index(row), Qt::UserRole + 3).value<QObject*>());
            if (strip == m.lineInChannel())
                break;
            if (strip->channelState() == ChannelInfo::GroupMaster)
                shown << QStringLiteral("g%1@%2").arg(strip->group()).arg(strip->channelIndex());
            else if (strip->channelState() == ChannelInfo::Paired)
                shown << QStringLiteral("p%1@%2").arg(strip->getPairId()).arg(strip->channelIndex());
            else
                shown << QString::number(strip->channelIndex());
        }
        return shown.join(' ');
    }
    QString strips() const { return strips(*model); }

    // The inputs 0 to n-1 as the list shows them when none is grouped or paired.
    static QString plain(int from, int to)
    {
        // Both ends are included, so plain(0, 19) is the whole untouched wm24 list and plain(0,
        // 11) that of a wm16.
        QStringList shown;
        for (int i = from; i <= to; ++i)
            shown << QString::number(i);
        return shown.join(' ');
    }

    QByteArray contents(const QString& name) const
    {
        // A missing file reads as empty, which then parses to an object without keys.
        QFile file(system + '/' + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir data;
    QString system;
    InstrumentCluster cluster;
    std::unique_ptr<MixerModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace

TEST_F(GroupsAndPairsTest, TickedInputsFormAGroupInTheSlotAsked)
{
    const struct
    {
        const char* name;
        QList<int> busy; // groups in use before
        // The slot asked for: -1 takes the first free one, 0 to 5 name one. Other numbers are
        // refused just like a full set of groups.
        int groupIndex;
        int slot; // -1: none
    } cases[] = {
        { "first free after two in use", { 0, 1 }, -1, 2 },
        { "a slot named", {}, 4, 4 },
        { "all six in use", { 0, 1, 2, 3, 4, 5 }, -1, -1 },
        { "beyond the six", {}, 6, -1 },
        { "below -1", {}, -2, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilding the list ends the groups of the case before, so each case starts with six
        // free slots.
        model->finishLoading(system, MixerModel::WM24);
        // Busy groups take inputs 10 and up, two each.
        for (int g : c.busy) {
            tick({ 10 + 2 * g, 11 + 2 * g });
            // The call inside the assertion is what forms the busy group out of the two ticks.
            ASSERT_NE(model->group(g), nullptr);
        }
        // Switched on in each case, because a refused group has to leave the mode just as a formed
        // one does.
        model->setMultiSelectMode(true);
        QSignalSpy noSlot(model.get(), &MixerModel::noGroupSlotsAvailable);
        tick({ 7, 3, 4 });
        ViewGroupModel* made = model->group(c.groupIndex);
        EXPECT_FALSE(model->multiSelectMode());
        EXPECT_FALSE(input(3)->selectedforGrouping());
        if (c.slot < 0) {
            EXPECT_EQ(made, nullptr);
            EXPECT_EQ(noSlot.count(), 1);
            // Only the start is compared, since the busy groups have changed the rows after input
            // 9.
            EXPECT_TRUE(strips().startsWith(plain(0, 9)));
            continue;
        }
        // The group returned is the model's own object for that slot, not a new one.
        ASSERT_EQ(made, model->groupAt(c.slot));
        EXPECT_EQ(made->channelIndexes(), QList<int>({ 3, 4, 7 }));
        for (int i : { 3, 4, 7 })
            EXPECT_EQ(input(i)->group(), c.slot);
        // For slot 4 this is "0 1 2 g4@3 5 6 8 9 ": the master takes the place of input 3, while 4
        // and 7 have no row of their own.
        EXPECT_TRUE(strips().startsWith(QStringLiteral("0 1 2 g%1@3 5 6 8 9 ").arg(c.slot))) << strips().toStdString();
        EXPECT_EQ(noSlot.count(), 0);
    }
}

// Five inputs are the most a user can group. On the sixth the model signals, drops the ticks and
// stays in multi-select mode, unlike a refusal for want of a slot, which ends the mode.
TEST_F(GroupsAndPairsTest, SixTickedInputsAreTooManyForAGroup)
{
    QSignalSpy tooMany(model.get(), &MixerModel::groupChannelLimitExceeded);
    model->setMultiSelectMode(true);
    tick({ 0, 1, 2, 3, 4, 5 });
    EXPECT_EQ(model->group(), nullptr);
    EXPECT_EQ(tooMany.count(), 1);
    EXPECT_TRUE(model->multiSelectMode());
    // The count is read from the class, not from a model, so a tick left behind here would also
    // count for the next group or pair.
    EXPECT_EQ(MixerChModel::selectedChannelCount(), 0);
    EXPECT_EQ(strips(), plain(0, 19));

    // Five are a group; a saved group of six is restored whatever the limit.
    tick({ 0, 1, 2, 3, 4 });
    EXPECT_NE(model->group(), nullptr);
    tick({ 10, 11, 12, 13, 14, 15 });
    // This form of the call carries two more arguments and accepts the six inputs that the plain
    // call refuses.
    ViewGroupModel* saved = model->group(3, false, true);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->rowCount(), 6);
    // Still the one signal from the first attempt.
    EXPECT_EQ(tooMany.count(), 1);

    // Nothing ticked forms no group and leaves no master strip standing.
    const QString before = strips();
    // The ticks were used up by the group before, so this call finds none.
    EXPECT_EQ(model->group(), nullptr);
    EXPECT_EQ(strips(), before);
}

TEST_F(GroupsAndPairsTest, LeavingAGroupMovesOrDissolvesIt)
{
    tick({ 3, 4, 7 });
    ViewGroupModel* group = model->group();
    ASSERT_NE(group, nullptr);
    // Cut to 13 characters, which end right after input 5. The rest of the list is not in question
    // here.
    ASSERT_EQ(strips().left(13), QStringLiteral("0 1 2 g0@3 5 "));

    // The lowest member leaves: the master strip moves to the next member's place.
    model->unGroup(3);
    EXPECT_EQ(input(3)->group(), -1);
    EXPECT_EQ(group->channelIndexes(), QList<int>({ 4, 7 }));
    EXPECT_EQ(strips().left(15), QStringLiteral("0 1 2 3 g0@4 5 "));

    // Two members and one leaves: the group ends and both return.
    QSignalSpy removed(model.get(), &MixerModel::rowsRemoved);
    // Input 7 leaves a group of 4 and 7. A single member is no group, so 4 is released with it and
    // the master strip goes.
    model->unGroup(7);
    EXPECT_EQ(group->rowCount(), 0);
    EXPECT_EQ(input(4)->group(), -1);
    EXPECT_EQ(strips(), plain(0, 19));
    // The master strip has to leave through a proper row removal, which views rely on, and not
    // just vanish from the data.
    EXPECT_GE(removed.count(), 1);

    // Not grouped, or no such input: nothing.
    model->unGroup(5);
    model->unGroup(40);
    EXPECT_EQ(strips(), plain(0, 19));

    // The group is free again for the next.
    tick({ 8, 9 });
    // The same object as before: a dissolved group is emptied and used again, so a pointer to it
    // stays good.
    EXPECT_EQ(model->group(), group);
}

TEST_F(GroupsAndPairsTest, GroupingByChannelNumbersAndJoiningAnExistingGroup)
{
    // With two numbers the call means channels, not a slot: inputs 5 and 2 go into the first free
    // group, lowest first.
    model->group(5, 2);
    EXPECT_EQ(model->groupAt(0)->channelIndexes(), QList<int>({ 2, 5 }));
    EXPECT_EQ(strips().left(10), QStringLiteral("0 1 g0@2 3"));

    model->addChanneltoExistingGroup(9, 0);
    EXPECT_EQ(model->groupAt(0)->channelIndexes(), QList<int>({ 2, 5, 9 }));
    // Already in it, or past the inputs: nothing.
    model->addChanneltoExistingGroup(9, 0);
    model->addChanneltoExistingGroup(20, 0);
    EXPECT_EQ(model->groupAt(0)->channelIndexes(), QList<int>({ 2, 5, 9 }));
    // -1 takes the input out of its group.
    model->addChanneltoExistingGroup(5, -1);
    // Two of the three members remain, so the group lives on.
    EXPECT_EQ(model->groupAt(0)->channelIndexes(), QList<int>({ 2, 9 }));
    EXPECT_EQ(input(5)->group(), -1);

    // The role is looked up by name, so the test does not depend on its number.
    const int groupRole = model->roleNames().key("groupModel");
    // Row 2 is the master strip, since inputs 0 and 1 stand before it.
    EXPECT_EQ(model->data(model->index(2), groupRole).value<QObject*>(), model->groupAt(0));
}

TEST_F(GroupsAndPairsTest, NeighbouringInputsPairUnderTheirNumbers)
{
    const struct
    {
        const char* name;
        QList<int> ticked;
        // The id is the second input times 100 plus the first: 4 and 5 give 5 * 100 + 4 = 504, 0
        // and 1 give 100.
        int pairId; // -1: pairing error
    } cases[] = {
        { "4 and 5", { 4, 5 }, 504 },
        { "0 and 1", { 0, 1 }, 100 },
        { "4 and 6", { 4, 6 }, -1 },
        { "one strip", { 4 }, -1 },
        { "none", {}, -1 },
        { "three: the first two pair", { 7, 8, 9 }, 807 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model->finishLoading(system, MixerModel::WM24);
        model->setMultiSelectMode(true);
        QSignalSpy error(model.get(), &MixerModel::pairingError);
        for (int i : c.ticked)
            input(i)->setSelectedforGrouping(true);
        // Takes the two lowest ticks and needs them to be neighbours. With 7, 8 and 9 ticked the
        // pair is 807; input 9 stays single and loses its tick.
        PairModel* made = model->pair();
        // Multi-select mode and the ticks end whether or not a pair was made.
        EXPECT_FALSE(model->multiSelectMode());
        EXPECT_EQ(MixerChModel::selectedChannelCount(), 0);
        if (c.pairId < 0) {
            EXPECT_EQ(made, nullptr);
            EXPECT_EQ(error.count(), 1);
            EXPECT_EQ(strips(), plain(0, 19));
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(error.count(), 0);
        EXPECT_EQ(made->pairId(), c.pairId);
        const int first = c.ticked.at(0);
        EXPECT_EQ(made->channelIndexes(), QList<int>({ first, first + 1 }));
        // The lower input is leg 0 and its neighbour leg 1. Both legs carry the id of the pair.
        EXPECT_EQ(input(first)->stereoIndex(), 0);
        EXPECT_EQ(input(first + 1)->stereoIndex(), 1);
        EXPECT_EQ(input(first + 1)->getPairId(), c.pairId);
        // The strip stands at the first leg's place and the second leg's row is gone, so the next
        // strip is first + 2.
        EXPECT_TRUE(strips().contains(QStringLiteral("p%1@%2 %3").arg(c.pairId).arg(first).arg(first + 2)));
        const int pairRole = model->roleNames().key("pairModel");
        // No lower input is grouped or paired, so row and input number agree up to the pair strip.
        EXPECT_EQ(model->data(model->index(first), pairRole).value<QObject*>(), made);
        EXPECT_EQ(model->pairs(), QList<PairModel*>({ made }));
    }
}

TEST_F(GroupsAndPairsTest, UnpairingReturnsTheLegsAndRemovesTheStrip)
{
    // Pairing by number takes two inputs; unpairing takes the pair's id, here 504.
    model->pair(4, 5);
    ASSERT_EQ(model->pairs().size(), 1);
    model->unPair(504);
    EXPECT_TRUE(model->pairs().isEmpty());
    EXPECT_EQ(strips(), plain(0, 19));
    EXPECT_EQ(input(4)->stereoIndex(), -1);
    EXPECT_EQ(input(5)->getPairId(), -1);

    // A pair strip whose pair is gone still leaves with its id.
    model->pair(6, 7);
    PairModel* pair = model->pairs().constFirst();
    // The pair now has another id than its strip, which still carries 706.
    pair->setPairId(1);
    // Finds no pair of that id but removes the strip bearing it. The pair itself stays until it is
    // ended under its new id.
    model->unPair(706);
    EXPECT_EQ(model->pairs().size(), 1);
    EXPECT_FALSE(strips().contains(QStringLiteral("p706")));
    model->unPair(1);
    EXPECT_TRUE(model->pairs().isEmpty());
    EXPECT_EQ(strips(), plain(0, 19));
}

// An instrument placed on a grouped or paired input replaces what it held:
// the input leaves its group or pair and shows as a strip of its own.
TEST_F(GroupsAndPairsTest, ANewInstrumentTakesTheInputOutOfItsGroupOrPair)
{
    for (int i = 0; i < 8; ++i)
        input(i)->setInstrument(InstrumentBase::Female, InstrumentBase::Vocal);
    tick({ 0, 1, 2 });
    ViewGroupModel* group = model->group();
    ASSERT_NE(group, nullptr);
    model->pair(4, 5);
    ASSERT_EQ(strips().left(17), QStringLiteral("g0@0 3 p504@4 6 7"));

    // Input 1 leaves a group of three, which goes on with 0 and 2. Input 5 leaves a pair, which
    // cannot go on with one leg, so input 4 becomes a strip of its own too.
    model->addInstrumentAtChannelSlot(1, InstrumentBase::Male, InstrumentBase::Vocal);
    model->addInstrumentAtChannelSlot(5, InstrumentBase::Male, InstrumentBase::Vocal);
    EXPECT_EQ(group->channelIndexes(), QList<int>({ 0, 2 }));
    EXPECT_EQ(input(1)->group(), -1);
    EXPECT_TRUE(model->pairs().isEmpty());
    EXPECT_TRUE(strips().startsWith(QStringLiteral("g0@0 1 3 4 5 6 7"))) << strips().toStdString();
    EXPECT_EQ(input(1)->instrument(), InstrumentBase::Male);
    EXPECT_EQ(input(5)->instrument(), InstrumentBase::Male);

    model->saveSystemData();
    const QJsonObject saved = QJsonDocument::fromJson(contents(QStringLiteral("groupAndPair"))).object();
    // The file must follow the change as well, or reopening the system would put input 1 back into
    // the group.
    EXPECT_EQ(saved.value(QStringLiteral("groups")).toArray().at(0).toObject().value(QStringLiteral("indices")),
        QJsonArray({ 0, 2 }));
    // Without pairs the key is left out rather than saved as an empty list.
    EXPECT_FALSE(saved.contains(QStringLiteral("pairs")));
}

TEST_F(GroupsAndPairsTest, TheMixersStereoReportsPairAndUnpair)
{
    // The steps run in order on one model, and each starts from what the one before left. The
    // second and fifth test a repeated report and depend on that.
    const struct
    {
        const char* name;
        int channel;
        int stereoIndex;
        QString after;
    } steps[] = {
        { "0 pairs with the next input", 4, 0, QStringLiteral("3 p504@4 6") },
        { "0 again changes nothing", 4, 0, QStringLiteral("3 p504@4 6") },
        { "1 changes nothing", 9, 1, QStringLiteral("8 9 10") },
        { "-1 dissolves", 4, -1, QStringLiteral("3 4 5 6") },
        { "-1 of an unpaired input changes nothing", 4, -1, QStringLiteral("3 4 5 6") },
        { "past the inputs nothing", 20, 0, plain(0, 19) },
        { "the last input has no neighbour", 19, 0, plain(0, 19) },
        { "an odd index changes nothing", 6, 5, plain(0, 19) },
    };
    QSignalSpy error(model.get(), &MixerModel::pairingError);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // An index of 0 pairs the channel with the one after it, and -1 ends its pair. Other
        // indices leave the list as it is.
        model->handleStereoCommand(s.channel, s.stereoIndex);
        EXPECT_TRUE(strips().contains(s.after)) << strips().toStdString();
    }
    // The mixer's report is no user's pairing: no popup, nothing left ticked.
    model->pair(5, 6);
    // Input 5 already belongs to 605, so 4 has no free neighbour and the existing pair is kept.
    model->handleStereoCommand(4, 0);
    EXPECT_TRUE(strips().contains(QStringLiteral("4 p605@5 7"))) << strips().toStdString();
    EXPECT_EQ(error.count(), 0);
    EXPECT_EQ(MixerChModel::selectedChannelCount(), 0);
    // Nor do the user's ticks join the mixer's pair.
    model->unPair(605);
    // The inputs 9 and 10 would make a valid pair, so a report that paired by ticks would show
    // here.
    tick({ 9, 10 });
    model->handleStereoCommand(4, 0);
    EXPECT_TRUE(strips().contains(QStringLiteral("3 p504@4 6 7 8 9 10"))) << strips().toStdString();
    model->unPair(504);
    // Pairing takes a grouped input out of its group first.
    model->group(2, 3);
    // Both members of the group become legs, which leaves it empty.
    model->handleStereoCommand(2, 0);
    EXPECT_EQ(model->groupAt(0)->rowCount(), 0);
    EXPECT_TRUE(strips().startsWith(QStringLiteral("0 1 p302@2 4")));
}

TEST_F(GroupsAndPairsTest, RemovingAnInputTakesItOutOfItsGroupOrPair)
{
    tick({ 1, 2, 3 });
    model->group();
    model->pair(6, 7);
    // The number is an input's, not a row's: the list reads "0 g0@1 4 5 p706@6 8", and input 2 has
    // no row in it. Afterwards the input is back as a strip of its own.
    model->removeAt(2, false, false);
    EXPECT_EQ(model->groupAt(0)->channelIndexes(), QList<int>({ 1, 3 }));
    model->removeAt(7, false, false);
    EXPECT_TRUE(model->pairs().isEmpty());
    EXPECT_TRUE(strips().startsWith(QStringLiteral("0 g0@1 2 4 5 6 7 8")));

    // A rebuild of the list ends every group and pair.
    model->pair(10, 11);
    // A wm16 has inputs 0 to 11 here. Inputs 10 and 11 exist in both models, so it is the rebuild
    // that ends their pair.
    model->finishLoading(system, MixerModel::WM16);
    EXPECT_EQ(strips(), plain(0, 11));
    EXPECT_TRUE(model->pairs().isEmpty());
    EXPECT_EQ(model->groupAt(0)->rowCount(), 0);
}

TEST_F(GroupsAndPairsTest, GroupsAndPairsAreSavedAndRestoredWithTheirValues)
{
    // Covers the inputs that are grouped and paired below.
    for (int i = 0; i < 12; ++i)
        input(i)->setInstrument(InstrumentBase::Female, InstrumentBase::Vocal);
    tick({ 7, 2, 4 });
    ViewGroupModel* group = model->group();
    group->setMute(true);
    model->group(9, 10);
    model->pair(0, 1);
    model->pair(5, 6);
    // The two pairs get different values, so restoring one pair's values onto the other would be
    // noticed.
    model->pairs().at(0)->setPan(0.75);
    model->pairs().at(1)->setPan(0.25);
    model->pairs().at(1)->setGain(0.4);
    model->saveSystemData();
    const QJsonObject saved = QJsonDocument::fromJson(contents(QStringLiteral("groupAndPair"))).object();
    const QJsonArray groups = saved.value(QStringLiteral("groups")).toArray();
    // The groups in use are saved, not all six slots.
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups.at(0).toObject().value(QStringLiteral("indices")).toArray(), QJsonArray({ 2, 4, 7 }));
    EXPECT_EQ(saved.value(QStringLiteral("pairs")).toArray().size(), 2);
    EXPECT_EQ(saved.value(QStringLiteral("appVersion")).toString(), QStringLiteral("1.1.3"));
    const QString shown = strips();

    // Into a fresh model: the groups and pairs are made.
    auto fresh = std::make_unique<MixerModel>(fileWriter);
    fresh->setWmModelString(QStringLiteral("wm24"));
    fresh->loadSystemData(system);
    EXPECT_EQ(strips(*fresh), shown);
    ASSERT_EQ(fresh->pairs().size(), 2);
    EXPECT_DOUBLE_EQ(fresh->pairs().at(0)->pan(), 0.75);
    EXPECT_DOUBLE_EQ(fresh->pairs().at(1)->pan(), 0.25);
    EXPECT_DOUBLE_EQ(fresh->pairs().at(1)->gain(), 0.4);
    EXPECT_TRUE(fresh->groupAt(0)->mute());
    // The group's mute reaches its members, here input 4.
    EXPECT_TRUE(fresh->channelModelAt(4)->mute());

    // Again over themselves (a send keeps the list): each pair keeps its own values.
    fresh->sendSystemData(system);
    // Called by hand to complete the send before the list is read.
    fresh->finishSending();
    EXPECT_EQ(strips(*fresh), shown);
    ASSERT_EQ(fresh->pairs().size(), 2);
    EXPECT_DOUBLE_EQ(fresh->pairs().at(0)->pan(), 0.75);
    EXPECT_DOUBLE_EQ(fresh->pairs().at(1)->pan(), 0.25);

    // With nothing grouped or paired the file goes.
    model->unPair(100);
    model->unPair(605);
    // The group of 2, 4 and 7 needs two departures to dissolve and the group of 9 and 10 only one.
    model->unGroup(2);
    model->unGroup(4);
    model->unGroup(9);
    model->saveSystemData();
    // A file left behind would bring the old groups back on the next load.
    EXPECT_FALSE(QFile::exists(system + QStringLiteral("/groupAndPair")));
}

// The mixer reports each leg on its own, so the legs of a pair may hold
// values apart; a reopened system shows each leg as it was saved.
TEST_F(GroupsAndPairsTest, ARestoredPairKeepsEachLegsOwnValues)
{
    model->pair(8, 9);
    // Yields null for an empty list, which the next line turns into a failed test instead of an
    // access out of range.
    PairModel* pair = model->pairs().value(0, nullptr);
    ASSERT_NE(pair, nullptr);
    // Set through the pair, these values are the shared ones. The reports below then move single
    // legs away from them.
    pair->setMute(true);
    pair->setInputName(QStringLiteral("Keys"));
    pair->setPan(0.75);
    // As the mixer reports them.
    input(9)->setMute(false, true);
    // With the second argument true the setter takes the value as the mixer's report, for this leg
    // alone: leg 9 changes its name while the pair stays "Keys".
    input(9)->setInputName(QStringLiteral("Drum Machine"), true);
    input(9)->setPhantom(true, true);
    input(9)->setInputGain(0.7, true);
    input(9)->setGain(0.2, true);
    input(8)->setGateThreshold(0.2, true);
    input(9)->setGateThreshold(0.45, true);
    // Puts the values of both legs into one text, so a single comparison covers them and a failure
    // prints what differs.
    const auto legs = [](const MixerModel& m) {
        QStringList held;
        for (int i : { 8, 9 }) {
            const MixerChModel* leg = m.channelModelAt(i);
            held << QStringLiteral("%1: mute %2 name %3 phantom %4 preamp %5 gain %6 pan %7 gate %8 preset %9")
                        .arg(i)
                        .arg(leg->mute())
                        .arg(leg->inputName())
                        .arg(leg->phantom())
                        .arg(leg->inputGain())
                        .arg(leg->gain())
                        .arg(leg->pan())
                        .arg(leg->gateThreshold())
                        .arg(leg->presetName());
        }
        return held.join(QLatin1Char('\n')).toStdString();
    };
    // Taken before the save, so it is the state the legs must come back to.
    const std::string held = legs(*model);
    model->saveSystemData();

    auto fresh = std::make_unique<MixerModel>(fileWriter);
    fresh->setWmModelString(QStringLiteral("wm24"));
    fresh->loadSystemData(system);
    ASSERT_EQ(fresh->pairs().size(), 1);
    EXPECT_EQ(legs(*fresh), held);
    const PairModel* restored = fresh->pairs().at(0);
    // The pair has values of its own: it is still muted although leg 9 is not, so restoring must
    // not derive them from the second leg.
    EXPECT_TRUE(restored->mute());
    EXPECT_EQ(restored->inputName(), QStringLiteral("Keys"));
    EXPECT_DOUBLE_EQ(restored->pan(), 0.75);

    // Sent again over itself, as a Send does, the legs keep their own too.
    fresh->sendSystemData(system);
    fresh->finishSending();
    EXPECT_EQ(legs(*fresh), held);
}

TEST_F(GroupsAndPairsTest, ADamagedGroupFileIsKeptAndAnUnpairableRecordChangesNothing)
{
    const struct
    {
        const char* name;
        QByteArray text;
        // Whether the file survives loading, under its own name or set aside. An object without
        // groups or pairs has nothing to keep, and its file is removed.
        bool kept;
        bool logged;
    } cases[] = {
        { "not JSON", "{\"groups\": [", true, true },
        { "empty object", "{}", false, false },
        { "pair of inputs that cannot pair", R"({"pairs":[{"indices":[4]}]})", true, true },
        { "pair of no inputs", R"({"pairs":[{"indices":[30, -1, "x"]}]})", true, true },
        { "group of no inputs", R"({"groups":[{"indices":[30, 21]}]})", true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(system + QStringLiteral("/groupAndPair"));
        // Opening for writing empties the file, so nothing of the previous case remains in it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        file.close();
        // Created after the file is written, so it holds the messages of the load.
        CapturedLog log;
        model->loadGroupAndPairData();
        // A file that does not parse is kept aside, where no save overwrites it.
        const QString damaged = file.fileName() + QStringLiteral(".damaged");
        EXPECT_EQ(file.exists() || QFile::exists(damaged), c.kept);
        // Removed so that the next case cannot mistake it for its own.
        QFile::remove(damaged);
        // Either text counts: the first is for records that cannot pair, the second for messages
        // that name the file.
        EXPECT_EQ(log.contains(QStringLiteral("Channel Pairing Error")) || log.contains(QStringLiteral("groupAndPair")),
            c.logged);
        EXPECT_EQ(strips(), plain(0, 19));
        EXPECT_TRUE(model->pairs().isEmpty());
        // A record that fails must not leave its inputs ticked, or they would join the user's next
        // group or pair.
        EXPECT_EQ(MixerChModel::selectedChannelCount(), 0);
    }
}
