/*
 * Drives the effect return strips of a loaded QML scene with clicks and touches, and compares what
 * a strip shows, what the model holds and which lines reach the simulated mixer. The set-up loads
 * the scene and scrolls to the returns, because a list creates only the rows near its visible
 * part. Items are looked up through the strip of a return, and again after a change of mode, since
 * aux-send mode uses another list. As sent() empties the record, tests call it just before the
 * action whose lines they check.
 */
#include "StripSceneFixture.h"

#include "mixer/ChannelInfo.h"
#include "mixer/FxModel.h"
#include "mixer/GlobalFXModel.h"
#include "presets/PresetFx.h"

#include <QtGui/QColor>
#include <QtQml/QQmlExpression>
#include <QtTest/QTest>

using namespace Vorp;
using namespace MixerChannelsTest;
using QuillonAppTest::centreOf;

namespace {

// The effect returns of a wm16 at the end of its channel list, against the
// simulated mixer.
class FxReturnStripTest : public StripSceneFixture
{
protected:
    void SetUp() override
    {
        StripSceneFixture::SetUp();
        // A fatal failure in the set-up makes the framework skip the test body, so the tests need
        // not check the scene again.
        ASSERT_TRUE(load());
        touch = QTest::createTouchDevice();
        showReturns();
    }

    GlobalFXModel* fx(int k) const { return model->fxChannelAt(k); }
    // Return 0's effect preset.
    PresetFx* preset() const { return fx(0)->fxReturnsPreset(); }
    // Aux-send mode shows the channels in a list of its own.
    QQuickItem* list() const { return item(model->auxSendMode() ? "chList1" : "chList"); }
    // Rows are named by channel number, which is the channel index plus one. The row only wraps
    // the strip, which is reached through a property. The result is null as long as the list has
    // not created the row, so the return must be scrolled into view first.
    QQuickItem* fxStrip(int k) const
    {
        QQuickItem* row = within(list(), ("channelStrip" + QByteArray::number(fx(k)->channelIndex() + 1)).constData());
        return row ? row->property("strip").value<QQuickItem*>() : nullptr;
    }
    // Control names such as fader repeat from strip to strip, so the search starts inside the
    // strip of return k.
    QQuickItem* control(int k, const char* name) const { return within(fxStrip(k), name); }

    // The returns are the last rows: the list is moved to show them.
    void showReturns()
    {
        QMetaObject::invokeMethod(list(), "positionViewAtEnd");
        settle();
    }

    // The view of return k, with the list showing it laid out.
    void setView(int k, ChannelInfo::ChannelView view)
    {
        // The view changes the strip's width, from 137 to 277 when expanded. The list must lay
        // this out before it can centre the row correctly, and the second settling lets the rows
        // now in view be placed.
        fx(k)->setChannelView(view);
        settle();
        QMetaObject::invokeMethod(
            list(), "positionViewAtIndex", Q_ARG(int, fx(k)->channelIndex()), Q_ARG(int, 2 /* ListView.Center */));
        settle();
    }

