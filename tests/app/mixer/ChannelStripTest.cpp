/*
 * Works single channel strips by touch, key, click and drop, and checks what the strip shows, what
 * the channel model holds and which lines go to the mixer. A typical test acts on a control, reads
 * input(i) and then the SETD lines from sent(); some send a report back with fromMixer() to see
 * the control follow. sent() hands over the lines since its last call, so it is also called just
 * to clear them before a step whose output is counted. Controls that write once per period are
 * tested without waiting: the interval is raised to 60000 and the timer's triggered signal is
 * invoked by hand.
 */
#include "StripSceneFixture.h"

#include "CapturedLog.h"
#include "mixer/ChannelInfo.h"
#include "mixer/MixerChModel.h"
#include "presets/Preset.h"

#include <QtGui/QColor>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>

using namespace Vorp;
using namespace MixerChannelsTest;
using QuillonAppTest::centreOf;

namespace {

class ChannelStripTest : public StripSceneFixture
{
protected:
    void SetUp() override
    {
        StripSceneFixture::SetUp();
        // Inputs 0 and 1 are in use and those from 2 on stay empty, which the width and drop tests
        // count on.
        place(0, InstrumentBase::Female, InstrumentBase::Vocal);
        place(1, InstrumentBase::Female, InstrumentBase::Vocal);
        sent();
        ASSERT_TRUE(load());
    }

    MixerChModel* input(int i) const { return model->channelModelAt(i); }
    // Looks the control up afresh on each call, so it finds the one the strip holds now, also
    // after a change of view has rebuilt the content.
    QQuickItem* control(int i, const char* name) const { return within(strip(i), name); }

    // One key typed into the focused item.
    void typeKey(QChar c) const
    {
        // Qt's key codes for letters are the upper-case code points, so 'a' gives 0x41, Qt::Key_A.
        // A newline has no such code and goes out as Return. The event's text keeps the typed
        // case, and that is what a text field inserts.
        const int key = c == QLatin1Char('\n') ? int(Qt::Key_Return) : c.toUpper().unicode();
        for (QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease }) {
            QKeyEvent event(type, key, Qt::NoModifier, QString(c));
            // sendEvent() delivers at once and the window hands the key to its active focus item,
            // so the caller must have focused the field first.
            QGuiApplication::sendEvent(scene->window(), &event);
        }
    }

    // The point of the fader's handle at its value.
    QPointF handleOf(QQuickItem* fader) const
    {
        auto* handle = fader->property("handle").value<QQuickItem*>();
        return centreOf(handle);
    }
};

} // namespace

TEST_F(ChannelStripTest, WidthFollowsTheView)
{
    struct Case
    {
        ChannelInfo::ChannelView view;
        qreal width;
    };
    // The normal view stands at both ends of the table, so the last row proves that a strip
    // shrinks back from 1064 to 137. The row around it is 20 wider each time, 1084 for the
    // dynamics view.
    const Case cases[] = { { ChannelInfo::NormalView, 137 }, { ChannelInfo::ExpandedView, 277 },
        { ChannelInfo::DynamicView, 1064 }, { ChannelInfo::NormalView, 137 } };
    for (const Case& c : cases) {
        input(0)->setChannelView(c.view);
        EXPECT_EQ(strip(0)->width(), c.width) << c.view;
        EXPECT_EQ(item("channelStrip1")->width(), c.width + 20) << c.view;
    }
    EXPECT_EQ(strip(2)->width(), 110) << "an empty input";
    EXPECT_TRUE(within(strip(2), "emptyLook")->isVisible());
}

