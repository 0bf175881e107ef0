/*
 * Drives the FX page with real clicks and property writes, and checks it against a root model
 * whose lines to and from the simulated mixer can be fed and read. Data goes both ways:
 * fromMixer() hands the model protocol lines and the panel's properties are read back, while
 * clicks and slider moves are judged by the lines that sent() returns. Since sent() gives only
 * what was written since its last call, a bare call discards earlier traffic so that the next
 * check sees its own step alone. Tests that need effect models report the slots' types first, then
 * open the panel and select a slot.
 */
#include "StripSceneFixture.h"

#include "mixer/ChModel.h"
#include "mixer/DelayFxModel.h"
#include "mixer/FxModel.h"
#include "mixer/MixerChModel.h"
#include "presets/PresetFx.h"

#include <QtCore/QDateTime>

using namespace Vorp;
using namespace MixerChannelsTest;

namespace {

// Indexed by slot: the strip keeps this object name even when its slot is given another effect
// type. The order must match the slot numbers used in the SETD^f.N lines.
const char* const slotStrips[] = { "reverbRect", "delayRect", "chorusRect", "roomRect" };
// Indexed by effect type, not by slot. With type 1 reported in slot 2, the strip is still
// slotStrips[2] but the visible controls are groups[1].
const char* const groups[]
    = { "reverbGlobalControlsRect", "delayGlobalControlsRect", "chorusGlobalControlsRect", "roomGlobalControlsRect" };

// The FX page of the first input's dynamics view, on a root model talking to
// the simulated mixer.
class MixerFxPanelTest : public StripSceneFixture
{
protected:
    // Placing the instrument produces traffic of its own, so it is discarded before loading. The
    // assertion is fatal, so when load() fails the test body is not run.
    void SetUp() override
    {
        StripSceneFixture::SetUp();
        place(0, InstrumentBase::Female, InstrumentBase::Vocal);
        sent();
        ASSERT_TRUE(load());
    }

    // The mixer reports a slot's effect type; returns once the type's default
    // preset has come back from the mixer and been applied.
    FxModel* reportType(int slot, int type)
    {
        // Slot and type are separate numbers: reportType(2, 1) sends SETD^f.2.fxtype^1 and puts a
        // delay in the third slot.
        fromMixer({ "SETD^f." + QByteArray::number(slot) + ".fxtype^" + QByteArray::number(type) });
        FxModel* m = model->fxModelAt(slot);
        EXPECT_NE(m, nullptr);
        // EXPECT_NE only records the failure and carries on, so this return keeps the wait below
        // from dereferencing a null model.
        if (m == nullptr)
            return nullptr;
        // The wait runs the event loop, which lets the simulated mixer's reply arrive. Going on
        // sooner would let the preset overwrite values that a test has set in the meantime.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m->presetFx()->loadPending(); }));
        // Drops the traffic of the type change and its preset load, so callers start with nothing
        // pending.
        sent();
        return m;
    }

    // Reverb, delay, chorus and room in slots 0 to 3.
    void reportEachSlotsOwnType()
    {
        // Slot number and type number coincide here, which is why tests using this helper can pass
        // one number for both the strip and its controls.
        for (int slot = 0; slot < 4; ++slot)
            reportType(slot, slot);
    }

    // Call it after the wanted types are reported, or before to watch the page react; both orders
    // are used below. A panel that is missing or hidden is recorded as a failure but still
    // returned, so a null can reach the caller.
    QQuickItem* openPanel()
    {
        model->channelModelAt(0)->setChannelView(ChannelInfo::DynamicView);
        settle();
        // Tab indexes start at zero, so 2 is the third tab. The view change above has to settle
        // first, because the tabs are looked up inside the strip that it changes.
        within(strip(0), "dynamicsTabs")->setProperty("currentIndex", 2);
        settle();
        QQuickItem* panel = within(strip(0), "mixerFxPanel");
        EXPECT_NE(panel, nullptr);
        EXPECT_TRUE(panel && panel->isVisible());
        return panel;
    }