    // The mixer puts another effect into slot k; the slot's model recalls the
    // effect's default preset, whose values go to the mixer once its answer
    // has come and are echoed back: the marker sent after them waits for them.
    void setType(int k, int type)
    {
        fromMixer({ "SETD^f." + QByteArray::number(k) + ".fxtype^" + QByteArray::number(type) });
        // The slot's model and the return each have a preset object of their own, and both loads
        // must be finished. Otherwise a late answer could overwrite values the test sets next.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return !model->fxModelAt(k)->presetFx()->loadPending() && !fx(k)->fxReturnsPreset()->loadPending();
        }));
        // Removes the recall and the values it caused, so they don't mix with the lines of the
        // test.
        sent();
        settle();
    }

    // The labels of a settings page's rows, top to bottom.
    static QStringList rowLabels(QQuickItem* settings)
    {
        QStringList labels;
        // An item counts as a row if it declares a property named parameter, since an undeclared
        // one reads as invalid. The search notes an item before its children and takes those in
        // their order, so the labels follow the structure of the page.
        if (settings->property("parameter").isValid())
            labels << settings->property("label").toString();
        for (QQuickItem* child : settings->childItems())
            labels << rowLabels(child);
        return labels;
    }

    // The settings page of return k's dynamics view, its effect page open.
    QQuickItem* settingsOf(int k) const
    {
        // The strip must already be in view, as it is used directly. Null comes back while the
        // strip has no dynamics area.
        QQuickItem* area = fxStrip(k)->property("dynamicsArea").value<QQuickItem*>();
        return area ? area->property("fxSettings").value<QQuickItem*>() : nullptr;
    }

    // Presses a slider's handle and moves it by steps along the slider; the
    // caller releases at the point returned.
    QPoint holdAndMove(QQuickItem* slider, int moves)
    {
        const QPoint from = centreOf(slider->property("handle").value<QQuickItem*>()).toPoint();
        const bool vertical = slider->property("orientation").toInt() == Qt::Vertical;
        const int length = int(vertical ? slider->height() : slider->width());
        // One step is a 25th of the slider's length and at least one pixel. On a vertical slider
        // it goes upwards, which is negative y, so both directions raise the value. With a length
        // of 250, three moves end 30 pixels from the start.
        const QPoint step = vertical ? QPoint(0, -qMax(1, length / 25)) : QPoint(qMax(1, length / 25), 0);
        // The finger with id 0 stays down after this function, so a test can look at the held
        // state. A new press is only due after release, which lifts the same id.
        QTest::touchEvent(scene->window(), touch).press(0, from, scene->window());
        for (int i = 1; i <= moves; ++i)
            QTest::touchEvent(scene->window(), touch).move(0, from + step * i, scene->window());
        settle();
        // Releasing at this point adds no further movement, so the value stays where the last move
        // left it.
        return from + step * moves;
    }
    void release(QPoint at) { QTest::touchEvent(scene->window(), touch).release(0, at, scene->window()); }

    // Gives null when the property is missing or holds no object.
    static QObject* member(QObject* of, const char* name) { return of->property(name).value<QObject*>(); }
    // Popups are placed under the window's content item and not inside the strip that opens them,
    // so their buttons are searched for from here.
    QQuickItem* overlay() const { return scene->window()->contentItem(); }

    QTouchDevice* touch = nullptr;
};

} // namespace

TEST_F(FxReturnStripTest, EachReturnIsNumberedByItsSlot)
{
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(fxStrip(k), nullptr);
        EXPECT_EQ(member(member(fxStrip(k), "controls"), "channelNumber")->property("text").toString(),
            QStringLiteral("FX %1").arg(k + 1));
        EXPECT_EQ(fxStrip(k)->property("channelNumberText").toString(), QStringLiteral("FX"));
        EXPECT_EQ(member(fxStrip(k), "info")->property("channelInputNameText").toString(), QStringLiteral("Ferrow"));
        EXPECT_EQ(fxStrip(k)->width(), 137);
    }
}

TEST_F(FxReturnStripTest, TheFaderWritesEveryMoveWhileHeldAndNoReportMovesItThen)
{
    QQuickItem* fader = control(0, "fader");
    fx(0)->setGain(0.3, true);
    EXPECT_DOUBLE_EQ(fader->property("value").toDouble(), 0.3);
    sent();

    // The fader is still held after this call, until release further down.
    const QPoint at = holdAndMove(fader, 6);
    const QList<QByteArray> moves = linesWith(sent(), "SETD^f.0.mix^");
    ASSERT_FALSE(moves.isEmpty());
    // Gains go out with six significant digits, so the number shown is formatted the same way for
    // the comparison. Only the last line is compared, because how many moves are reported is not
    // fixed.
    EXPECT_EQ(moves.last(), "SETD^f.0.mix^" + QByteArray::number(fader->property("value").toDouble(), 'g', 6));
    const double held = fader->property("value").toDouble();
    EXPECT_GT(held, 0.3);

    // A report arriving during the drag must not pull the fader from under the finger.
    fromMixer({ "SETD^f.0.mix^0.1" });
    EXPECT_DOUBLE_EQ(fader->property("value").toDouble(), held);
    release(at);
    // The value differs from the 0.1 ignored above, so the fader is seen to follow a new report.
    fromMixer({ "SETD^f.0.mix^0.2" });
    EXPECT_DOUBLE_EQ(fader->property("value").toDouble(), 0.2);
}

