/*
 * Loads the group, pair and line-in strips into a QML scene and works them by touch, checking what
 * reaches the models behind them. The group and pair strips run over stub list models whose
 * members are channels of the mixer model; the line-in strip is found in the channel lists. A held
 * fader writes through a timer, its pacer, not on each move. The fader tests therefore stretch the
 * period, emit its end by hand, then release and expect the last position to be written.
 */
#include "StripSceneFixture.h"

#include "mixer/ChannelInfo.h"
#include "mixer/LineInChannel.h"
#include "mixer/MixerChModel.h"
#include "presets/Preset.h"

#include <QtTest/QTest>

using namespace Vorp;
using namespace MixerChannelsTest;
using QuillonAppTest::centreOf;

namespace {

// A group or a pair as their strips read them: a list of the member strips
// with the controls acting on all of them.
const char stubModelsQml[] = R"qml(
    ListModel {
        id: groupModel
        objectName: "groupModel"
        property bool mute: false
        property bool solo: false
        property real vcaFader: 0.5
        property bool vcaPressed: false
        property int ratioUpdates: 0
        function recalculateGRatio() { ++ratioUpdates }
        function addMember(channel) { append({ "mixerChannel": channel }) }
    }
    ListModel {
        id: pairModel
        objectName: "pairModel"
        property int pairId: 0
        property real gain: 0.5
        property real inputGain: 0.3
        property string inputGainInDB: "-13.0 dB"
        property real pan: 0.5
        property bool mute: false
        property bool solo: false
        property bool phantom: false
        property string inputName: "Mic"
        property string presetText: "Vocal"
        function addMember(channel) { append({ "mixerChannel": channel }) }
    }
)qml";

class GroupPairLineInStripTest : public StripSceneFixture
{
protected:
    void SetUp() override
    {
        StripSceneFixture::SetUp();
        // Inputs 0 and 1 serve as the two members or legs; the lines sent by placing them are
        // dropped right after.
        place(0, InstrumentBase::Female, InstrumentBase::Vocal);
        place(1, InstrumentBase::Female, InstrumentBase::Vocal);
        sent();
        scene->setContextProperty(QStringLiteral("mixerChannel"), input(0));
    }

    // A strip of the given type over the stub models, both legs or members
    // being inputs 0 and 1.
    QQuickItem* loadStrip(const char* type)
    {
        // Stubs and strip go into one piece of QML, so the strip can refer to groupModel and
        // pairModel by id. If loading fails the caller gets a null pointer to assert on.
        if (!load(QByteArray(stubModelsQml) + "    " + type
                + " { objectName: \"stripUnderTest\"; x: 20; y: 20; height: 700 }\n"))
            return nullptr;
        // Both models get the two inputs, whichever strip is loaded. The QML function takes its
        // argument as a QVariant, so the channel is wrapped as a QObject* first.
        for (const char* name : { "groupModel", "pairModel" })
            for (int i = 0; i < 2; ++i)
                QMetaObject::invokeMethod(
                    popup(name), "addMember", Q_ARG(QVariant, QVariant::fromValue<QObject*>(input(i))));
        settle();
        return item("stripUnderTest");
    }

    MixerChModel* input(int i) const { return model->channelModelAt(i); }
    // The pacers are looked up as plain objects, not as visual items; the result is null when no
    // object has that name.
    QObject* pacer(const char* name) const { return scene->root()->findChild<QObject*>(QLatin1String(name)); }
};

} // namespace

TEST_F(GroupPairLineInStripTest, TheGroupFaderPacesUserMovesAndOnlyShowsTheGroupsValue)
{
    QQuickItem* strip = loadStrip("GroupDelegate");
    ASSERT_NE(strip, nullptr);
    QObject* group = popup("groupModel");
    QQuickItem* fader = within(strip, "groupFader");
    QObject* writer = pacer("groupFaderPacer");
    // A minute is far longer than the test should take, so the write comes where the test emits
    // triggered(), not when the timer happens to run out.
    writer->setProperty("interval", 60000);
    EXPECT_DOUBLE_EQ(fader->property("value").toDouble(), 0.5);

    const QPoint at = holdAndMove(fader, 3);
    EXPECT_TRUE(group->property("vcaPressed").toBool());
    EXPECT_TRUE(writer->property("running").toBool());
    EXPECT_DOUBLE_EQ(group->property("vcaFader").toDouble(), 0.5) << "nothing before the period ends";
    QMetaObject::invokeMethod(writer, "triggered");
    const double written = fader->property("value").toDouble();
    EXPECT_GT(written, 0.5);
    EXPECT_DOUBLE_EQ(group->property("vcaFader").toDouble(), written);

    // A release inside the next period still lands the final position.
    QTest::touchEvent(scene->window(), touch).move(0, at - QPoint(0, 10), scene->window());
    settle();
    release(at - QPoint(0, 10));
    EXPECT_FALSE(group->property("vcaPressed").toBool());
    EXPECT_GT(fader->property("value").toDouble(), written);
    // No triggered() was emitted for this second move, so the group has the position from the
    // release, which must also stop the timer.
    EXPECT_DOUBLE_EQ(group->property("vcaFader").toDouble(), fader->property("value").toDouble());
    EXPECT_FALSE(writer->property("running").toBool());

    // The group's own value moves the fader, off its steps too, and starts
    // no write.
    for (const double value : { 0.2, 0.63 }) {
        group->setProperty("vcaFader", value);
        EXPECT_DOUBLE_EQ(fader->property("value").toDouble(), value);
        // If showing a value started the pacer, the strip would write the group's own value back
        // to it.
        EXPECT_FALSE(writer->property("running").toBool());
    }
}