// A held fader writes at most once a period and its last position on
// release; a report never moves it under the user's hand.
TEST_F(ChannelStripTest, TheFaderWritesOncePerPeriodWhileHeldAndItsLastPositionOnRelease)
{
    QQuickItem* fader = control(0, "fader");
    auto* pacer = strip(0)->findChild<QObject*>(QStringLiteral("faderPacer"));
    ASSERT_NE(pacer, nullptr);
    EXPECT_EQ(strip(0)->property("faderInterval").toInt(), 20);
    // The usual 20 ms could run out between two touch events. At 60000 the period ends only when
    // the test says so.
    strip(0)->setProperty("faderInterval", 60000);
    QWindow* window = scene->window();
    QTouchDevice* touch = QTest::createTouchDevice();
    const QPoint from = handleOf(fader).toPoint();
    const double before = input(0)->gain();
    // Ten moves up within the fader's travel: nothing before the period ends.
    const int step = qMax(1, int(fader->height() * 0.04));
    // Each statement sends its own touch event, because the temporary sequence commits when it is
    // destroyed at the semicolon.
    QTest::touchEvent(window, touch).press(0, from, window);
    for (int i = 1; i <= 10; ++i)
        QTest::touchEvent(window, touch).move(0, from - QPoint(0, step * i), window);
    settle();
    // The fader itself follows the finger at once; only the write to the model and to the mixer
    // waits for the period.
    EXPECT_GT(fader->property("value").toDouble(), 0.2);
    EXPECT_DOUBLE_EQ(input(0)->gain(), before);
    EXPECT_TRUE(linesWith(sent(), "SETD^i.0.mix^").isEmpty());
    EXPECT_TRUE(pacer->property("running").toBool());

    // The period ends: one line, at the fader.
    QMetaObject::invokeMethod(pacer, "triggered");
    const double held = fader->property("value").toDouble();
    // The position goes out with six significant digits, so 0.4567891 would be written as
    // 0.456789. The expected line is formatted in the same way.
    EXPECT_EQ(
        linesWith(sent(), "SETD^i.0.mix^"), QList<QByteArray> { "SETD^i.0.mix^" + QByteArray::number(held, 'g', 6) });
    fromMixer({ "SETD^i.0.mix^0.1" });
    EXPECT_DOUBLE_EQ(fader->property("value").toDouble(), held);

    // Moved again and let go inside the period: the last position lands.
    QTest::touchEvent(window, touch).move(0, from - QPoint(0, step * 14), window);
    settle();
    QTest::touchEvent(window, touch).release(0, from - QPoint(0, step * 14), window);
    const double released = fader->property("value").toDouble();
    EXPECT_GT(released, held);
    // A single line shows that the move itself stayed unwritten inside the open period and that
    // the release wrote once.
    EXPECT_EQ(linesWith(sent(), "SETD^i.0.mix^"),
        QList<QByteArray> { "SETD^i.0.mix^" + QByteArray::number(released, 'g', 6) });
    EXPECT_NEAR(input(0)->gain(), released, 1e-6);
    EXPECT_FALSE(pacer->property("running").toBool());
    // With the finger lifted and the pacer stopped, reports move the fader again.
    fromMixer({ "SETD^i.0.mix^0.2" });
    EXPECT_DOUBLE_EQ(fader->property("value").toDouble(), 0.2);
}

// Ungrouping from a member's own menu replaces the strip that asked: the
// menu's handler ends before it goes (a QML error fails the scene).
TEST_F(ChannelStripTest, UngroupingFromAMembersMenuLeavesPlainStrips)
{
    model->group(0, 1);
    settle();
    ASSERT_EQ(input(0)->group(), input(1)->group());
    ASSERT_NE(input(0)->group(), -1);
    // channelStrip1 is the row; its strip property leads to the group's strip, which now stands
    // there for inputs 0 and 1.
    QQuickItem* groupStrip = item("channelStrip1")->property("strip").value<QQuickItem*>();
    ASSERT_NE(groupStrip, nullptr);
    // The group has to be expanded before a member's own action button can be clicked.
    click(within(groupStrip, "groupExpander"));
    settle();
    click(within(within(groupStrip, "groupMembers"), "btnChannelActions2"));
    settle();
    // The menu is drawn in the window's overlay and not inside the strip, hence the search from
    // the content item. Its group button ungroups here, because input 1 is already a member.
    QQuickItem* ungroup = within(scene->window()->contentItem(), "groupActionBtn2");
    ASSERT_NE(ungroup, nullptr);
    ASSERT_TRUE(ungroup->isVisible());
    click(ungroup);
    settle();
    EXPECT_EQ(input(0)->group(), -1);
    EXPECT_EQ(input(1)->group(), -1);
    EXPECT_FALSE(model->multiSelectMode());
    EXPECT_NE(within(strip(1), "fader"), nullptr);
}

