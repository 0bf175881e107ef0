/*
 * Loads a QML scene with the channel list, the multi-select bar and the replace, drag-and-drop and
 * send/receive prompts, and checks that shown items, model and mixer traffic agree. SetUp fills
 * inputs 0 to 2 before the scene loads, so the tests start from three known channels. A test then
 * changes state through model, appState, mixer reports or clicks, lets the scene catch up with
 * settle(), and reads item properties, the model or the lines from sent(). Indices count from 0 in
 * the code, while object names such as channelStrip1 count from 1.
 */
#include "StripSceneFixture.h"

#include "mixer/ChannelInfo.h"
#include "mixer/LineInChannel.h"
#include "mixer/MixerChModel.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace Vorp;
using namespace MixerChannelsTest;
using QuillonAppTest::centreOf;

namespace {

// The channel list with the prompts and bars the main window places around it.
class ChannelListScreensTest : public StripSceneFixture
{
protected:
    void SetUp() override
    {
        StripSceneFixture::SetUp();
        // Input 1 holds a Kick and its neighbours a Female vocal; the replace and drag tests use
        // that difference to tell whether a strip changed.
        place(0, InstrumentBase::Female, InstrumentBase::Vocal);
        place(1, InstrumentBase::Kick, InstrumentBase::Drums);
        place(2, InstrumentBase::Female, InstrumentBase::Vocal);
        // Takes the lines the placements caused, so they do not turn up in a test's first sent().
        sent();
        // A fatal failure inside SetUp makes GoogleTest skip the test body, so no test runs on a
        // scene that did not load. The objectName values below are the keys for object() and
        // item().
        ASSERT_TRUE(load(R"qml(
    QtObject {
        id: lobbySystemListModel
        property string path
        function systemPath() { return path }
    }
    MultiSelectActionBar {
        objectName: "bar"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 80
        visible: mixerModel.multiSelectMode
    }
    ChannelReplacePopup { objectName: "replacePopup" }
    DragDropActionPopup { objectName: "realDragDropPopup" }
    SendReceivePrompt { objectName: "sendReceive" }
)qml"));
    }

    MixerChModel* input(int i) const { return model->channelModelAt(i); }
    QObject* object(const char* name) const { return scene->root()->findChild<QObject*>(QLatin1String(name)); }
    // Qt Quick Controls draws an open popup in the window's overlay, outside the root item, so a
    // popup's buttons are searched from the window's content item.
    QQuickItem* inOverlay(const char* name) const { return within(scene->window()->contentItem(), name); }
    QString message() const { return popup("multiSelectPopup")->property("text").toString(); }

    // What the saved channel file keeps of input i's processing (as text, for
    // the failure message), once every answer of the mixer has been taken.
    std::string savedProcessing(int i)
    {
        // Both rounds with the mixer come before the save; answers still on their way could make
        // two snapshots differ by timing alone.
        sent();
        sent();
        model->saveSystemData();
        // The file name takes the zero-based index, so the channel called CH8 is kept in ch7.
        QFile file(system + QStringLiteral("/ch") + QString::number(i));
        // An unreadable file gives an empty string, in which the caller's search for .eq.b1.freq
        // finds nothing.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
        // Other keys of the record are left out so that the comparison answers for the processing
        // alone. A key the record lacks is simply absent here, because QJsonObject does not store
        // an undefined value.
        const QJsonObject kept { { QStringLiteral("presetName"), record.value(QStringLiteral("presetName")) },
            { QStringLiteral("preset"), record.value(QStringLiteral("preset")) } };
        // QJsonObject keeps its keys sorted, so equal content gives equal text and snapshots can
        // be compared as strings.
        return QJsonDocument(kept).toJson(QJsonDocument::Compact).toStdString();
    }
};

} // namespace

TEST_F(ChannelListScreensTest, TheAreaShowsThePageOfTheMixerState)
{
    struct Case
    {
        bool disconnected, deviceView, miniView, mixerMode, auxSend;
        int page;
    };
    // Each row sets all five flags, so none depends on the row before. Mixer mode alone gives page
    // 2 and aux send turns that into 1; disconnected, device view, mini view or mixer mode off
    // each lead to page 0 by themselves.
    const Case cases[] = {
        { false, false, false, true, false, 2 },
        { false, false, false, true, true, 1 },
        { true, false, false, true, false, 0 },
        { false, true, false, true, false, 0 },
        { false, false, true, true, false, 0 },
        { false, false, false, false, false, 0 },
    };
    QObject* stack = object("contentStack");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        model->setIsDisconnected(c.disconnected);
        model->setInDeviceView(c.deviceView);
        model->setMiniModeView(c.miniView);
        appState.setInMixerMode(c.mixerMode);
        model->setAuxSendMode(c.auxSend);
        EXPECT_EQ(stack->property("currentIndex").toInt(), c.page);
    }
    // Disconnected in set-up mode, the instrument chooser stays.
    model->setIsDisconnected(true);
    model->setInDeviceView(false);
    EXPECT_TRUE(item("instClusterRect")->isVisible());
    appState.setAppMode(ApplicationState::GoLiveMode);
    EXPECT_FALSE(item("instClusterRect")->isVisible());
    // Hiding alone is not enough: an invisible item keeps its width, and items anchored to it
    // would still leave the gap.
    EXPECT_EQ(item("instClusterRect")->width(), 0);
}