TEST_F(FxReturnStripTest, AuxSendModeShowsAndEditsTheSendToTheSelectedBus)
{
    fx(0)->setSelectedAuxIndex(0);
    // The send at 0.7 and the return's own gain at 0.4 differ, so the fader's value tells which of
    // the two it shows.
    fx(0)->setAuxSendGain(0, 0.7, true);
    fx(0)->setGain(0.4, true);
    fx(0)->setMute(false, true);
    model->setAuxSendMode(true);
    // The mode switches to another list, which has to be scrolled to its end as well before the
    // strips can be found.
    showReturns();
    struct Case
    {
        const char* control;
        bool visible;
    };
    const Case cases[] = { { "prePostButton", true }, { "preAmp", false }, { "pan", false }, { "vuMeterR", false },
        { "mute", true }, { "fader", true } };
    for (const Case& c : cases)
        EXPECT_EQ(control(0, c.control)->isVisible(), c.visible) << c.control;
    QQuickItem* fader = control(0, "fader");
    EXPECT_EQ(fader->property("handleColor").value<QColor>(), QColor("#F5A623"));
    EXPECT_DOUBLE_EQ(fader->property("value").toDouble(), 0.7);

    sent();
    click(control(0, "mute"));
    release(holdAndMove(fader, 3));
    // The lines are taken once and kept, because a second call of sent() would find the record
    // empty.
    const QList<QByteArray> lines = sent();
    EXPECT_EQ(linesWith(lines, "SETD^f.0.aux.0.mute^"), QList<QByteArray> { "SETD^f.0.aux.0.mute^1" });
    EXPECT_FALSE(linesWith(lines, "SETD^f.0.aux.0.value^").isEmpty());
    // Neither the fader nor the mute button may touch the return's own level and mute in this
    // mode.
    EXPECT_TRUE(linesWith(lines, "SETD^f.0.mix^").isEmpty());
    EXPECT_TRUE(linesWith(lines, "SETD^f.0.mute^").isEmpty());
    // The small tolerance leaves room for the rounding of a value sent as text.
    EXPECT_NEAR(fx(0)->auxSendGain(), fader->property("value").toDouble(), 1e-6);
    EXPECT_TRUE(control(0, "mute")->property("checked").toBool());

    // Leaving the mode shows the return's own level and mute again.
    model->setAuxSendMode(false);
    showReturns();
    // The earlier pointer belongs to the strip in the aux-send list, so the fader is looked up
    // anew.
    fader = control(0, "fader");
    EXPECT_DOUBLE_EQ(fader->property("value").toDouble(), 0.4);
    EXPECT_FALSE(control(0, "mute")->property("checked").toBool());
    EXPECT_EQ(fader->property("handleColor").value<QColor>(), QColor("#33B5E5"));
    EXPECT_TRUE(control(0, "pan")->isVisible());
    EXPECT_FALSE(control(0, "prePostButton")->isVisible());
}

TEST_F(FxReturnStripTest, TheMetersShowNothingWhileDisconnectedOrOffline)
{
    QQuickItem* left = control(1, "vuMeterL");
    QQuickItem* right = control(1, "vuMeterR");
    fx(1)->setVuPostFaderL(0.6);
    fx(1)->setVuPostFaderR(0.5);
    // The levels are seen on the meters first. Without this, the zeros below would prove nothing.
    EXPECT_DOUBLE_EQ(left->property("level").toDouble(), 0.6);
    EXPECT_DOUBLE_EQ(right->property("level").toDouble(), 0.5);
    struct Case
    {
        bool offline, disconnected;
    };
    // One condition is set at a time, so each must silence the meters by itself. No new level is
    // written in between: the zero comes from the state alone.
    for (const Case& c : { Case { true, false }, Case { false, true } }) {
        model->setInOfflineMode(c.offline);
        model->setIsDisconnected(c.disconnected);
        EXPECT_DOUBLE_EQ(left->property("level").toDouble(), 0) << c.offline;
        EXPECT_DOUBLE_EQ(right->property("level").toDouble(), 0) << c.offline;
    }
}