    QQuickItem* slotStrip(QQuickItem* panel, int slot) const { return within(panel, slotStrips[slot]); }
    // The same control names occur in each of the four strips, so the search starts at the slot's
    // own strip. Searching from the panel could find another slot's button.
    QQuickItem* slotControl(QQuickItem* panel, int slot, const char* name) const
    {
        return within(slotStrip(panel, slot), name);
    }
    // Goes through the button rather than writing selectedFxIndex, so the click handling is tested
    // as well. It settles afterwards, so the bindings that depend on the selection can be read at
    // once.
    void selectByClick(QQuickItem* panel, int slot)
    {
        click(slotControl(panel, slot, "slotButton"));
        settle();
    }
    QString valueText(QQuickItem* panel, const char* row) const
    {
        return within(within(panel, row), "valueText")->property("text").toString();
    }
    // Reads a property that holds an object; the result is null when the property is unset or
    // holds something else. The item itself must not be null, as it is dereferenced without a
    // check.
    static QObject* objectOf(const QObject* item, const char* property)
    {
        return item->property(property).value<QObject*>();
    }
    QObject* presetPopup(QQuickItem* panel) const { return objectOf(panel, "presetPopup"); }
    // The popup is handled as a plain QObject, so the search has to start at its contentItem to
    // find the controls inside it.
    QQuickItem* inPopup(QObject* popup, const char* name) const
    {
        return within(popup->property("contentItem").value<QQuickItem*>(), name);
    }
};

} // namespace

TEST_F(MixerFxPanelTest, ASlotShowsTheSettingsOfItsTypeBoundToItsModel)
{
    QQuickItem* panel = openPanel();
    struct Case
    {
        int slot;
        int type;
        int group;
        const char* name;
    };
    // Slots 1 to 3 are each given a foreign type first and then their own, so the later report has
    // to replace an existing model. In { 2, 1, 1, "Delay" } the third strip must show the delay
    // controls and read "Delay".
    const Case cases[] = { { 0, 0, 0, "Reverb" }, { 1, 0, 0, "Reverb" }, { 1, 1, 1, "Delay" }, { 2, 1, 1, "Delay" },
        { 2, 2, 2, "Chorus" }, { 3, 1, 1, "Delay" }, { 3, 3, 3, "Room" } };
    for (const Case& c : cases) {
        FxModel* slotModel = reportType(c.slot, c.type);
        // A report selects the slot it replaces; select another one first.
        selectByClick(panel, (c.slot + 1) % 4);
        // The modulo wraps slot 3 round to slot 0, so the slot clicked just before always differs
        // from this one. Without that detour the click would prove nothing, as the report has
        // already selected the slot.
        selectByClick(panel, c.slot);
        const QString at = QStringLiteral("slot %1 type %2").arg(c.slot).arg(c.type);
        EXPECT_EQ(panel->property("selectedFxIndex").toInt(), c.slot) << qPrintable(at);
        EXPECT_EQ(panel->property("selectedFxType").toInt(), c.group) << qPrintable(at);
        // Exactly one group may be visible. Checking all four also catches a previous type's
        // controls being left on screen.
        for (int g = 0; g < 4; ++g)
            EXPECT_EQ(within(panel, groups[g])->isVisible(), g == c.group) << qPrintable(at) << " group " << g;
        // The visible group must be bound to the model that the latest report created, not to the
        // one it replaced in the same slot.
        EXPECT_EQ(objectOf(within(panel, groups[c.group]), "fxModel"), slotModel) << qPrintable(at);
        for (int s = 0; s < 4; ++s) {
            EXPECT_EQ(slotControl(panel, s, "slotButton")->property("checked").toBool(), s == c.slot)
                << qPrintable(at) << " strip " << s;
            // The selected strip is fully opaque and the other three are dimmed to 0.3.
            EXPECT_DOUBLE_EQ(slotStrip(panel, s)->opacity(), s == c.slot ? 1 : 0.3) << qPrintable(at);
        }
        EXPECT_EQ(slotControl(panel, c.slot, "slotButton")->property("text").toString(), QLatin1String(c.name));
    }
}