TEST_F(ChannelListScreensTest, TheListsScrollOnlyWhileNoControlIsHeld)
{
    QObject* list = object("chList");
    QObject* auxList = object("chList1");
    EXPECT_TRUE(list->property("interactive").toBool());
    // A ListView can take over a drag that began on a control inside it, which would pull the
    // slider from the user's finger. One pressed slider stops both lists, and a count of 0 frees
    // them again.
    model->setPressedSlidersCount(1);
    EXPECT_FALSE(list->property("interactive").toBool());
    EXPECT_FALSE(auxList->property("interactive").toBool());
    model->setPressedSlidersCount(0);
    EXPECT_TRUE(auxList->property("interactive").toBool());
}

TEST_F(ChannelListScreensTest, EachRowGetsTheStripOfItsStateAndType)
{
    QQuickItem* list = item("chList");
    // A ListView creates delegates only around the visible part, so the rows at the end exist once
    // the view has moved there. The first row must survive that scroll, as its btnChannelActions1
    // is looked up too.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    settle();
    // An input, the line input, the player and an effect return.
    for (const char* part : { "btnChannelActions1", "lineInFader", "playerFader", "fxReturnControls" })
        EXPECT_NE(within(list, part), nullptr) << part;
    // A grouped member and a drum-kit child draw nothing of their own.
    for (ChannelInfo::ChannelState state : { ChannelInfo::Grouped, ChannelInfo::DrumKit }) {
        input(2)->setChannelState(state);
        EXPECT_EQ(strip(2), nullptr) << state;
    }
}

// Pairing and grouping replace rows of the shown list and undoing them brings
// the inputs back; the rows that go must not read their channel any more.
TEST_F(ChannelListScreensTest, PairingAndGroupingSwapTheShownRows)
{
    // The search runs before settle(), which may delete the item that was found. Compare the
    // result with null only; do not read through it.
    auto stripWith = [&](const char* part) {
        QQuickItem* found = within(item("chList"), part);
        settle();
        return found;
    };
    model->pair(1, 2);
    settle();
    EXPECT_NE(stripWith("pairFaderCtrl"), nullptr);
    // unPair() wants the pair's id, read here from a member, whereas unGroup() further down is
    // given the index of a member channel.
    model->unPair(input(1)->getPairId());
    settle();
    EXPECT_EQ(stripWith("pairFaderCtrl"), nullptr);
    EXPECT_NE(strip(1), nullptr);
    EXPECT_NE(strip(2), nullptr);

    model->group(0, 1);
    settle();
    EXPECT_NE(stripWith("groupFader"), nullptr);
    model->unGroup(0);
    settle();
    EXPECT_EQ(stripWith("groupFader"), nullptr);
    EXPECT_NE(strip(0), nullptr);
    EXPECT_NE(strip(1), nullptr);
}

TEST_F(ChannelListScreensTest, RowsHiddenInGoLiveTakeNoRoom)
{
    // This is the row of input 4, which SetUp left empty. A ListView places its rows by their
    // size, so the row must shrink to 0 by 0 as well as turn invisible, or a gap would remain.
    QQuickItem* empty = item("channelStrip5");
    EXPECT_GT(empty->width(), 0);
    appState.setAppMode(ApplicationState::GoLiveMode);
    EXPECT_EQ(empty->width(), 0);
    EXPECT_EQ(empty->height(), 0);
    EXPECT_FALSE(empty->isVisible());
    // A row is 20 wider than its strip: 137 + 20 = 157 for a used channel in the normal view, 110
    // + 20 = 130 for an empty one.
    EXPECT_EQ(item("channelStrip1")->width(), 137 + 20);
    appState.setAppMode(ApplicationState::SetupMode);
    EXPECT_EQ(empty->width(), 110 + 20);
}