TEST_F(FxReturnStripTest, TheActionsOfferEditAndDynamicsOnlyAndGoingLiveCollapses)
{
    // The action buttons carry the channel number in their names, because popups of several strips
    // share the window's overlay.
    const int number = fx(2)->channelIndex() + 1;
    const QByteArray edit = "editActionBtn" + QByteArray::number(number);
    const QByteArray dynamics = "dynamicsActionBtn" + QByteArray::number(number);
    struct Case
    {
        // Only a reference is kept. It stays valid because edit and dynamics live until the end of
        // the test.
        const QByteArray& button;
        ChannelInfo::ChannelView view;
    };
    for (const Case& c : { Case { edit, ChannelInfo::ExpandedView }, Case { dynamics, ChannelInfo::DynamicView } }) {
        SCOPED_TRACE(c.button.constData());
        setView(2, ChannelInfo::NormalView);
        click(item("btnChannelActions" + QByteArray::number(number)));
        auto* popupItem = member(fxStrip(2), "channelActionPopup");
        ASSERT_TRUE(popupItem->property("visible").toBool());
        EXPECT_EQ(popupItem->property("height").toReal(), 120);
        for (const char* hidden : { "deleteActionBtn", "groupActionBtn", "pairActionBtn" })
            EXPECT_FALSE(within(overlay(), (hidden + QByteArray::number(number)).constData())->isVisible()) << hidden;
        // The click must both choose the view and close the popup, which is checked with the two
        // lines that follow.
        click(within(overlay(), c.button.constData()));
        EXPECT_EQ(fx(2)->channelView(), c.view);
        EXPECT_FALSE(popupItem->property("visible").toBool());

        appState.setAppMode(ApplicationState::GoLiveMode);
        EXPECT_EQ(fx(2)->channelView(), ChannelInfo::NormalView);
        // Back to setup mode, so the next pass can open a view and go live again.
        appState.setAppMode(ApplicationState::SetupMode);
    }
}

TEST_F(FxReturnStripTest, TheEffectPageFollowsTheSlotsTypeAndKeepsTheChosenTab)
{
    setView(1, ChannelInfo::DynamicView);
    QQuickItem* tabs = control(1, "dynamicsTabs");
    // The view opens on tab 2 although no type has been reported for the slot yet.
    EXPECT_EQ(tabs->property("currentIndex").toInt(), 2) << "the effect page first";
    struct Case
    {
        int type;
        const char* settings;
        const char* title;
        QStringList labels;
    };
    // The table is traced through slot 1 alone, so chorus and room appear there too: the page
    // depends on the type and not on the slot. Labels are listed in the order expected on the
    // page.
    const Case cases[] = { { 0, "reverbGlobalSettings", "Global Reverb",
                               { "Reverb Time", "HF Damping", "Bass Gain", "Reverb LowPass", "High Pass Filter" } },
        { 1, "delayGlobalSettings", "Global Delay",
            { "Delay Length", "Length Subdivision", "Feedback Amount", "LPF" } },
        { 2, "chorusGlobalSettings", "Global Chorus", { "Detune", "Density", "LPF" } },
        { 3, "roomGlobalSettings", "Global Room",
            { "Room Time", "HF Damping", "Bass Gain", "Room LowPass", "High Pass Filter" } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        setType(1, c.type);
        // The page is fetched after each type change, because another type brings another settings
        // item and the old pointer would no longer be the one shown.
        QQuickItem* settings = settingsOf(1);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->objectName(), QLatin1String(c.settings));
        EXPECT_TRUE(settings->isVisible());
        EXPECT_EQ(within(settings, "settingsTitle")->property("text").toString(), QLatin1String(c.title));
        EXPECT_EQ(rowLabels(settings), c.labels);
        // The tempo is the channel panel's alone: no page of a return shows one.
        EXPECT_FALSE(QuillonAppTest::shownTexts(settings).contains(QStringLiteral("BPM")));
        EXPECT_EQ(within(settings, "bpmText"), nullptr);
    }

    // A page chosen stays chosen when the view opens again.
    tabs->setProperty("currentIndex", 0);
    // Tab 0 differs from the 2 the view first opened with, so a return to the default would be
    // noticed.
    setView(1, ChannelInfo::NormalView);
    setView(1, ChannelInfo::DynamicView);
    EXPECT_EQ(control(1, "dynamicsTabs")->property("currentIndex").toInt(), 0);
}