// A strip near the right edge opens its dynamics view on screen: the list
// scrolls to it.
TEST_F(ChannelStripTest, ADynamicsViewNearTheRightEdgeOpensOnScreen)
{
    for (int i = 2; i < 8; ++i)
        place(i, InstrumentBase::Female, InstrumentBase::Vocal);
    settle();
    QQuickItem* list = item("chList");
    ASSERT_NE(list, nullptr);
    // The list and its strips are compared in scene coordinates, as a strip's own position says
    // nothing about how far the list has scrolled.
    const QRectF shown = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    // The last strip wholly in view before it opens.
    int last = -1;
    for (int i = 0; i < 8; ++i) {
        const QRectF at = strip(i)->mapRectToScene(QRectF(0, 0, strip(i)->width(), strip(i)->height()));
        // Strips run from left to right, so the last assignment leaves the rightmost one that
        // still fits.
        if (at.right() <= shown.right())
            last = i;
    }
    // From index 3 on, at least three rows of 157 lie to the left, 471 in all. Without scrolling,
    // a strip opened to 1064 would end about 1535 from the start of the list.
    ASSERT_GE(last, 3);
    const QByteArray actions = "btnChannelActions" + QByteArray::number(last + 1);
    click(within(strip(last), actions.constData()));
    settle();
    const QByteArray dynamicsName = "dynamicsActionBtn" + QByteArray::number(last + 1);
    QQuickItem* dynamics = within(scene->window()->contentItem(), dynamicsName.constData());
    ASSERT_NE(dynamics, nullptr);
    click(dynamics);
    settle();
    settle();
    QQuickItem* opened = strip(last);
    ASSERT_EQ(opened->width(), 1064);
    const QRectF at = opened->mapRectToScene(QRectF(0, 0, opened->width(), opened->height()));
    EXPECT_GE(at.left(), shown.left() - 1);
    // The opened strip may be wider than the list, so only as much as can be shown has to fit: in
    // a list 1000 wide, min(1064, 1000) = 1000 must lie inside. One pixel on either side allows
    // for rounding.
    EXPECT_LE(at.left() + std::min(at.width(), shown.width()), shown.right() + 1);
}

// The preamp's enlarged dial reads the channel's gain in dB, not the position.
TEST_F(ChannelStripTest, ThePreampDialReadsDecibels)
{
    input(0)->setInputGain(0.5, true);
    EXPECT_EQ(control(0, "preAmp")->property("valueText").toString(), input(0)->inputGaininDb());
    // Pins the conversion itself: position 0.5 reads as +5.0 dB. The line above would also pass if
    // dial and model agreed on a wrong text.
    EXPECT_EQ(input(0)->inputGaininDb(), QStringLiteral("+5.0 dB"));
}

TEST_F(ChannelStripTest, AuxSendModeShowsAndEditsTheSendToTheSelectedBus)
{
    // The channel starts unmuted, so that the click further down can be seen to mute the send and
    // nothing else.
    input(0)->setMute(false);
    sent();
    model->setAuxSendMode(true);
    struct Case
    {
        const char* control;
        bool visible;
    };
    const Case cases[]
        = { { "prePostButton", true }, { "preAmp", false }, { "pan", false }, { "mute", true }, { "fader", true } };
    for (const Case& c : cases)
        EXPECT_EQ(control(0, c.control)->isVisible(), c.visible) << c.control;
    EXPECT_EQ(control(0, "fader")->property("handleColor").value<QColor>(), QColor("#F5A623"));

    // The strip has one mute button for both modes. In aux send mode it must write the send's mute
    // and leave the channel's own alone.
    QuillonAppTest::click(scene->window(), centreOf(control(0, "mute")));
    sent();
    EXPECT_TRUE(input(0)->auxSendMute());
    EXPECT_FALSE(input(0)->mute());
    EXPECT_TRUE(control(0, "mute")->property("checked").toBool());

    // Back in the main mix the button shows the channel's mute again, which is still off although
    // the send stays muted.
    model->setAuxSendMode(false);
    EXPECT_FALSE(control(0, "mute")->property("checked").toBool());
    EXPECT_EQ(control(0, "fader")->property("handleColor").value<QColor>(), QColor("#33B5E5"));
    EXPECT_FALSE(control(0, "prePostButton")->isVisible());
    EXPECT_TRUE(control(0, "preAmp")->isVisible());
}

