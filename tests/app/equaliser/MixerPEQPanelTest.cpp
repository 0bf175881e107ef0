/*
 * Drives the mixer equaliser page through its QML items and checks what reaches the channel and
 * the curve plotter. Each test loads the page with loadPage, then acts by mouse, by touch, by
 * direct calls on the fake channel or by firing a timer by hand. A band value sent by the page is
 * recorded by the channel and echoed back as a device report, and that echo is what moves the
 * curve. takeCalls empties the record, so a check sees what was sent since the previous one.
 * Loading has to be asserted before items are looked up, because the lookups are mostly
 * dereferenced unchecked.
 */
#include "MixerPanelFixture.h"

#include "equaliser/PEQCurvePlotter.h"
#include "equaliser/PEQGraphItem.h"

#include <QtCore/QCoreApplication>

#include <cmath>

namespace {

using QuillonAppTest::dragIn;
using QuillonAppTest::send;

// Highest normalised frequency the page sends for the high-pass band. On the plotter's scale it is
// about 1 kHz: 20 * 1100^0.5588 = 1001 Hz.
constexpr double passCorner = 0.5588;

// Bands are numbered from 0, with the high-pass at 4 and, on mixer type 3, a low-pass at 5. A
// selectedBand of -1 stands for the de-esser.
class MixerPEQPanelTest : public QuillonAppTest::MixerPanelFixture
{
protected:
    // The extra text lands inside the page element, so it can override properties the way a host
    // page would. Repeat timers and the plotter's delay are set to 3600000 ms, an hour, so that
    // the clock sends nothing in the middle of a test.
    QObject* loadPage(int mixerType, const QByteArray& extra = {})
    {
        // The type has to be in the model before the page is built, so that the page's bindings
        // find it on their first evaluation.
        mixerModel.insert(QStringLiteral("wmModel"), mixerType);
        // The repeat timers only run when a test triggers them.
        QObject* root = load("MixerPEQPanel { objectName: \"page\"; mixerChModel: channel; expanded: true\n"
                             "dsSliderInterval: 3600000; peq.touchPointInterval: 3600000\n"
            + extra + "}");
        // Without a root there is no curve item to dereference; the null returned below then fails
        // the caller's ASSERT_NE instead of crashing here.
        if (root)
            curveItem()->plotter()->setCoalescingInterval(3600000);
        return root;
    }
    QQuickItem* page() const { return item("page"); }
    QQuickItem* graph() const { return item("peqGraph"); }
    Vorp::PEQGraphItem* curveItem() const { return qobject_cast<Vorp::PEQGraphItem*>(item("peqGraphItem")); }
    int selectedBand() const { return graph()->property("selectedBand").toInt(); }
    // False both for a hidden item and for one that does not exist, and isVisible also counts
    // hidden parents. A test that must tell the two apart compares item() with nullptr.
    bool shown(const char* name) const
    {
        QQuickItem* found = item(name);
        return found != nullptr && found->isVisible();
    }
    double value(const char* slider) const { return item(slider)->property("value").toDouble(); }
    QString text(const char* slider) const { return item(slider)->property("text").toString(); }
    // Sends real mouse events to the item's centre, so the click also depends on the item being
    // laid out and not covered.
    void clickOn(const char* name) { QuillonAppTest::click(window(), QuillonAppTest::centreOf(item(name))); }
};

TEST_F(MixerPEQPanelTest, TheBandSetFollowsTheMixerType)
{
    // Type 3 has six bands, the sixth being the low-pass; types 2 and 1 stop at the high-pass.
    const struct
    {
        int mixerType;
        int bands;
        bool lowPass;
    } cases[] = { { 3, 6, true }, { 2, 5, false }, { 1, 5, false } };
    for (const auto& c : cases) {
        ASSERT_NE(loadPage(c.mixerType), nullptr);
        EXPECT_EQ(graph()->property("bandCount").toInt(), c.bands) << c.mixerType;
        // One curve per band plus the resultant at the end: 6 bands give 7 curves.
        EXPECT_EQ(curveItem()->plotter()->curves().size(), c.bands + 1) << c.mixerType;
        EXPECT_EQ(shown("bandButton5"), c.lowPass) << c.mixerType;
        EXPECT_EQ(item("bandPoint5") != nullptr, c.lowPass) << c.mixerType;
        EXPECT_EQ(curveItem()->plotter()->band(4).type, int(Vorp::PEQGraphItem::HighPass2));
        if (c.lowPass) {
            EXPECT_EQ(curveItem()->plotter()->band(5).type, int(Vorp::PEQGraphItem::LowPass2));
        }
        EXPECT_TRUE(shown("deEsserButton"));
        EXPECT_EQ(item("bandPoint4")->property("touchPointLabelText").toString(), QStringLiteral("HPF"));
        // The old page goes before loadPage changes the type, so each pass tests a page built for
        // its type and not one that adapted to it.
        delete scene.root();
    }
}

TEST_F(MixerPEQPanelTest, SavePresetOpensTheWindowThatSavesTheEqPreset)
{
    ASSERT_NE(loadPage(1), nullptr);
    checkSavingAPreset("saveEqPresetButton", "eqPreset");
}

TEST_F(MixerPEQPanelTest, AMixerOfAnotherTypeStartsTheCurvesOver)
{
    ASSERT_NE(loadPage(1), nullptr);
    // Changed while the page is open, from five bands to six, so the curves must grow from 6 to 7.
    mixerModel.insert(QStringLiteral("wmModel"), 3);
    // Lets work that was posted to the event loop finish before the curves are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(curveItem()->plotter()->curves().size(), 7);
    EXPECT_EQ(curveItem()->plotter()->band(5).type, int(Vorp::PEQGraphItem::LowPass2));
    EXPECT_EQ(selectedBand(), 0);
}

TEST_F(MixerPEQPanelTest, TheFxReturnHostHidesDeEsserAndLowPass)
{
    // Type 3 alone would give six bands. The host's overrides must win over it, leaving five bands
    // and the resultant, which makes 6 curves.
    ASSERT_NE(loadPage(3,
                  "peq.bandCount: 5; peq.bandFilters: [0, 0, 0, 0, 4]\n"
                  "peq.selectBandColors: [\"#32B4E3\", \"#32B4E3\", \"#32B4E3\", \"#32B4E3\", \"#32B4E3\"]\n"
                  "deEsser.visible: false; lpf.visible: false\n"),
        nullptr);
    EXPECT_EQ(curveItem()->plotter()->curves().size(), 6);
    EXPECT_FALSE(shown("deEsserButton"));
    EXPECT_FALSE(shown("bandButton5"));
    // The sixth point must not be created at all, which shown() could not tell from a hidden one.
    EXPECT_EQ(item("bandPoint5"), nullptr);
    EXPECT_TRUE(shown("resetButton"));
}

TEST_F(MixerPEQPanelTest, StartUpDrawsTheModelsBandsAndSelectsTheFirst)
{
    // Set before loading, so that the page has to pick up the bypass from the model's state and
    // not from a change signal.
    channel->setProperty("eqBypass", true);
    ASSERT_NE(loadPage(1), nullptr);
    EXPECT_EQ(selectedBand(), 0);
    // These three are band 0 of the fake channel: 0.20, 0.70 and 0.30. The gain text below follows
    // as 0.7 * 40 - 20 = 8 dB.
    EXPECT_NEAR(value("freqSlider"), 0.2, 1e-9);
    EXPECT_NEAR(value("gainSlider"), 0.7, 1e-9);
    EXPECT_NEAR(value("qSlider"), 0.3, 1e-9);
    // The texts are those of the selected band, not of the last one loaded.
    EXPECT_EQ(text("gainSlider"), QStringLiteral("8.0 dB"));
    EXPECT_EQ(text("freqSlider"), QStringLiteral("81 Hz"));
    // Band 3 holds 0.80 in the fake channel, which is about 5.4 kHz.
    EXPECT_NEAR(curveItem()->plotter()->band(3).freq, 20 * std::pow(1100, 0.8), 1e-6);
    EXPECT_NEAR(curveItem()->plotter()->band(1).gain, 0.3 * 40 - 20, 1e-9);
    // The channel reports 0.5 for the high-pass, which would be 0 dB on a peaking band. A pass
    // band ignores that and holds 0.04.
    EXPECT_DOUBLE_EQ(curveItem()->plotter()->band(4).gain, 0.04);
    // De-esser off: its point is hidden; bypassed: the graph is dimmed.
    EXPECT_FALSE(item("dsPoint")->isVisible());
    EXPECT_DOUBLE_EQ(graph()->opacity(), 0.5);
    // Loading copies values from the model into the sliders, and that must not send them back to
    // the mixer.
    EXPECT_TRUE(takeCalls().isEmpty());
}

TEST_F(MixerPEQPanelTest, ValueTexts)
{
    ASSERT_NE(loadPage(1), nullptr);
    // The frequency texts run up to 22.05 kHz while the plotter's scale ends at 22 kHz, so 0.5
    // reads 20 * sqrt(1102.5) = 664 Hz here against 663.3 Hz in the plotter. A ratio is 1 / v, so
    // 0.6 gives 1.67, but 0.01 already shows as infinite. A gain of 0.4999999 is a hair below 0 dB
    // and must not print as minus zero.
    const struct
    {
        const char* function;
        double v;
        const char* text;
    } cases[] = {
        { "freqText", 0.5, "664 Hz" },
        { "freqText", 0.6, "1.34 kHz" },
        { "freqText", 1, "22.05 kHz" },
        { "freqText", 0, "20 Hz" },
        { "dsFreqText", 0, "2.00 kHz" },
        { "dsFreqText", 1, "15.00 kHz" },
        { "ratioText", 0, "\u221E" },
        { "ratioText", 0.01, "\u221E" },
        { "ratioText", 0.5, "2.0" },
        { "ratioText", 0.6, "1.67" },
        { "ratioText", 0.25, "4.0" },
        { "dsThresholdText", 0, "-90.0 dB" },
        { "dsThresholdText", 1, "6.0 dB" },
        { "gainText", 0.5, "0.0 dB" },
        { "gainText", 0.4999999, "0.0 dB" },
        { "gainText", 1, "20.0 dB" },
        { "qText", 0, "0.05" },
        { "qText", 1, "15.00" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(call(page(), c.function, c.v).toString(), QString::fromUtf8(c.text)) << c.function << " " << c.v;
}

TEST_F(MixerPEQPanelTest, ControlsShownForTheSelection)
{
    ASSERT_NE(loadPage(3), nullptr);
    // The de-esser is on from the start, so the case for -1 shows its sliders in the state in
    // which they are used.
    channel->setProperty("dsEnabled", true);
    const struct
    {
        int band;
        bool gainAndQ;
    } cases[] = { { 0, true }, { 3, true }, { 4, false }, { 5, false }, { -1, false } };
    for (const auto& c : cases) {
        // Clicking the de-esser's button would also switch it off, as it is already on, so the
        // selection of -1 is set directly.
        if (c.band >= 0)
            clickOn(QByteArray("bandButton" + QByteArray::number(c.band)).constData());
        else
            graph()->setProperty("selectedBand", -1);
        EXPECT_EQ(selectedBand(), c.band);
        EXPECT_EQ(shown("freqSlider"), c.band >= 0) << c.band;
        EXPECT_EQ(shown("gainSlider"), c.gainAndQ) << c.band;
        EXPECT_EQ(shown("qSlider"), c.gainAndQ) << c.band;
        EXPECT_EQ(shown("dsFreqSlider"), c.band < 0) << c.band;
        EXPECT_EQ(shown("dsThresholdSlider"), c.band < 0) << c.band;
        EXPECT_EQ(shown("dsRatioSlider"), c.band < 0) << c.band;
        // Exactly the selected band's button is checked, and none of the six for the de-esser.
        for (int b = 0; b < 6; ++b)
            EXPECT_EQ(item(QByteArray("bandButton" + QByteArray::number(b)).constData())->property("checked").toBool(),
                b == c.band)
                << c.band << " " << b;
    }
}

TEST_F(MixerPEQPanelTest, TheHighPassFrequencySliderStopsAtItsCorner)
{
    ASSERT_NE(loadPage(1), nullptr);
    clickOn("bandButton4");
    QQuickItem* slider = item("freqSlider");
    EXPECT_NEAR(value("freqSlider"), 0.1, 1e-9);
    // 30 pixels beyond the end, so that the slider reaches its full value whatever the size of its
    // handle.
    const QPointF rightEnd = slider->mapToScene(QPointF(slider->width() + 30, slider->height() / 2));
    holdSlider(slider, rightEnd);
    // While held, the slider follows the finger to 1 even though the value sent is capped. Release
    // lets it fall back to the value the model holds.
    EXPECT_DOUBLE_EQ(value("freqSlider"), 1.0);
    EXPECT_EQ(text("freqSlider"), QStringLiteral("22.05 kHz"));
    const QStringList calls = takeCalls();
    ASSERT_FALSE(calls.isEmpty());
    // Only the last call is compared, because the drag may send values on its way.
    EXPECT_EQ(calls.last(), QStringLiteral("setEqFreq(4,0.5588,false)"));
    releaseSlider(rightEnd);
    EXPECT_NEAR(value("freqSlider"), passCorner, 1e-9);
    EXPECT_FALSE(shown("gainSlider"));
}

TEST_F(MixerPEQPanelTest, HeldBandSlidersWriteTheSelectedBand)
{
    ASSERT_NE(loadPage(1), nullptr);
    clickOn("bandButton2");
    QQuickItem* gain = item("gainSlider");
    // Vertical: the top is 1.
    const QPointF top = gain->mapToScene(QPointF(gain->width() / 2, 0));
    // The echo is immediate, so by the time the finger lifts the model already holds the new gain
    // of 1, which is 1 * 40 - 20 = 20 dB.
    holdSlider(gain, top);
    releaseSlider(top);
    QStringList calls = takeCalls();
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.last(), QStringLiteral("setEqGain(2,1,false)"));
    EXPECT_EQ(text("gainSlider"), QStringLiteral("20.0 dB"));
    // The echo redraws band 2 at +20 dB.
    EXPECT_NEAR(curveItem()->plotter()->band(2).gain, 20, 1e-9);

    QQuickItem* q = item("qSlider");
    const QPointF left = q->mapToScene(QPointF(-30, q->height() / 2));
    holdSlider(q, left);
    releaseSlider(left);
    // The gain calls were taken above, so what is left belongs to the Q slider. Its left end is 0,
    // or 0.05 * 300^0.
    calls = takeCalls();
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.last(), QStringLiteral("setEqQ(2,0,false)"));
    EXPECT_EQ(text("qSlider"), QStringLiteral("0.05"));
}

TEST_F(MixerPEQPanelTest, AReportedValueSelectsItsBand)
{
    ASSERT_NE(loadPage(1), nullptr);
    clickOn("bandButton1");
    EXPECT_EQ(selectedBand(), 1);
    // Calls setEq and not setEqGain, so the value arrives as a report from the device with nothing
    // recorded as sent. The arguments are QVariants because untyped QML functions take them that
    // way.
    QMetaObject::invokeMethod(
        channel.get(), "setEq", Q_ARG(QVariant, 3), Q_ARG(QVariant, "gain"), Q_ARG(QVariant, 0.9));
    EXPECT_EQ(selectedBand(), 3);
    // The new gain comes with band 3's own frequency of 0.80, so the sliders changed band and not
    // just one value. The text is 0.9 * 40 - 20 = 16 dB.
    EXPECT_NEAR(value("gainSlider"), 0.9, 1e-9);
    EXPECT_NEAR(value("freqSlider"), 0.8, 1e-9);
    EXPECT_EQ(text("gainSlider"), QStringLiteral("16.0 dB"));
}

TEST_F(MixerPEQPanelTest, DraggingATouchPointSendsItsBandOnceTheDelayEnds)
{
    ASSERT_NE(loadPage(1), nullptr);
    Vorp::PEQCurvePlotter* plotter = curveItem()->plotter();
    QQuickItem* point = item("bandPoint1");
    const double width = curveItem()->width();
    const double height = curveItem()->height();
    // A point's corner in the graph is its centre on the curve item.
    const QPointF target(std::round(0.7 * width), std::round(0.25 * height));
    const QPointF grab = QuillonAppTest::centreOf(point);
    // Moves the grabbed centre by the distance between the point's corner now and the target. The
    // target is rounded to whole pixels, so the corner can land on it exactly.
    const QPointF to = grab + target - point->position();
    // The last argument leaves the button down, so the point is still held while the timers are
    // fired below.
    dragIn(window(), grab, to, false);
    EXPECT_EQ(selectedBand(), 1);
    EXPECT_NEAR(point->x(), target.x(), 1e-9);
    EXPECT_NEAR(point->y(), target.y(), 1e-9);

    // The send passes two stages. The point's repeat timer hands the position to the plotter,
    // which starts its own delay, and the calls come when timerTick ends that delay.
    trigger(point->findChild<QObject*>(QStringLiteral("bandPointTimer1")));
    EXPECT_TRUE(plotter->isCoalescing());
    EXPECT_TRUE(takeCalls().isEmpty());
    plotter->timerTick();
    // The plot spans 0 to 1 both ways with y pointing down, so a target a quarter of the way down
    // has a gain of about 0.75, or 10 dB.
    const double freq = target.x() / width;
    const double gain = 1 - target.y() / height;
    // Matches the fake channel, which records numbers rounded to four decimals and without
    // trailing zeros.
    const auto rounded = [](double v) { return QString::number(std::round(v * 1e4) / 1e4); };
    EXPECT_EQ(takeCalls(),
        (QStringList { QStringLiteral("setEqFreq(1,%1,false)").arg(rounded(freq)),
            QStringLiteral("setEqGain(1,%1,false)").arg(rounded(gain)) }));
    EXPECT_NEAR(value("gainSlider"), gain, 1e-6);
    EXPECT_NEAR(value("freqSlider"), freq, 1e-6);
    // The echo moved the band's curve.
    EXPECT_NEAR(plotter->band(1).gain, 40 * gain - 20, 1e-4);
    // Ends the press, so that the window is not left with a held button when the test finishes.
    send(window(), QEvent::MouseButtonRelease, to);
}

TEST_F(MixerPEQPanelTest, TheDeEsserButtonSwitchesAndSelectsIt)
{
    ASSERT_NE(loadPage(1), nullptr);
    clickOn("deEsserButton");
    EXPECT_EQ(takeCalls(), QStringList { QStringLiteral("setDSEnabled(true)") });
    // Switching the de-esser on selects it, and switching it off below has to hand the selection
    // to band 0, since its own sliders are then of no use.
    EXPECT_EQ(selectedBand(), -1);
    EXPECT_TRUE(item("deEsserButton")->property("checked").toBool());
    EXPECT_TRUE(item("dsPoint")->isVisible());
    EXPECT_TRUE(shown("dsThresholdSlider"));

    clickOn("deEsserButton");
    EXPECT_EQ(takeCalls(), QStringList { QStringLiteral("setDSEnabled(false)") });
    EXPECT_EQ(selectedBand(), 0);
    EXPECT_FALSE(item("dsPoint")->isVisible());
}

TEST_F(MixerPEQPanelTest, DeEsserSlidersSendOnceTheirDelayEnds)
{
    channel->setProperty("dsEnabled", true);
    ASSERT_NE(loadPage(1), nullptr);
    graph()->setProperty("selectedBand", -1);
    const struct
    {
        const char* slider;
        const char* call;
    } cases[] = { { "dsFreqSlider", "setDSFreq" }, { "dsRatioSlider", "setDSRatio" } };
    for (const auto& c : cases) {
        QQuickItem* slider = item(c.slider);
        const QPointF end = slider->mapToScene(QPointF(slider->width() + 30, slider->height() / 2));
        holdSlider(slider, end);
        releaseSlider(end);
        // Unlike the band sliders, these send nothing during the drag. The timer sends one call
        // with the value the slider ended on.
        EXPECT_TRUE(takeCalls().isEmpty()) << c.slider;
        trigger(slider->findChild<QObject*>(QStringLiteral("sendTimer")));
        EXPECT_EQ(takeCalls(), QStringList { QStringLiteral("%1(1)").arg(QLatin1String(c.call)) }) << c.slider;
    }
    EXPECT_EQ(text("dsFreqSlider"), QStringLiteral("15.00 kHz"));
    EXPECT_EQ(text("dsRatioSlider"), QStringLiteral("1.00"));
    // The echoed ratio sets the curve's fill.
    EXPECT_DOUBLE_EQ(graph()->property("dsOpacity").toDouble(), 0.5);
}

TEST_F(MixerPEQPanelTest, TheDeEsserPointReportsWhileHeld)
{
    channel->setProperty("dsEnabled", true);
    ASSERT_NE(loadPage(1), nullptr);
    QQuickItem* point = item("dsPoint");
    QObject* timer = point->findChild<QObject*>(QStringLiteral("dsPointTimer"));
    // Fired before any press: an untouched point has nothing to report.
    trigger(timer);
    EXPECT_TRUE(takeCalls().isEmpty());
    // Down to the bottom and far right: the top frequency, the lowest threshold.
    const QPointF grab = QuillonAppTest::centreOf(point);
    // The 1000 pixel move overshoots both edges, so the point has to be held inside the graph and
    // its values within 0 to 1.
    dragIn(window(), grab, grab + QPointF(1000, 1000), false);
    EXPECT_EQ(selectedBand(), -1);
    trigger(timer);
    EXPECT_EQ(takeCalls(), (QStringList { QStringLiteral("setDSFreq(1)"), QStringLiteral("setDSThreshold(0)") }));
    send(window(), QEvent::MouseButtonRelease, grab + QPointF(1000, 1000));
    // Released, the point follows the model's reports.
    const double range = graph()->width() - graph()->property("touchPointWidth").toDouble();
    QMetaObject::invokeMethod(channel.get(), "setDS", Q_ARG(QVariant, "freq"), Q_ARG(QVariant, 0.0));
    QMetaObject::invokeMethod(channel.get(), "setDS", Q_ARG(QVariant, "threshold"), Q_ARG(QVariant, 1.0));
    // A de-esser frequency of 0 is 2 kHz, and the axis runs from 20 Hz to 22.05 kHz. The point
    // therefore sits at log(2000 / 20) / log(22050 / 20), about 0.657 of its range.
    EXPECT_NEAR(point->x(), (range - 1) * std::log(100.0) / std::log(1102.5), 1e-6);
    EXPECT_NEAR(point->y(), (graph()->height() - 40) / 2, 1e-6);
}

TEST_F(MixerPEQPanelTest, OnOffAndResetReachTheModel)
{
    ASSERT_NE(loadPage(1), nullptr);
    QQuickItem* onOff = item("eqBypassSwitch");
    clickOn("eqBypassSwitch");
    EXPECT_TRUE(channel->property("eqBypass").toBool());
    EXPECT_DOUBLE_EQ(graph()->opacity(), 0.5);
    // Changed from the model after a user's click, which shows that the click did not cut the
    // switch loose from the property.
    channel->setProperty("eqBypass", false);
    EXPECT_FALSE(onOff->property("checked").toBool());
    EXPECT_DOUBLE_EQ(graph()->opacity(), 1.0);

    QQuickItem* reset = item("resetButton");
    // Press and release are sent apart, because the reset must wait for the release.
    send(window(), QEvent::MouseButtonPress, QuillonAppTest::centreOf(reset));
    EXPECT_TRUE(reset->property("down").toBool());
    EXPECT_TRUE(takeCalls().isEmpty());
    send(window(), QEvent::MouseButtonRelease, QuillonAppTest::centreOf(reset));
    EXPECT_EQ(takeCalls(), QStringList { QStringLiteral("resetEq()") });
}

TEST_F(MixerPEQPanelTest, CollapsingAndExpandingRedrawsEveryBandAndKeepsTheSelection)
{
    ASSERT_NE(loadPage(1), nullptr);
    clickOn("bandButton2");
    page()->setProperty("expanded", false);
    // At zero width there is no column to draw, so expanding has to compute the curves anew.
    EXPECT_EQ(graph()->width(), 0);
    EXPECT_TRUE(shown("bandButton2"));
    page()->setProperty("expanded", true);
    EXPECT_EQ(selectedBand(), 2);
    const auto& curves = curveItem()->plotter()->curves();
    // Index 5 is the resultant of the five bands. Each curve needs one sample for each pixel of
    // width.
    for (int band = 0; band <= 5; ++band)
        EXPECT_EQ(curves.at(band).size(), int(curveItem()->width())) << band;
    EXPECT_TRUE(takeCalls().isEmpty());
}

} // namespace