TEST_F(FxReturnStripTest, TheRoomsHighPassSliderSendsPar5OncePerPeriodAndItsFinalPosition)
{
    setType(3, 3);
    fx(3)->setRoomHPF(0.2, true);
    setView(3, ChannelInfo::DynamicView);
    QQuickItem* settings = settingsOf(3);
    ASSERT_NE(settings, nullptr);
    // The interval is so long that the timer does not fire by itself during the test. It must be
    // set before the drag starts, and the test then ends the period by hand.
    settings->setProperty("writeInterval", 60000);
    QQuickItem* row = within(settings, "roomHPFRow");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->property("label").toString(), QStringLiteral("High Pass Filter"));
    QQuickItem* slider = within(row, "parameterSlider");
    QObject* pacer = slider->findChild<QObject*>(QStringLiteral("paceTimer"));
    // The text below follows from this value: 250 to the power of 0.2 is about 3.02, times 20
    // gives 60.3, shown as a whole number of hertz.
    EXPECT_DOUBLE_EQ(slider->property("value").toDouble(), 0.2);
    // 20 Hz × 250^0.2
    EXPECT_EQ(within(row, "valueText")->property("text").toString(), QStringLiteral("60Hz"));
    sent();

    const QPoint at = holdAndMove(slider, 4);
    // Four moves were made, and none of them may write before the period is over.
    EXPECT_TRUE(sent().isEmpty()) << "nothing before the period ends";
    // Emits the timer's signal directly, which runs the same handler as a period that has elapsed.
    QMetaObject::invokeMethod(pacer, "triggered");
    const double first = slider->property("value").toDouble();
    EXPECT_GT(first, 0.2);
    // The moves collapse into one line with the latest position, written with ten decimals like
    // the room's other values.
    EXPECT_EQ(sent(), QList<QByteArray> { "SETD^f.3.par5^" + QByteArray::number(first, 'f', 10) });
    // Rounding to ten decimals shifts a value by at most 0.00000000005, well within this
    // tolerance.
    EXPECT_NEAR(fx(3)->roomHPF(), first, 1e-9) << "as the mixer echoes it";

    // A release within the next period still lands the final position.
    QTest::touchEvent(scene->window(), touch).move(0, at + QPoint(20, 0), scene->window());
    settle();
    release(at + QPoint(20, 0));
    // Read after the release, so it is the position that the last line must carry.
    const double last = slider->property("value").toDouble();
    EXPECT_GT(last, first);
    EXPECT_EQ(sent(), QList<QByteArray> { "SETD^f.3.par5^" + QByteArray::number(last, 'f', 10) });
    // The timer has stopped, so the final position is not followed by a repeated write.
    EXPECT_FALSE(pacer->property("running").toBool());

    // The mixer's value moves the released slider.
    fromMixer({ "SETD^f.3.par5^0.5000000000" });
    // With the finger up the slider takes reports again, and the user's drag has not cut it off
    // from the model.
    EXPECT_DOUBLE_EQ(slider->property("value").toDouble(), 0.5);
}