TEST_F(ChannelStripTest, TheMeterShowsNothingWhileDisconnectedOrOffline)
{
    QQuickItem* meter = control(0, "vuMeterL");
    input(0)->setVuPostFader(0.6);
    EXPECT_DOUBLE_EQ(meter->property("level").toDouble(), 0.6);
    model->setAuxSendMode(true);
    input(0)->setSelectedAuxIndex(0);
    input(0)->setAuxSendGain(0, 0.8, true);
    input(0)->setAuxSendVuPost(0.6);
    // The meter is compared with what the model returns, not with the 0.6 passed in. That value
    // must be above 0, or a blank meter would pass.
    ASSERT_GT(input(0)->auxSendVuPost(), 0);
    EXPECT_DOUBLE_EQ(control(0, "vuMeterL")->property("level").toDouble(), input(0)->auxSendVuPost());
    model->setAuxSendMode(false);
    model->setInOfflineMode(true);
    EXPECT_DOUBLE_EQ(meter->property("level").toDouble(), 0);
    // Offline mode is taken back first, so that being disconnected has to blank the meter on its
    // own.
    model->setInOfflineMode(false);
    model->setIsDisconnected(true);
    EXPECT_DOUBLE_EQ(meter->property("level").toDouble(), 0);
    EXPECT_FALSE(control(0, "vuMeterR")->isVisible());
}

TEST_F(ChannelStripTest, ADropActsByWhatIsDroppedAndWhere)
{
    // The strip's drop handling reads three properties from the dropped object; this small type
    // supplies them without a real drag.
    QQmlComponent sourceType(&scene->engine());
    sourceType.setData("import QtQml 2.15\nQtObject { property int channelIndex; property int instrument; "
                       "property int instrumentType }",
        QUrl(QStringLiteral("qrc:/qml/DragSource.qml")));
    // A channelIndex of -1 marks an instrument from the catalogue. A channel that is being moved
    // gives its index and -1 for both instrument values.
    auto source = [&](int channelIndex, int instrument, int type) {
        QObject* s = sourceType.create();
        // create() leaves the object to its caller; with the root as parent it is deleted together
        // with the scene.
        s->setParent(scene->root());
        s->setProperty("channelIndex", channelIndex);
        s->setProperty("instrument", instrument);
        s->setProperty("instrumentType", type);
        return QVariant::fromValue(s);
    };
    QObject* replace = popup("channelReplacePopup");
    QObject* dragDrop = popup("dragDropActionPopup");

    // An instrument from the catalogue on an empty strip takes it at once.
    call(strip(2), "dropped", source(-1, InstrumentBase::Kick, InstrumentBase::Drums));
    EXPECT_EQ(input(2)->instrument(), InstrumentBase::Kick);
    EXPECT_EQ(replace->property("opened").toInt(), 0);

    // On a used strip it asks first.
    call(strip(0), "dropped", source(-1, InstrumentBase::Kick, InstrumentBase::Drums));
    EXPECT_EQ(replace->property("opened").toInt(), 1);
    EXPECT_EQ(replace->property("channelIndex").toInt(), 0);
    EXPECT_EQ(replace->property("instrument").toInt(), InstrumentBase::Kick);
    EXPECT_EQ(replace->property("instrumentType").toInt(), InstrumentBase::Drums);
    // Until the prompt is answered the strip keeps its instrument.
    EXPECT_EQ(input(0)->instrument(), InstrumentBase::Female);

    // A channel on itself only logs.
    {
        // The capture lives only in this block, so the message must come from this one drop.
        MixerLinkTest::CapturedLog log;
        call(strip(0), "dropped", source(0, -1, -1));
        EXPECT_TRUE(log.contains(QStringLiteral("Drag & dropped to same Channel, hence ingnoring action.")));
    }
    EXPECT_EQ(dragDrop->property("opened").toInt(), 0);
    EXPECT_EQ(input(0)->instrument(), InstrumentBase::Female);

    // A channel on an empty strip moves there.
    call(strip(3), "dropped", source(1, -1, -1));
    EXPECT_EQ(input(3)->instrument(), InstrumentBase::Female);
    EXPECT_EQ(input(1)->channelView(), ChannelInfo::EmptyView);
    // The emptied slot shows none of the names it held, not even fading.
    const QStringList left = QuillonAppTest::shownTexts(strip(1));
    for (const char* name : { "typeName", "presetName", "inputName" }) {
        // The channel has moved to input 3, so its names are read there and searched for in the
        // strip it left.
        const QString gone = input(3)->property(name).toString();
        // An empty name would make the search below say nothing.
        ASSERT_FALSE(gone.isEmpty()) << name;
        EXPECT_FALSE(left.contains(gone)) << gone.toStdString();
    }

    // A channel on another channel offers grouping, pairing or replacing.
    call(strip(2), "dropped", source(0, -1, -1));
    // A total of 1 also shows that the earlier drops, onto an empty strip, from the catalogue or
    // onto itself, did not open this popup.
    EXPECT_EQ(dragDrop->property("opened").toInt(), 1);
    EXPECT_EQ(dragDrop->property("channel1").toInt(), 0);
    EXPECT_EQ(dragDrop->property("channel2").toInt(), 2);
}

