/*
 * Builds loudspeaker objects, passes them through the list model's add, insert, move, replace and
 * remove calls, and reads the result back as names, role data and signals. Order is checked
 * through the names() helper, while updates are checked with signal spies that are attached only
 * after the list is set up, so the setup adds nothing to the counts. The last test does the same
 * for a plain list of string pairs. Role numbers are written out as literals, so renumbering a
 * role breaks these tests.
 */
#include "SpeakerSystemFixture.h"

#include "loudspeakers/StringPairList.h"

#include <QtTest/QSignalSpy>

namespace QuillonAppTest {
namespace {

using Vorp::SpeakerListModel;
using Vorp::SpeakerModel;

class SpeakerListModelTest : public SpeakerSystemFixture
{
protected:
    SpeakerModel* named(const char* name)
    {
        auto* speaker = new SpeakerModel(&speakers, &state, SpeakerModel::KWD312);
        speaker->setEditableName(QString::fromLatin1(name));
        return speaker;
    }
    static QStringList names(const SpeakerListModel& list)
    {
        QStringList all;
        for (const SpeakerModel* speaker : list.deviceList())
            all << speaker->name();
        return all;
    }
};

TEST_F(SpeakerListModelTest, AddingInsertingAndMoving)
{
    SpeakerListModel list;
    SpeakerModel* a = named("a");
    SpeakerModel* b = named("b");
    SpeakerModel* c = named("c");
    list.add(a);
    // The spy starts after the first add, so the zero below speaks only for the repeated add,
    // which must neither add a row nor announce one.
    QSignalSpy changed(&list, &SpeakerListModel::NotifyListChanged);
    list.add(a);
    EXPECT_EQ(changed.count(), 0);
    // A row outside the list means append, for negative numbers too: -5 puts b after a, not before
    // it, and 999 then puts c last.
    list.insert(-5, b);
    list.insert(999, c);
    EXPECT_EQ(names(list), (QStringList { "a", "b", "c" }));
    // Unlike add(), insert() accepts a loudspeaker that is already listed, so a now fills two
    // rows.
    list.insert(0, a);
    EXPECT_EQ(names(list), (QStringList { "a", "a", "b", "c" }));
    EXPECT_TRUE(list.removeRows(0, 1));
    // Three rows remain here, so five rows from row 1 would run past the end; the call is refused
    // as a whole and removes nothing.
    EXPECT_FALSE(list.removeRows(1, 5));
    EXPECT_EQ(list.count(), 3);
    // Moving past the end stops at the last row, which turns a, b, c into b, c, a.
    list.move(a, 999);
    EXPECT_EQ(names(list), (QStringList { "b", "c", "a" }));
    SpeakerModel* d = named("d");
    // d is not in the list yet, so move() inserts it at the requested row.
    list.move(d, 1);
    EXPECT_EQ(names(list), (QStringList { "b", "d", "c", "a" }));
    EXPECT_EQ(list.deviceAt(-1), nullptr);
    EXPECT_EQ(list.deviceAt(list.count()), nullptr);
    EXPECT_EQ(list.getIdString(7), QString());
    EXPECT_EQ(list.findId(d->idString()), d);
}

TEST_F(SpeakerListModelTest, SortedInsertComparesCharacterCodes)
{
    SpeakerListModel list;
    // Code order puts capitals before small letters: A is 65, B is 66 and a is 97. An order that
    // ignored case would bring the two alphas together.
    list.insertSorted(named("Beta"));
    list.insertSorted(named("alpha"));
    list.insertSorted(named("Alpha"));
    EXPECT_EQ(names(list), (QStringList { "Alpha", "Beta", "alpha" }));
}

TEST_F(SpeakerListModelTest, RowsShowTheLoudspeakerAndFirmwareChangesOnlyTheirRole)
{
    SpeakerListModel list;
    SpeakerModel* added = named("added");
    SpeakerModel* inserted = named("inserted");
    SpeakerModel* replaced = named("replaced");
    SpeakerModel* matched = named("matched");
    list.add(added);
    list.insert(1, inserted);
    list.add(replaced);
    // A matched loudspeaker takes the found one's row.
    list.replaceItem(replaced, matched);
    QSignalSpy dataChanged(&list, &QAbstractItemModel::dataChanged);
    // However a loudspeaker entered the list, its row follows its update.
    added->setprogressPCT(0.5);
    inserted->setprogressPCT(0.5);
    matched->setSpkFirmStatus(3);
    // The replaced loudspeaker has lost its row, so its change must stay silent; that is why three
    // signals are expected from four updates.
    replaced->setSpkFirmStatus(3);
    ASSERT_EQ(dataChanged.count(), 3);
    // Pairs of row and role: the two progress changes report role 273 and the firmware status
    // change reports 271.
    const QList<QPair<int, int>> rowsAndRoles { { 0, 273 }, { 1, 273 }, { 2, 271 } };
    for (int i = 0; i < rowsAndRoles.size(); ++i) {
        EXPECT_EQ(dataChanged.at(i).at(0).toModelIndex().row(), rowsAndRoles.at(i).first);
        EXPECT_EQ(dataChanged.at(i).at(2).value<QVector<int>>(), QVector<int> { rowsAndRoles.at(i).second });
    }

    const QModelIndex row = list.index(0);
    const QHash<int, QByteArray> roles = list.roleNames();
    EXPECT_EQ(roles.value(257), "name");
    EXPECT_EQ(roles.value(262), "modelName");
    EXPECT_EQ(roles.value(274), "spkFwCldVersionTxtColor");
    EXPECT_EQ(list.data(row, 257), QStringLiteral("added"));
    EXPECT_EQ(list.data(row, 262), QStringLiteral("KWD312"));
    EXPECT_EQ(list.data(row, 273).toDouble(), 0.5);
    // Index 5 lies beyond the three rows and role 300 is not served; both give an invalid variant.
    EXPECT_FALSE(list.data(list.index(5), 257).isValid());
    EXPECT_FALSE(list.data(row, 300).isValid());
    EXPECT_TRUE(list.setData(row, true, 272));
    EXPECT_TRUE(added->updateChecked());
}

TEST_F(SpeakerListModelTest, LocateOnFollowsTheFrontLed)
{
    SpeakerListModel list;
    auto* speaker = new SpeakerModel(&speakers, &state, SpeakerModel::KWD312);
    speaker->setDevice(createDevice("KWD312"), false);
    list.add(speaker);
    // No list call comes between the change and the read, so the row has to take role 264 from the
    // loudspeaker's present state.
    speaker->setFrontLedOn(true);
    EXPECT_TRUE(list.data(list.index(0), 264).toBool());
    speaker->setFrontLedOn(false);
    EXPECT_FALSE(list.data(list.index(0), 264).toBool());
}

TEST_F(SpeakerListModelTest, PairListsForTheMenus)
{
    Vorp::StringPairList pairs("menuString", "position");
    QSignalSpy count(&pairs, &Vorp::StringPairList::countChanged);
    // Clearing an empty list is no change of count. The two signals expected at the end come from
    // 0 to 1 and from 1 to 0.
    pairs.clear();
    EXPECT_EQ(count.count(), 0);
    pairs.setList({ { QStringLiteral("Move to position 1"), QStringLiteral("0") } });
    EXPECT_EQ(pairs.rowCount(), 1);
    // Role 257 gives the first string of a pair and 258 the second, named in the order of the
    // constructor arguments.
    EXPECT_EQ(pairs.data(pairs.index(0), 257), QStringLiteral("Move to position 1"));
    EXPECT_EQ(pairs.data(pairs.index(0), 258), QStringLiteral("0"));
    EXPECT_FALSE(pairs.data(pairs.index(0), 259).isValid());
    EXPECT_EQ(pairs.roleNames().value(258), "position");
    pairs.setList({});
    EXPECT_EQ(pairs.count(), 0);
    EXPECT_EQ(count.count(), 2);
}

} // namespace
} // namespace QuillonAppTest