TEST_F(MixerFxPanelTest, SlotsTheMixerHasNotReportedShowTheirSendsAndEditNothing)
{
    // No type is reported before opening, so the slots have no model and the page falls back on
    // slot 0 and on the send names.
    QQuickItem* panel = openPanel();
    EXPECT_EQ(panel->property("selectedFxIndex").toInt(), 0);
    EXPECT_EQ(panel->property("selectedFxType").toInt(), 0);
    EXPECT_TRUE(slotControl(panel, 0, "slotButton")->property("checked").toBool());
    const int expectedTypes[] = { 0, 1, 2, 3 };
    const char* const sendNames[] = { "Reverb", "Delay", "Chorus", "Room" };
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_TRUE(slotStrip(panel, slot)->isVisible()) << slot;
        EXPECT_EQ(slotControl(panel, slot, "slotButton")->property("text").toString(), QLatin1String(sendNames[slot]))
            << slot;
        selectByClick(panel, slot);
        EXPECT_EQ(panel->property("selectedFxType").toInt(), expectedTypes[slot]) << slot;
        // The type follows the slot number even without a model, but the group's fxModel must stay
        // null so that its rows have nothing to edit.
        EXPECT_EQ(objectOf(within(panel, groups[expectedTypes[slot]]), "fxModel"), nullptr) << slot;
    }
    // Without a model the rows name no parameter: the room's first.
    QQuickItem* slider = within(within(panel, groups[3]), "parameterSlider");
    ASSERT_NE(slider, nullptr);
    // Press, move and release imitate a complete drag. The loop left slot 3 selected, so this
    // slider is in the visible room group, and the release must not write an f. line either.
    slider->setProperty("pressed", true);
    slider->setProperty("value", 0.5);
    slider->setProperty("pressed", false);
    EXPECT_TRUE(linesWith(sent(), "SETD^f.").isEmpty());
}

TEST_F(MixerFxPanelTest, AReplacedSlotModelIsSelectedWithNoPresetChosen)
{
    reportEachSlotsOwnType();
    QQuickItem* panel = openPanel();
    // The name properties count from 1, so fxPresetName3 belongs to slot 2. Setting it before the
    // type change gives the slot an old name that the popup must not offer as the new effect's
    // preset.
    model->setFxPresetName3(QStringLiteral("Ambience"));
    FxModel* delay = reportType(2, 1);
    EXPECT_EQ(panel->property("selectedFxIndex").toInt(), 2);
    EXPECT_EQ(panel->property("selectedFxType").toInt(), 1);
    EXPECT_EQ(objectOf(within(panel, groups[1]), "fxModel"), delay);
    EXPECT_EQ(slotControl(panel, 2, "slotButton")->property("text").toString(), QStringLiteral("Delay"));
    EXPECT_EQ(presetPopup(panel)->property("selectedPresetName").toString(), QStringLiteral("No Preset"));
    // The button must have moved to the new model's preset object, otherwise loading and saving
    // would act on the replaced effect.
    EXPECT_EQ(objectOf(within(panel, "fxPresetButton"), "preset"), delay->presetFx());

    // With no entry selected, Load has no name to recall.
    sent();
    click(within(panel, "fxPresetButton"));
    ASSERT_TRUE(presetPopup(panel)->property("visible").toBool());
    EXPECT_EQ(presetPopup(panel)->property("currentIndex").toInt(), -1);
    click(inPopup(presetPopup(panel), "loadButton"));
    EXPECT_TRUE(linesWith(sent(), "READPRESET^").isEmpty());
    // The panel clears its own selection only: the name stored on the mixer model survives both
    // the type change and the click on Load.
    EXPECT_EQ(model->fxPresetName3(), QStringLiteral("Ambience"));
}

TEST_F(MixerFxPanelTest, TapsSetTheDelayTempoFromTheirMeanInterval)
{
    reportEachSlotsOwnType();
    QQuickItem* panel = openPanel();
    selectByClick(panel, 1);
    auto* delay = qobject_cast<DelayFxModel*>(model->fxModelAt(1));
    ASSERT_NE(delay, nullptr);
    struct Tap
    {
        int at;
        int written; // 0: nothing written
    };
    struct Case
    {
        const char* name;
        QList<Tap> taps;
    };
    // A tempo needs three taps: 0, 500 and 1000 are 500 ms apart, and 60000 / 500 gives 120. The
    // tap at 6000 comes 5000 ms after the last and starts afresh, so 6000, 6500 and 7100 average
    // 550 ms and give 109. Taps 7000 ms apart restart each time and never reach three.
    const Case cases[] = {
        { "a pause past the maximum gap restarts",
            { { 0, 0 }, { 500, 0 }, { 1000, 120 }, { 6000, 0 }, { 6500, 0 }, { 7100, 109 } } },
        { "taps seven seconds apart", { { 0, 0 }, { 7000, 0 }, { 14000, 0 }, { 21000, 0 } } },
        // The sixth tap drops the first: (2400 - 500) / 4 ms apart.
        { "the mean of the last five taps",
            { { 0, 0 }, { 500, 0 }, { 1000, 120 }, { 1500, 0 }, { 2000, 0 }, { 2400, 126 } } },
    };
    for (const Case& c : cases) {
        // Both the remembered taps and the tempo are cleared, so no case inherits from the one
        // before. With the tempo at 0, the first 120 is a change and gets written; the later taps
        // that again give 120 write nothing.
        panel->setProperty("bpmTapArray", QVariantList());
        delay->setDelayBPM(0, true);
        for (const Tap& tap : c.taps) {
            call(panel, "tap", tap.at);
            const QList<QByteArray> expected = tap.written == 0
                ? QList<QByteArray>()
                : QList<QByteArray> { "SETD^f.1.bpm^" + QByteArray::number(tap.written) };
            EXPECT_EQ(linesWith(sent(), "SETD^f.1.bpm^"), expected) << c.name << " at " << tap.at;
        }
    }
    // Depends on the order of the cases: the last one ends on a mean of 475 ms, and 60000 / 475 is
    // 126.3, shown as 126.
    EXPECT_EQ(within(panel, "bpmText")->property("text").toString(), QStringLiteral("126"));

    // The button counts a tap at the time it is released.
    panel->setProperty("bpmTapArray", QVariantList());
    // The clock is read before and after the click, so the stored tap must lie between the two
    // readings whatever the speed of the machine.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    click(within(panel, "tapButton"));
    const QVariantList taps = panel->property("bpmTapArray").toList();
    ASSERT_EQ(taps.size(), 1);
    EXPECT_GE(taps.at(0).toLongLong(), before);
    EXPECT_LE(taps.at(0).toLongLong(), QDateTime::currentMSecsSinceEpoch());
}