TEST_F(GroupPairLineInStripTest, TheGroupShowsItsMembersAndExpands)
{
    QQuickItem* strip = loadStrip("GroupDelegate");
    ASSERT_NE(strip, nullptr);
    QObject* group = popup("groupModel");
    input(0)->setVuPostFader(0.7);
    QQuickItem* meters = within(strip, "memberMeters");
    ASSERT_TRUE(meters->isVisible());
    const qreal collapsed = strip->width();

    click(within(strip, "groupMute"));
    click(within(strip, "groupSolo"));
    EXPECT_TRUE(group->property("mute").toBool());
    EXPECT_TRUE(group->property("solo").toBool());

    // Expanding swaps the small member meters for the members' own strips; the two of them must
    // widen the group by more than 2 * 137 = 274.
    click(within(strip, "groupExpander"));
    settle();
    EXPECT_TRUE(strip->property("expanded").toBool());
    EXPECT_FALSE(meters->isVisible());
    EXPECT_TRUE(within(strip, "groupMembers")->isVisible());
    EXPECT_NE(within(within(strip, "groupMembers"), "btnChannelActions2"), nullptr);
    EXPECT_GT(strip->width(), collapsed + 2 * 137);

    // A member moved by hand updates its share of the group; a value given
    // to a member (a mixer's report, the group fader) is weighed by the
    // group model itself, which knows whether the member moved.
    const int before = group->property("ratioUpdates").toInt();
    input(1)->setGain(0.9, true);
    EXPECT_EQ(group->property("ratioUpdates").toInt(), before);
    QQuickItem* memberFader = within(within(strip, "groupMembers"), "fader");
    ASSERT_NE(memberFader, nullptr);
    release(holdAndMove(memberFader, 3));
    settle();
    EXPECT_GT(group->property("ratioUpdates").toInt(), before);
}

// Takes the same course as the group fader: the held move leaves the gain at 0.5, one emitted
// period writes the fader's position, and the release writes the rest.
TEST_F(GroupPairLineInStripTest, ThePairFaderWritesOncePerPeriodAndItsFinalPosition)
{
    QQuickItem* strip = loadStrip("PairDelegate");
    ASSERT_NE(strip, nullptr);
    QObject* pair = popup("pairModel");
    QQuickItem* fader = within(strip, "pairFaderCtrl");
    QObject* writer = pacer("pairFaderPacer");
    writer->setProperty("interval", 60000);
    EXPECT_DOUBLE_EQ(fader->property("value").toDouble(), 0.5);

    const QPoint at = holdAndMove(fader, 4);
    EXPECT_DOUBLE_EQ(pair->property("gain").toDouble(), 0.5);
    QMetaObject::invokeMethod(writer, "triggered");
    EXPECT_DOUBLE_EQ(pair->property("gain").toDouble(), fader->property("value").toDouble());
    QTest::touchEvent(scene->window(), touch).move(0, at - QPoint(0, 10), scene->window());
    settle();
    release(at - QPoint(0, 10));
    EXPECT_DOUBLE_EQ(pair->property("gain").toDouble(), fader->property("value").toDouble());

    // The pair's own gain moves the fader.
    pair->setProperty("gain", 0.25);
    // The drag must not have cut the fader off from the model: once released, it has to follow the
    // gain again.
    EXPECT_DOUBLE_EQ(fader->property("value").toDouble(), 0.25);
}

TEST_F(GroupPairLineInStripTest, ThePairShowsBothLegsAndCollapsesOnGoingLive)
{
    QQuickItem* strip = loadStrip("PairDelegate");
    ASSERT_NE(strip, nullptr);
    input(0)->setVuPostFader(0.4);
    input(1)->setVuPostFader(0.6);
    EXPECT_DOUBLE_EQ(within(strip, "pairMeter0")->property("level").toDouble(), 0.4);
    EXPECT_DOUBLE_EQ(within(strip, "pairMeter1")->property("level").toDouble(), 0.6);
    // No new levels are given to the channels here; going offline has to bring both meters to 0 by
    // itself.
    model->setInOfflineMode(true);
    EXPECT_DOUBLE_EQ(within(strip, "pairMeter0")->property("level").toDouble(), 0);
    EXPECT_DOUBLE_EQ(within(strip, "pairMeter1")->property("level").toDouble(), 0);

    // The pair takes its view from its first leg: expanding input 0 widens the whole strip, and
    // going live sets that channel back to NormalView.
    input(0)->setChannelView(ChannelInfo::ExpandedView);
    EXPECT_EQ(strip->width(), 277);
    appState.setAppMode(ApplicationState::GoLiveMode);
    EXPECT_EQ(input(0)->channelView(), ChannelInfo::NormalView);
}