TEST_F(ChannelStripTest, TheActionPopupOffersWhatTheModeAllows)
{
    struct Case
    {
        ApplicationState::AppMode mode;
        bool auxSendMode;
        qreal height;
        bool deleteShown, groupShown, pairShown;
    };
    // The height is 60 for each button shown: five in set-up give 300, three without group and
    // pair give 180, and edit and dynamics alone give 120 when live.
    const Case cases[] = { { ApplicationState::SetupMode, false, 300, true, true, true },
        { ApplicationState::SetupMode, true, 180, true, false, false },
        { ApplicationState::GoLiveMode, false, 120, false, false, false } };
    QQuickItem* overlay = scene->window()->contentItem();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        appState.setAppMode(c.mode);
        model->setAuxSendMode(c.auxSendMode);
        QuillonAppTest::click(scene->window(), centreOf(item("btnChannelActions1")));
        auto* popupItem = strip(0)->property("channelActionPopup").value<QObject*>();
        ASSERT_TRUE(popupItem->property("visible").toBool());
        EXPECT_EQ(popupItem->property("height").toReal(), c.height);
        EXPECT_TRUE(within(overlay, "editActionBtn1")->isVisible());
        EXPECT_TRUE(within(overlay, "dynamicsActionBtn1")->isVisible());
        EXPECT_EQ(within(overlay, "deleteActionBtn1")->isVisible(), c.deleteShown);
        EXPECT_EQ(within(overlay, "groupActionBtn1")->isVisible(), c.groupShown);
        EXPECT_EQ(within(overlay, "pairActionBtn1")->isVisible(), c.pairShown);
        // Closed again so that the next row's click opens the popup under its own mode.
        QMetaObject::invokeMethod(popupItem, "close");
    }
}