TEST_F(MixerFxPanelTest, HeldSlidersWriteOncePerPeriodAndTheFinalPositionOnRelease)
{
    reportEachSlotsOwnType();
    QQuickItem* panel = openPanel();
    ChModel* channel = model->channelModelAt(0);
    struct Case
    {
        int slot;
        const char* row; // null: the slot's send slider
        QByteArray path;
        std::function<double()> stored;
    };
    // Covers the two kinds of slider: a send, stored on the channel under i.0.fx, and an effect
    // parameter, stored on the slot's model under f.0. Both must keep the same pace of writing.
    const Case cases[] = {
        { 2, nullptr, "SETD^i.0.fx.2.value^", [&] { return channel->fxChorus(); } },
        { 0, "reverbTimeRow", "SETD^f.0.par1^",
            [&] { return model->fxModelAt(0)->property("reverbTime").toDouble(); } },
    };
    for (const Case& c : cases) {
        if (c.row)
            selectByClick(panel, c.slot);
        else
            selectByClick(panel, (c.slot + 1) % 4);
        QQuickItem* slider
            = c.row ? within(within(panel, c.row), "parameterSlider") : slotControl(panel, c.slot, "sendSlider");
        // A period of a minute keeps the timer from firing by itself during the test; the tick is
        // raised by hand below, which makes the number of writes exact.
        slider->setProperty("paceInterval", 60000);
        auto* timer = slider->findChild<QObject*>(QStringLiteral("paceTimer"));
        ASSERT_NE(timer, nullptr);
        slider->setProperty("pressed", true);
        EXPECT_EQ(panel->property("selectedFxIndex").toInt(), c.slot) << c.path.constData();
        // Three moves within one period must leave nothing but a running timer. When the tick
        // comes, one line carries the latest position, 0.45, and 0.25 and 0.35 are never sent.
        for (double position : { 0.25, 0.35, 0.45 })
            slider->setProperty("value", position);
        EXPECT_TRUE(timer->property("running").toBool());
        EXPECT_TRUE(linesWith(sent(), c.path).isEmpty()) << c.path.constData();

        QMetaObject::invokeMethod(timer, "triggered");
        QList<QByteArray> lines = linesWith(sent(), c.path);
        ASSERT_EQ(lines.size(), 1) << c.path.constData();
        EXPECT_DOUBLE_EQ(lines.at(0).mid(c.path.size()).toDouble(), 0.45);

        for (double position : { 0.6, 0.7 })
            slider->setProperty("value", position);
        // Releasing writes at once without waiting for a tick. Of 0.6 and 0.7 only 0.7 goes out,
        // so the mixer ends where the slider was let go.
        slider->setProperty("pressed", false);
        lines = linesWith(sent(), c.path);
        ASSERT_EQ(lines.size(), 1) << c.path.constData();
        EXPECT_DOUBLE_EQ(lines.at(0).mid(c.path.size()).toDouble(), 0.7);
        // The model and the slider must agree with the line sent; a slider that sprang back to an
        // older stored value would fail here.
        EXPECT_NEAR(c.stored(), 0.7, 1e-9);
        EXPECT_NEAR(slider->property("value").toDouble(), 0.7, 1e-9);
    }
}