TEST_F(GroupPairLineInStripTest, TheLineInFaderWritesOnlyWhileHeldAndLandsItsFinalPosition)
{
    ASSERT_TRUE(load());
    LineInChannel* lineIn = model->lineInChannel();
    lineIn->setChannelView(ChannelInfo::NormalView);
    QQuickItem* list = item("chList");
    // A list view creates delegates just around its visible part, and the line-in strip sits at
    // the end, so the list has to be scrolled there before the fader can be found.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    settle();
    QQuickItem* fader = within(list, "lineInFader");
    ASSERT_NE(fader, nullptr);
    QObject* writer = fader->parentItem()->findChild<QObject*>(QStringLiteral("lineInFaderPacer"));
    ASSERT_NE(writer, nullptr);
    writer->setProperty("interval", 60000);
    const double before = lineIn->gain();

    // A value set while nobody holds the fader writes nothing.
    fader->setProperty("value", 0.9);
    // Emitting the period by hand shows that a period ending without a touch leaves the gain
    // alone, although the fader stands at 0.9.
    QMetaObject::invokeMethod(writer, "triggered");
    EXPECT_DOUBLE_EQ(lineIn->gain(), before);

    lineIn->setGain(0.3, true);
    const QPoint at = holdAndMove(fader, 3);
    QMetaObject::invokeMethod(writer, "triggered");
    // The gain may differ from the fader by up to 0.000001 here, where the stub models are
    // compared as doubles.
    EXPECT_NEAR(lineIn->gain(), fader->property("value").toDouble(), 1e-6);
    QTest::touchEvent(scene->window(), touch).move(0, at - QPoint(0, 10), scene->window());
    settle();
    release(at - QPoint(0, 10));
    EXPECT_NEAR(lineIn->gain(), fader->property("value").toDouble(), 1e-6);
}

TEST_F(GroupPairLineInStripTest, TheLineInUpArrowOnTheFirstPresetReloadsIt)
{
    ASSERT_TRUE(load());
    LineInChannel* lineIn = model->lineInChannel();
    // The mixer's own list, as the connection asked for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lineIn->preset()->presetNameList().size() > 1; }));
    const QString first = lineIn->preset()->presetNameList().first();
    // With index 0 selected there is no preset above to move to; the arrow must then ask for this
    // one again rather than do nothing.
    lineIn->setSelectedPresetIndex(0);
    lineIn->setChannelView(ChannelInfo::ExpandedView);
    QQuickItem* list = item("chList");
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    settle();
    // Drops lines sent while selecting and showing the strip, so the single READPRESET counted
    // below belongs to the click.
    sent();
    click(within(list, "presetUpArrow"));
    const QList<QByteArray> all = sent();
    const QList<QByteArray> reads = linesWith(all, "READPRESET");
    ASSERT_EQ(reads.size(), 1) << all.join(" ").constData();
    EXPECT_TRUE(reads.first().endsWith(":" + first.toUtf8())) << reads.first().constData();

    appState.setAppMode(ApplicationState::GoLiveMode);
    EXPECT_EQ(lineIn->channelView(), ChannelInfo::NormalView);
}

TEST_F(GroupPairLineInStripTest, TheLineInPrePostSwitchFollowsTheSendAlsoAfterAClick)
{
    ASSERT_TRUE(load());
    LineInChannel* lineIn = model->lineInChannel();
    lineIn->setChannelView(ChannelInfo::NormalView);
    lineIn->setSelectedAuxIndex(0);
    lineIn->setAuxSendPrePost(0, false, true);
    model->setAuxSendMode(true);
    // With the aux send mode on, the strip is looked up in chList1, not in chList as in the tests
    // above.
    QQuickItem* list = item("chList1");
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    settle();
    QQuickItem* prePost = within(list, "lineInPrePost");
    ASSERT_NE(prePost, nullptr);
    click(prePost);
    EXPECT_TRUE(lineIn->auxSendPrePost());
    EXPECT_TRUE(prePost->property("checked").toBool());
    // Changes the send from the model's side after the click. A switch that kept a state of its
    // own from the click would stay checked here.
    lineIn->setAuxSendPrePost(0, false, true);
    EXPECT_FALSE(prePost->property("checked").toBool());
}