TEST_F(ChannelStripTest, TheActionsEditRemoveAndOpenTheDynamics)
{
    QQuickItem* overlay = scene->window()->contentItem();
    // Opens the strip's menu and picks one entry. Both items are looked up at click time, because
    // the previous action may have changed the view and moved the button.
    auto openAndClick = [&](const char* button) {
        QuillonAppTest::click(scene->window(), centreOf(item("btnChannelActions1")));
        QuillonAppTest::click(scene->window(), centreOf(within(overlay, button)));
    };
    openAndClick("editActionBtn1");
    EXPECT_EQ(input(0)->channelView(), ChannelInfo::ExpandedView);
    QuillonAppTest::click(scene->window(), centreOf(within(strip(0), "closeButton")));
    EXPECT_EQ(input(0)->channelView(), ChannelInfo::NormalView);

    // Delete only opens the remove prompt, filled with the index and type name, and closes the
    // menu. The channel stays, which the dynamics step after it relies on.
    openAndClick("deleteActionBtn1");
    QObject* remove = popup("channelRemovePopup");
    EXPECT_EQ(remove->property("opened").toInt(), 1);
    EXPECT_EQ(remove->property("channelIndex").toInt(), 0);
    EXPECT_EQ(remove->property("channelTypeName").toString(), input(0)->typeName());
    EXPECT_FALSE(strip(0)->property("channelActionPopup").value<QObject*>()->property("visible").toBool());

    openAndClick("dynamicsActionBtn1");
    EXPECT_EQ(input(0)->channelView(), ChannelInfo::DynamicView);
    EXPECT_NE(within(strip(0), "dynamicsTabs"), nullptr);
    // The dynamics view is left by collapseButton and the expanded view above by closeButton; both
    // lead back to the normal view.
    QuillonAppTest::click(scene->window(), centreOf(within(strip(0), "collapseButton")));
    EXPECT_EQ(input(0)->channelView(), ChannelInfo::NormalView);
}

TEST_F(ChannelStripTest, GoingLiveCollapsesAnOpenStrip)
{
    // The two strips are opened in different views, since going live has to collapse either kind.
    input(0)->setChannelView(ChannelInfo::DynamicView);
    input(1)->setChannelView(ChannelInfo::ExpandedView);
    appState.setAppMode(ApplicationState::GoLiveMode);
    EXPECT_EQ(input(0)->channelView(), ChannelInfo::NormalView);
    EXPECT_EQ(input(1)->channelView(), ChannelInfo::NormalView);
}

TEST_F(ChannelStripTest, TheNameFieldTakesTwentyLettersNumeralsSpacesAndApostrophes)
{
    input(0)->setChannelView(ChannelInfo::ExpandedView);
    QQuickItem* field = within(strip(0), "channelNameEdit");
    field->forceActiveFocus();
    // The field is emptied first, so the twenty characters are counted from nothing and not from
    // the present name.
    field->setProperty("text", QString());
    for (QChar c : QStringLiteral("Lead^Vox\nJo's_mic-2 abcdefghij"))
        typeKey(c);
    // The caret, newline, underscore and hyphen are refused. LeadVox (7), Jo's (4), mic2 (4), the
    // space and abcd (4) make 20, so the letters from e to j no longer fit.
    const QString expected = QStringLiteral("LeadVoxJo'smic2 abcd");
    EXPECT_EQ(field->property("text").toString(), expected);
    // The model follows the typing itself: the last letters count although nothing finished the
    // edit after them.
    EXPECT_EQ(input(0)->userName(), expected);
    // A refused character is not dropped without a word.
    QQuickItem* refusal = within(strip(0), "channelNameRefusal");
    ASSERT_NE(refusal, nullptr);
    EXPECT_TRUE(refusal->isVisible());
    // The hyphen was the last character refused. Neither the accepted letters after it nor those
    // beyond the limit clear or replace the notice.
    EXPECT_EQ(refusal->property("text").toString(),
        QStringLiteral("\"-\" cannot be part of a channel name: letters, figures, spaces and ' only"));
    field->setProperty("text", QString());
    typeKey(QLatin1Char('A'));
    typeKey(QLatin1Char('^'));
    EXPECT_EQ(refusal->property("text").toString(),
        QStringLiteral("\"^\" cannot be part of a channel name: letters, figures, spaces and ' only"));
    EXPECT_EQ(input(0)->userName(), QStringLiteral("A"));
}