TEST_F(ChannelListScreensTest, AFailedStripOpensItsMessage)
{
    QObject* failed = object("channelFailedPopup");
    // Inputs 0 to 2 are already taken, so filling from 3 to the end leaves no slot and the next
    // addInstrument() has to fail.
    for (int i = 3; i < model->numInputs(); ++i)
        place(i, InstrumentBase::Female, InstrumentBase::Vocal);
    model->addInstrument(InstrumentBase::Kick, InstrumentBase::Drums);
    EXPECT_TRUE(failed->property("visible").toBool());
    EXPECT_EQ(failed->property("text").toString(), QStringLiteral("Channel strip not created!. No Slots available."));
}

TEST_F(ChannelListScreensTest, ReplacingAsksAndNoLeavesTheStrip)
{
    QObject* replace = object("replacePopup");
    // The prompt carries the target and the new instrument in its own properties, and Yes acts on
    // them. They are set once for both showings, so answering No must not clear them.
    replace->setProperty("channelIndex", 1);
    replace->setProperty("instrument", int(InstrumentBase::Female));
    replace->setProperty("instrumentType", int(InstrumentBase::Vocal));
    QMetaObject::invokeMethod(replace, "open");
    EXPECT_EQ(replace->property("text").toString(), QStringLiteral("Do you want to replace the Channel?"));
    click(inOverlay("replaceNoButton"));
    EXPECT_FALSE(replace->property("visible").toBool());
    EXPECT_EQ(input(1)->instrument(), InstrumentBase::Kick);

    QMetaObject::invokeMethod(replace, "open");
    click(inOverlay("replaceYesButton"));
    EXPECT_FALSE(replace->property("visible").toBool());
    EXPECT_EQ(input(1)->instrument(), InstrumentBase::Female);
}

TEST_F(ChannelListScreensTest, ConfirmingThePromptUntouchedReceives)
{
    QObject* prompt = object("sendReceive");
    // The prompt is known here only as a QObject, so its QML signal is named by the string form
    // instead of a member pointer.
    QSignalSpy receiving(prompt, SIGNAL(receiving()));
    QMetaObject::invokeMethod(prompt, "open");
    click(inOverlay("confirmBtn"));
    EXPECT_FALSE(prompt->property("visible").toBool());
    EXPECT_EQ(receiving.count(), 1);
    // Read from the mixer itself: the full report INIT asks for can land
    // after a marker line, so sent()'s marker may never be seen echoed.
    ASSERT_TRUE(mixer.waitForLine("INIT"));
    // The wait ends at the first INIT; the count adds that one confirmation did not ask twice.
    EXPECT_EQ(mixer.lines().count("INIT"), 1);

    // Send chosen once does not stay chosen for the next showing.
    QMetaObject::invokeMethod(prompt, "open");
    click(inOverlay("sendTile"));
    EXPECT_TRUE(prompt->property("sendChosen").toBool());
    // Closed without confirming, so the reset seen next cannot come from the confirm button's
    // handling.
    QMetaObject::invokeMethod(prompt, "close");
    QMetaObject::invokeMethod(prompt, "open");
    EXPECT_FALSE(prompt->property("sendChosen").toBool());
}

TEST_F(ChannelListScreensTest, ThePromptSaysWhatEachChoiceDoesToChangesMadeWithoutAMixer)
{
    QObject* prompt = object("sendReceive");
    QMetaObject::invokeMethod(prompt, "open");
    QQuickItem* note = inOverlay("changedSinceMixerNote");
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisible());

    // The prompt stays open while the flag changes, so the note has to follow the model live and
    // not just be decided on opening.
    model->setChangedSinceMixer(true);
    EXPECT_TRUE(note->isVisible());
    const QString text = note->property("text").toString();
    EXPECT_TRUE(text.contains(QStringLiteral("changes made while no mixer was connected"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Send keeps them"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Receive replaces them"))) << text.toStdString();
    // Receive stays the choice offered first.
    EXPECT_FALSE(prompt->property("sendChosen").toBool());
    QMetaObject::invokeMethod(prompt, "close");
    model->setChangedSinceMixer(false);
}