TEST_F(FxReturnStripTest, TheArrowsOnTheEndsOfThePresetListReloadThatPreset)
{
    const QStringList names = preset()->presetNameList();
    // The ends must differ, and a row between them is needed for the last part of the test.
    ASSERT_GT(names.size(), 2);
    setView(0, ChannelInfo::ExpandedView);
    EXPECT_EQ(fxStrip(0)->width(), 277);
    QQuickItem* list = control(0, "fxReturnPresetList");
    struct Case
    {
        const char* arrow;
        QString name;
    };
    // Each arrow is pressed at the end it points to. There is no further row to go to, so the same
    // preset is asked for again and the highlight stays.
    for (const Case& c : { Case { "presetUpArrow", names.first() }, Case { "presetDownArrow", names.last() } }) {
        SCOPED_TRACE(c.arrow);
        preset()->loadPreset(c.name);
        // Loading by name also asks the mixer. Those lines are dropped, so the single request
        // found below comes from the click.
        sent();
        EXPECT_EQ(list->property("currentIndex").toInt(), names.indexOf(c.name));
        click(control(0, c.arrow));
        EXPECT_EQ(
            linesWith(sent(), "READPRESET^fxrev^"), QList<QByteArray> { "READPRESET^fxrev^f:" + c.name.toUtf8() });
        EXPECT_EQ(list->property("currentIndex").toInt(), names.indexOf(c.name));
    }

    // A row clicked loads its preset; the strip shows the name.
    click(control(0, "presetDownArrow"));
    // Loading through the model must move the list's highlight, not only a click in the list
    // itself.
    preset()->loadPreset(names.at(1));
    EXPECT_EQ(list->property("currentIndex").toInt(), 1);
    EXPECT_EQ(member(fxStrip(0), "info")->property("channelPresetText").toString(), names.at(1));
}

TEST_F(FxReturnStripTest, AUserPresetIsTheCurrentRowOfItsOwnName)
{
    // The preset's own index counts within the user names alone.
    preset()->onUserPresetNameList(QStringLiteral("fxrev"), { QStringLiteral("Mine") });
    // The combined list puts the factory names first and the user names after them, so a single
    // user name is its last entry.
    const QStringList names = preset()->presetNameList();
    ASSERT_EQ(names.last(), QStringLiteral("Mine"));
    setView(0, ChannelInfo::ExpandedView);
    preset()->loadPreset(QStringLiteral("Mine"));
    // Two ways of counting meet here: the preset answers 0, as the first of the user names, while
    // with ten factory names its row in the combined list would be 10.
    EXPECT_EQ(preset()->currentPresetIndex(), 0);
    EXPECT_EQ(control(0, "fxReturnPresetList")->property("currentIndex").toInt(), names.size() - 1);

    // The effect page's list marks no factory row for it, and its row among the user's.
    setView(0, ChannelInfo::DynamicView);
    QQuickItem* button = within(settingsOf(0), "fxPresetButton");
    click(button);
    QObject* popup = member(button, "popup");
    EXPECT_EQ(popup->property("presetListModel").toStringList(), preset()->factoryPresetList());
    // The popup opens with the factory names, none of which is the loaded one, so no row is
    // marked. An index taken from the user names would wrongly highlight the first factory row.
    EXPECT_EQ(popup->property("currentIndex").toInt(), -1);
    click(within(overlay(), "userButton"));
    EXPECT_EQ(popup->property("presetListModel").toStringList(), preset()->userPresetList());
    EXPECT_EQ(popup->property("currentIndex").toInt(), preset()->userPresetList().indexOf(QStringLiteral("Mine")));
}