TEST_F(MixerFxPanelTest, MuteButtonsFollowAndWriteTheSendMuteAndSelectTheirSlot)
{
    reportEachSlotsOwnType();
    QQuickItem* panel = openPanel();
    ChModel* channel = model->channelModelAt(0);
    // Both sends start unmuted, so the click and the reported line below are each a real change
    // from 0 to 1.
    channel->setFxRoomMute(false, true);
    channel->setFxDelayMute(false, true);

    click(slotControl(panel, 3, "muteButton"));
    EXPECT_EQ(linesWith(sent(), ".fx.3.mute^"), QList<QByteArray> { "SETD^i.0.fx.3.mute^1" });
    EXPECT_TRUE(channel->fxRoomMute());
    EXPECT_EQ(panel->property("selectedFxIndex").toInt(), 3);
    EXPECT_TRUE(slotControl(panel, 3, "muteButton")->property("checked").toBool());

    fromMixer({ "SETD^i.0.fx.1.mute^1" });
    EXPECT_TRUE(slotControl(panel, 1, "muteButton")->property("checked").toBool());
    // A mute reported by the mixer moves the selection just as a click does, here from slot 3 to
    // slot 1.
    EXPECT_EQ(panel->property("selectedFxIndex").toInt(), 1);
    EXPECT_TRUE(linesWith(sent(), ".fx.1.mute^").isEmpty()) << "a reported mute is not sent back";
}

TEST_F(MixerFxPanelTest, ValuesShowInTheirUnits)
{
    reportEachSlotsOwnType();
    QQuickItem* panel = openPanel();
    struct Case
    {
        int slot;
        QByteArray line;
        const char* row;
        const char* text;
    };
    // Parameters travel as 0 to 1 and are shown in units, mostly checked at the ends of the range.
    // The length row reads "*DIV*" at 0 but "1000 ms" at 1, and the detune row starts below zero,
    // at -100 c.
    const Case cases[] = {
        { 1, "SETD^f.1.par1^0", "delayLengthRow", "*DIV*" },
        { 1, "SETD^f.1.par1^1", "delayLengthRow", "1000 ms" },
        { 1, "SETD^f.1.par2^0.125", "delayDivRow", "1/4" },
        { 1, "SETD^f.1.par3^0.5", "delayFbackRow", "50%" },
        { 1, "SETD^f.1.par4^1", "delayLPFRow", "22.0kHz" },
        { 0, "SETD^f.0.par1^0", "reverbTimeRow", "300 ms" },
        { 0, "SETD^f.0.par2^0.4", "reverbHFRow", "40%" },
        { 0, "SETD^f.0.par5^1", "reverbHPFRow", "5.00kHz" },
        { 2, "SETD^f.2.par1^0", "chorusDetuneRow", "-100 c" },
        { 2, "SETD^f.2.par3^0", "chorusLPFRow", "400Hz" },
        { 3, "SETD^f.3.par1^1", "roomTimeRow", "1000 ms" },
        { 3, "SETD^f.3.par4^1", "roomLPFRow", "22.0kHz" },
    };
    for (const Case& c : cases) {
        fromMixer({ c.line });
        selectByClick(panel, c.slot);
        EXPECT_EQ(valueText(panel, c.row), QLatin1String(c.text)) << c.line.constData();
    }
}

TEST_F(MixerFxPanelTest, ValuesTheMixerHasNotReportedShowADashNotAZero)
{
    // While the mixer's state is taken (the link's choice on a reconnect), a
    // reported type keeps the mixer's parameters: they come in its own lines, later.
    emit model->mixerLink()->receiveFromMixer(true);
    // The line is fed directly instead of through reportType(), which is meant for a type whose
    // default preset gets loaded and would fill in the values that must stay unknown here.
    fromMixer({ "SETD^f.1.fxtype^1" });
    QQuickItem* panel = openPanel();
    selectByClick(panel, 1);
    ASSERT_EQ(objectOf(within(panel, groups[1]), "fxModel"), model->fxModelAt(1));
    const QString dash = QStringLiteral("\u2013");
    for (const char* row : { "delayLengthRow", "delayDivRow", "delayFbackRow", "delayLPFRow" })
        EXPECT_EQ(valueText(panel, row), dash) << row;
    EXPECT_EQ(within(panel, "bpmText")->property("text").toString(), dash);

    // Three of the five values arrive. A length reported as 0 must now read "*DIV*", which shows
    // that a reported zero is told apart from a value never received, while the feedback row keeps
    // its dash.
    fromMixer({ "SETD^f.1.par1^0", "SETD^f.1.par2^0.125", "SETD^f.1.bpm^120" });
    EXPECT_EQ(valueText(panel, "delayLengthRow"), QStringLiteral("*DIV*"));
    EXPECT_EQ(valueText(panel, "delayDivRow"), QStringLiteral("1/4"));
    EXPECT_EQ(valueText(panel, "delayFbackRow"), dash);
    EXPECT_EQ(within(panel, "bpmText")->property("text").toString(), QStringLiteral("120"));
}