TEST_F(ChannelListScreensTest, TheMultiSelectBarExplainsWhatItCannotDo)
{
    model->setGroupingMode(true);
    model->setMultiSelectMode(true);
    QQuickItem* bar = item("bar");
    ASSERT_TRUE(bar->isVisible());
    // The bar has only just become visible; its layout must be finished before click() works out
    // where a button lies.
    settle();

    click(within(bar, "multiDeleteButton"));
    EXPECT_EQ(message(), QStringLiteral("Please select a channel to delete."));
    // opened is read as a number: 0 while the remove prompt has not been asked for, 1 after the
    // delete click at the end of the test.
    EXPECT_EQ(popup("channelRemovePopup")->property("opened").toInt(), 0);

    input(0)->setSelectedforGrouping(true);
    EXPECT_EQ(within(bar, "selectedCount")->property("text").toString(), QStringLiteral("1"));
    click(within(bar, "multiGroupButton"));
    EXPECT_EQ(message(), QStringLiteral("Please select two or more channels to group."));
    // -1 is the group of a channel that belongs to none.
    EXPECT_EQ(input(0)->group(), -1);

    // One ticked channel is too few to group but enough to delete. The removeSelectedChannels flag
    // makes the prompt concern the ticked channels, not a single strip.
    click(within(bar, "multiDeleteButton"));
    EXPECT_EQ(popup("channelRemovePopup")->property("opened").toInt(), 1);
    EXPECT_TRUE(popup("channelRemovePopup")->property("removeSelectedChannels").toBool());
}

TEST_F(ChannelListScreensTest, PairingTakesExactlyTwoTickedChannels)
{
    model->setMultiSelectMode(true);
    QQuickItem* pair = within(item("bar"), "multiPairButton");
    struct Case
    {
        int ticked;
        bool enabled;
    };
    // Ticks are cleared before each row, so the count is exact. The row with 3 matters most: the
    // button must go from enabled back to disabled, unlike grouping, which takes two or more.
    for (const Case& c : { Case { 1, false }, Case { 2, true }, Case { 3, false } }) {
        model->unSelectAllChannels();
        for (int i = 0; i < c.ticked; ++i)
            input(i)->setSelectedforGrouping(true);
        EXPECT_EQ(pair->isEnabled(), c.enabled) << c.ticked;
    }
}

TEST_F(ChannelListScreensTest, TheBarTicksAllAndCancelsAndGoLiveEndsIt)
{
    model->setGroupingMode(true);
    model->setMultiSelectMode(true);
    settle();
    QQuickItem* bar = item("bar");
    click(within(bar, "selectAllButton"));
    // Three, because SetUp placed three channels: empty inputs are not counted. The same button
    // unticks them on its second click.
    EXPECT_EQ(model->selectedChannelCount(), 3);
    click(within(bar, "selectAllButton"));
    EXPECT_EQ(model->selectedChannelCount(), 0);
    click(within(bar, "multiCancelButton"));
    EXPECT_FALSE(model->multiSelectMode());
    EXPECT_FALSE(model->groupingMode());

    // Cancel has just ended multi-select, so it is switched on again to let going live end it.
    model->setMultiSelectMode(true);
    appState.setAppMode(ApplicationState::GoLiveMode);
    EXPECT_FALSE(model->multiSelectMode());
}

TEST_F(ChannelListScreensTest, TheDragDropPopupReplacesAndCancels)
{
    QObject* dragDrop = object("realDragDropPopup");
    // channel1 is the dragged channel and channel2 the one it lands on: the Kick of input 1 goes
    // to input 4, which is empty. Cancel must leave both properties in place for the second
    // opening.
    dragDrop->setProperty("channel1", 1);
    dragDrop->setProperty("channel2", 4);
    QMetaObject::invokeMethod(dragDrop, "open");
    click(inOverlay("dragDropCancelButton"));
    EXPECT_FALSE(dragDrop->property("visible").toBool());
    EXPECT_EQ(input(1)->instrument(), InstrumentBase::Kick);

    QMetaObject::invokeMethod(dragDrop, "open");
    click(inOverlay("replaceTile"));
    EXPECT_FALSE(dragDrop->property("visible").toBool());
    EXPECT_EQ(input(4)->instrument(), InstrumentBase::Kick);
}