TEST_F(FxReturnStripTest, TheEffectPresetButtonLoadsFromTheFactoryListAndSavesUnderANewName)
{
    setView(0, ChannelInfo::DynamicView);
    QQuickItem* settings = settingsOf(0);
    ASSERT_NE(settings, nullptr);
    QQuickItem* button = within(settings, "fxPresetButton");
    EXPECT_EQ(button->property("text").toString(), preset()->presetName());
    click(button);
    QObject* popup = member(button, "popup");
    ASSERT_TRUE(popup->property("visible").toBool());
    const QStringList factory = preset()->factoryPresetList();
    EXPECT_EQ(popup->property("presetListModel").toStringList(), factory);
    EXPECT_EQ(popup->property("currentIndex").toInt(), factory.indexOf(preset()->presetName()));

    // Moving the highlight only picks a name. The request goes out with the load button, and the
    // record is emptied in between to show this.
    popup->setProperty("currentIndex", 0);
    settle();
    sent();
    click(within(overlay(), "loadButton"));
    EXPECT_EQ(linesWith(sent(), "READPRESET^"), QList<QByteArray> { "READPRESET^fxrev^f:" + factory.first().toUtf8() });
    EXPECT_EQ(button->property("text").toString(), factory.first());

    // Save opens the naming window; its save writes the preset and asks for the list again.
    click(button);
    click(within(overlay(), "saveButton"));
    QObject* window = member(button, "saveWindow");
    ASSERT_TRUE(window->property("visible").toBool());
    EXPECT_EQ(window->property("dialogTitle").toString(), QStringLiteral("Save FX preset"));
    within(overlay(), "presetTextField")->setProperty("text", QStringLiteral("Hall Two"));
    click(within(overlay(), "savePresetButton"));
    const QList<QByteArray> lines = sent();
    // The count is asserted first, because the next line takes the first element and needs one to
    // exist.
    ASSERT_EQ(linesWith(lines, "WRITEPRESET^").size(), 1);
    // Only the start of the line is compared: the name is saved as a user preset, with u:, and the
    // values after it depend on the state of the effect.
    EXPECT_TRUE(linesWith(lines, "WRITEPRESET^").first().startsWith("WRITEPRESET^fxrev^u:Hall Two^"));
    EXPECT_EQ(linesWith(lines, "PRESETLIST^"), QList<QByteArray> { "PRESETLIST^fxrev" });
    EXPECT_FALSE(window->property("visible").toBool());
}

TEST_F(FxReturnStripTest, TheEffectPresetListKeepsAPickedNameAndShowsListsAsTheyArrive)
{
    setView(0, ChannelInfo::DynamicView);
    QQuickItem* button = within(settingsOf(0), "fxPresetButton");
    ASSERT_NE(button, nullptr);
    click(button);
    QObject* popup = member(button, "popup");
    const QStringList factory = preset()->factoryPresetList();
    ASSERT_GE(factory.size(), 2);
    // Picks the name after the current one and wraps at the end: with five names and the last one
    // loaded, (4 + 1) % 5 gives 0. With at least two names it differs from the loaded preset.
    const int picked = (factory.indexOf(preset()->presetName()) + 1) % factory.size();
    popup->setProperty("currentIndex", picked);
    settle();

    // A name picked but not loaded survives a look at the other list.
    click(within(overlay(), "userButton"));
    // The picked name is not in the user list, so nothing is highlighted there. It has to be
    // remembered by the popup to come back with the factory list.
    EXPECT_EQ(popup->property("currentIndex").toInt(), -1);
    click(within(overlay(), "factoryButton"));
    EXPECT_EQ(popup->property("currentIndex").toInt(), picked);

    // The list shown takes the names the mixer sends while it is open.
    click(within(overlay(), "userButton"));
    const QStringList mine { QStringLiteral("Mine"), QStringLiteral("Yours") };
    preset()->onUserPresetNameList(QStringLiteral("fxrev"), mine);
    // The names go straight into the open popup, without it being closed and opened again.
    EXPECT_EQ(popup->property("presetListModel").toStringList(), mine);

    // Nothing is highlighted in the user list: Load has no name to recall.
    const QString before = preset()->presetName();
    sent();
    click(within(overlay(), "loadButton"));
    EXPECT_TRUE(linesWith(sent(), "READPRESET^").isEmpty());
    // The refused load must leave the preset's name as it was, and with it the text of the button.
    EXPECT_EQ(preset()->presetName(), before);
    EXPECT_EQ(button->property("text").toString(), before);
}