TEST_F(MixerFxPanelTest, APresetLoadedIntoASlotIsNamedOnTheMixerModel)
{
    reportEachSlotsOwnType();
    QQuickItem* panel = openPanel();
    selectByClick(panel, 3);
    PresetFx* preset = model->fxModelAt(3)->presetFx();
    // The preset names come from the mixer after the type is known, so the test waits for the one
    // it needs; without it indexOf() below would give -1 and nothing would be selected.
    ASSERT_TRUE(QTest::qWaitFor([&] { return preset->factoryPresetList().contains(QStringLiteral("Bathroom")); }));
    sent();

    click(within(panel, "fxPresetButton"));
    QObject* popup = presetPopup(panel);
    ASSERT_TRUE(popup->property("visible").toBool());
    EXPECT_EQ(popup->property("presetListModel").toStringList(), preset->factoryPresetList());
    EXPECT_TRUE(inPopup(popup, "factoryButton")->property("checked").toBool());
    // Selecting by position works because the popup lists the factory names in the same order as
    // the preset object, as compared above.
    popup->setProperty("currentIndex", preset->factoryPresetList().indexOf(QStringLiteral("Bathroom")));
    settle();
    click(inPopup(popup, "loadButton"));
    EXPECT_EQ(model->fxPresetName4(), QStringLiteral("Bathroom"));
    // Slot 3 maps to the fourth name, and the other three must not pick up the loaded preset.
    for (const QString& other : { model->fxPresetName1(), model->fxPresetName2(), model->fxPresetName3() })
        EXPECT_NE(other, QStringLiteral("Bathroom"));
    // A factory preset is recalled with the prefix f: before its name, under the room effect's own
    // preset group.
    EXPECT_EQ(linesWith(sent(), "READPRESET^"), QList<QByteArray> { "READPRESET^fxroom^f:Bathroom" });
    EXPECT_EQ(preset->presetName(), QStringLiteral("Bathroom"));
    EXPECT_FALSE(popup->property("visible").toBool());

    // A name the mixer model reports for the selected slot becomes the selection.
    model->setFxPresetName4(QStringLiteral("Metal Plate"));
    EXPECT_EQ(popup->property("selectedPresetName").toString(), QStringLiteral("Metal Plate"));
}

TEST_F(MixerFxPanelTest, SavingAPresetWritesItAndRefreshesTheNames)
{
    reportEachSlotsOwnType();
    QQuickItem* panel = openPanel();
    selectByClick(panel, 2);
    sent();
    click(within(panel, "fxPresetButton"));
    QObject* popup = presetPopup(panel);
    click(inPopup(popup, "saveButton"));
    QObject* window = objectOf(panel, "presetSaveWindow");
    ASSERT_TRUE(window->property("visible").toBool());
    EXPECT_EQ(window->property("dialogTitle").toString(), QStringLiteral("Save FX preset"));
    // The name is put straight into the text field, then allowed to settle before the save button
    // is clicked.
    objectOf(window, "presetTextField")->setProperty("text", QStringLiteral("My Chorus"));
    settle();
    click(within(window->property("contentItem").value<QQuickItem*>(), "savePresetButton"));
    const QList<QByteArray> lines = sent();
    ASSERT_EQ(linesWith(lines, "WRITEPRESET^").size(), 1);
    // Only the start of the line is compared, as the preset's contents follow the name. The prefix
    // u: marks a user preset, in contrast to the f: of a factory one.
    EXPECT_TRUE(linesWith(lines, "WRITEPRESET^").at(0).startsWith("WRITEPRESET^fxcho^u:My Chorus^"));
    // One request for the list follows the write, so the new name can turn up in the popup.
    EXPECT_EQ(linesWith(lines, "PRESETLIST^"), QList<QByteArray> { "PRESETLIST^fxcho" });
    EXPECT_FALSE(window->property("visible").toBool());
}