// A group stands for its members and takes none of their processing: each
// keeps its own preset, equaliser and dynamics through grouping and ungrouping,
// whether grouped by dropping one strip on another or by ticking both.
TEST_F(ChannelListScreensTest, GroupingAndUngroupingKeepEachMembersProcessing)
{
    // Different instruments give the two members different processing; otherwise one member taking
    // over the other's preset would go unseen.
    place(7, InstrumentBase::ElectricGuitar, InstrumentBase::Guitar);
    place(8, InstrumentBase::Male, InstrumentBase::Vocal);
    struct Case
    {
        const char* how;
        int first, second;
        bool dropped;
    };
    for (const Case& c : { Case { "CH9 dropped on CH8", 7, 8, true }, Case { "CH2 and CH3 ticked", 1, 2, false } }) {
        SCOPED_TRACE(c.how);
        const std::string first = savedProcessing(c.first);
        const std::string second = savedProcessing(c.second);
        // A record without equaliser data would stay equal whatever grouping did, so the test
        // stops here unless a band frequency was saved.
        ASSERT_NE(first.find(".eq.b1.freq"), std::string::npos) << first;
        ASSERT_NE(first, second);

        if (c.dropped) {
            QObject* dragDrop = object("realDragDropPopup");
            // The order is turned round because the second channel is the one being dragged: 8
            // lands on 7.
            dragDrop->setProperty("channel1", c.second);
            dragDrop->setProperty("channel2", c.first);
            QMetaObject::invokeMethod(dragDrop, "open");
            click(inOverlay("groupTile"));
        } else {
            model->setGroupingMode(true);
            model->setMultiSelectMode(true);
            settle();
            input(c.first)->setSelectedforGrouping(true);
            input(c.second)->setSelectedforGrouping(true);
            click(within(item("bar"), "multiGroupButton"));
        }
        // Checked before the comparison, since two ungrouped channels would both hold -1 and count
        // as equal.
        ASSERT_NE(input(c.first)->group(), -1);
        ASSERT_EQ(input(c.first)->group(), input(c.second)->group());
        EXPECT_EQ(savedProcessing(c.first), first);
        EXPECT_EQ(savedProcessing(c.second), second);

        // Only one member is named, yet the group must dissolve for the other as well.
        model->unGroup(c.first);
        ASSERT_EQ(input(c.second)->group(), -1);
        EXPECT_EQ(savedProcessing(c.first), first);
        EXPECT_EQ(savedProcessing(c.second), second);
    }
}

// A mixer's pair reports among odd ones (inputs the type lacks, an input in
// another pair, texts where an index belongs) once raised the pairing error
// with no user action and left the list's delegates reading strips that were
// gone; every input keeps a strip of its own or its pair's.
TEST_F(ChannelListScreensTest, TheMixersPairReportsLeaveEveryInputAStrip)
{
    QSignalSpy pairingError(model.get(), &MixerModel::pairingError);
    // The order is part of the test. At the end of a round inputs 0 and 1 have last reported 0,
    // while input 2 has gone from -1 to 0.5, which is no whole index; the checks after the loops
    // rest on that end state.
    const QList<QByteArray> reports = { "SETD^i.0.stereoIndex^0", "SETD^i.1.stereoIndex^0", "SETD^i.11.stereoIndex^0",
        "SETD^i.19.stereoIndex^0", "SETD^i.1.stereoIndex^x", "SETD^i.0.mix^1e-320", "SETD^i.2.stereoIndex^",
        "SETD^i.1.stereoIndex^-1", "SETD^i.1.stereoIndex^0", "SETD^i.0.stereoIndex^0", "SETD^i.2.stereoIndex^-1",
        "SETD^i.2.stereoIndex^0.5", "SETD^i.0.stereoIndex^0" };
    // From the second round on, the reports meet the pair left by the round before, not the
    // unpaired start.
    for (int round = 0; round < 3; ++round) {
        for (const QByteArray& report : reports) {
            // Each report goes alone and is followed by settle(), so the list gets to rebuild its
            // rows for the states in between, not just for the last one.
            fromMixer({ report });
            settle();
        }
    }
    EXPECT_EQ(pairingError.count(), 0);
    // Inputs 1 and 2 are a pair; 3 stands alone.
    EXPECT_NE(within(item("chList"), "pairFaderCtrl"), nullptr);
    EXPECT_NE(strip(2), nullptr);
    // The mix report above carries 1e-320, below the smallest normal double of about 2.2e-308. No
    // line with such an exponent may go back to the mixer.
    EXPECT_TRUE(linesWith(sent(), "e-3").isEmpty());
}