TEST_F(ChannelStripTest, ThePreampWritesItsPositionOncePerPeriod)
{
    // The long interval keeps the timer from ending the period by itself during the test.
    strip(0)->setProperty("preampInterval", 60000);
    QQuickItem* dial = control(0, "preAmp");
    auto* timer = strip(0)->findChild<QObject*>(QStringLiteral("preampTimer"));
    ASSERT_NE(timer, nullptr);
    const double before = input(0)->inputGain();
    // 0.3 and 0.4 are overtaken within the period, so only 0.55, the position when it ends, may be
    // written. The value is set from code, so the strip has to react to the change of value and
    // not to a drag.
    for (double position : { 0.3, 0.4, 0.55 })
        dial->setProperty("value", position);
    EXPECT_TRUE(timer->property("running").toBool());
    EXPECT_DOUBLE_EQ(input(0)->inputGain(), before);
    EXPECT_TRUE(linesWith(sent(), "SETD^i.0.gain^").isEmpty());

    QMetaObject::invokeMethod(timer, "triggered");
    EXPECT_DOUBLE_EQ(input(0)->inputGain(), 0.55);
    EXPECT_EQ(linesWith(sent(), "SETD^i.0.gain^"), QList<QByteArray> { "SETD^i.0.gain^0.55" });
}

TEST_F(ChannelStripTest, TheExpandedStripSwitchesPhantomPower)
{
    // Phantom power starts off, so that the click has to turn it on.
    input(0)->setPhantom(false, true);
    input(0)->setChannelView(ChannelInfo::ExpandedView);
    settle();
    QQuickItem* phantom = control(0, "phantomButton");
    ASSERT_TRUE(phantom->isVisible());
    click(phantom);
    sent();
    EXPECT_TRUE(input(0)->phantom());
    EXPECT_TRUE(phantom->property("checked").toBool());
    // In QML a plain assignment to checked would break its binding to the channel. Changing the
    // model after the click shows that the button still follows it.
    input(0)->setPhantom(false, true);
    EXPECT_FALSE(phantom->property("checked").toBool());
}

TEST_F(ChannelStripTest, ThePresetButtonListsTheInstrumentsPresetsAndLoadsOne)
{
    // Runs the event loop until the preset list has arrived. More than one entry is needed because
    // the test loads the one at index 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return input(0)->preset()->filteredFactoryPresetList().size() > 1; }));
    const QStringList factory = input(0)->preset()->filteredFactoryPresetList();
    input(0)->setChannelView(ChannelInfo::DynamicView);
    settle();
    click(control(0, "presetButton"));
    auto* presets = strip(0)->findChild<QObject*>(QStringLiteral("presetsPopup"));
    ASSERT_TRUE(presets->property("visible").toBool());
    EXPECT_EQ(presets->property("presetListModel").toStringList(), factory);
    presets->setProperty("currentIndex", 1);
    settle();
    // Clears the lines sent so far, so the single READPRESET counted below belongs to the load
    // button.
    sent();
    click(within(scene->window()->contentItem(), "loadButton"));
    EXPECT_EQ(input(0)->presetName(), factory.at(1));
    EXPECT_EQ(linesWith(sent(), "READPRESET^ch^").size(), 1);
}

TEST_F(ChannelStripTest, ThePrePostSwitchFollowsTheSendAlsoAfterAClick)
{
    input(0)->setSelectedAuxIndex(0);
    // The send starts as pre-fader, so the click must write post as 1.
    input(0)->setAuxSendPrePost(0, false, true);
    model->setAuxSendMode(true);
    settle();
    QQuickItem* prePost = control(0, "prePostButton");
    click(prePost);
    EXPECT_EQ(linesWith(sent(), "SETD^i.0.aux.0.post^"), QList<QByteArray> { "SETD^i.0.aux.0.post^1" });
    EXPECT_TRUE(prePost->property("checked").toBool());
    // The click has already changed the switch once. A report from the mixer must still turn it
    // back, which fails if the click replaced the binding.
    fromMixer({ "SETD^i.0.aux.0.post^0" });
    EXPECT_FALSE(prePost->property("checked").toBool());
}