TEST_F(FxReturnStripTest, BalanceAndPrePostWriteAndStillFollowTheMixerAfterAUserMove)
{
    QQuickItem* balance = control(0, "pan");
    // A turn sets the control's value from script, as the dial does.
    QQmlExpression turn(qmlContext(balance), balance, QStringLiteral("value = 0.3"));
    // An assignment from script replaces a plain QML binding on the property. The report that
    // follows therefore shows that the control still listens to the mixer after a user's move.
    turn.evaluate();
    EXPECT_EQ(linesWith(sent(), "SETD^f.0.pan^"), QList<QByteArray> { "SETD^f.0.pan^0.3" });
    fromMixer({ "SETD^f.0.pan^0.7" });
    EXPECT_DOUBLE_EQ(balance->property("value").toDouble(), 0.7);

    // Bus 1 is selected, so the line must name aux.1, not the first bus.
    fx(0)->setSelectedAuxIndex(1);
    model->setAuxSendMode(true);
    showReturns();
    QQuickItem* prePost = control(0, "prePostButton");
    click(prePost);
    EXPECT_EQ(linesWith(sent(), "SETD^f.0.aux.1.post^"), QList<QByteArray> { "SETD^f.0.aux.1.post^1" });
    EXPECT_TRUE(prePost->property("checked").toBool());
    // The button was switched by the user's click, and the report must still be able to switch it
    // back.
    fromMixer({ "SETD^f.0.aux.1.post^0" });
    EXPECT_FALSE(prePost->property("checked").toBool());
}

TEST_F(FxReturnStripTest, TheEqualiserPageHasFourPeakingBandsAndAHighPassOnEveryMixer)
{
    model->setWmModelString(QStringLiteral("wm24"));
    setView(2, ChannelInfo::DynamicView);
    // The dynamics view opens on the effect page, so the equaliser tab is chosen first. Otherwise
    // its controls could not be visible.
    control(2, "dynamicsTabs")->setProperty("currentIndex", 0);
    settle();
    QQuickItem* graph = control(2, "peqGraph");
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->isVisible());
    // Five bands are the four peaking ones and the high pass. The buttons 0 to 4 belong to them,
    // and button 5 exists but stays hidden.
    EXPECT_EQ(graph->property("bandCount").toInt(), 5);
    for (const char* absent : { "deEsserButton", "bandButton5" })
        EXPECT_FALSE(control(2, absent)->isVisible()) << absent;
    for (const char* shown : { "bandButton4", "bandButton0", "resetButton" })
        EXPECT_TRUE(control(2, shown)->isVisible()) << shown;

    // The return's equaliser takes the page's edits.
    sent();
    // Calls the graph's signal directly instead of dragging a point. Bands count from zero here
    // and from one on the wire, so band 1 is written as b2.
    QMetaObject::invokeMethod(graph, "newGain", Q_ARG(int, 1), Q_ARG(double, 0.75));
    EXPECT_EQ(linesWith(sent(), "SETD^f.2.eq.b2.gain^"), QList<QByteArray> { "SETD^f.2.eq.b2.gain^0.75" });
}

TEST_F(FxReturnStripTest, PresetNamesFromTheMixerShowAsTheyAre)
{
    const QStringList names = markupNames();
    // The joined names form one line: two names A and B would give PRESETLIST^fxrev^u:A^u:B.
    fromMixer({ "PRESETLIST^fxrev^u:" + names.join(QStringLiteral("^u:")).toUtf8() });
    // The comparison covers the order too: the names must arrive complete and in the sequence
    // sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return preset()->userPresetList() == names; }));
    setView(0, ChannelInfo::ExpandedView);
    QQuickItem* list = control(0, "fxReturnPresetList");
    const QStringList shown = preset()->presetNameList();
    for (const QString& name : names) {
        // The row is looked up in the combined list, where the factory names come first, so it is
        // not the position within the user names.
        const int row = shown.indexOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        // A row far from the visible part may not exist yet, so each one is brought into view
        // before its text is checked.
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 2 /* ListView.Center */));
        settle();
        expectShownLiterally(within(list, ("presetRow" + QByteArray::number(row)).constData()), name);
    }
}
