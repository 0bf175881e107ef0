/*
 * Loads the two dynamics pages in a real window against one recording channel, and checks both
 * directions between them. Values set on the channel must show in the sliders, meters, graph and
 * switches; clicks and drags must come back as setter calls, which takeCalls() hands over and
 * forgets, or as changed properties. The send and handle timers get an interval of an hour, so
 * they do not fire by themselves during a test: each test triggers them by hand and can count the
 * writes exactly.
 */
#include "MixerPanelFixture.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtTest/QSignalSpy>

#include <cmath>

namespace {

using QuillonAppTest::dragIn;
using QuillonAppTest::send;

// The input channel's page and the effect return's, which takes its channel
// from the strip delegate's context and writes the knee as a property.
const char* const pages[] = {
    "CompressorPanel { objectName: \"page\"; mixerChModel: channel; expanded: true; sliderInterval: 3600000\n"
    "  graph.handleInterval: 3600000 }",
    "GlobalFxDynamics { objectName: \"page\"; width: 1100; height: 800; sliderInterval: 3600000\n"
    "  graph.handleInterval: 3600000 }",
};

class DynamicsPanelTest : public QuillonAppTest::MixerPanelFixture
{
protected:
    // The context property has to be there before the page loads, since the second page finds its
    // channel through it. The first page is given its channel by name and loads the same way.
    QObject* loadPage(int which = 0)
    {
        scene.setContextProperty(QStringLiteral("mixerChannel"), channel.get());
        return load(pages[which]);
    }
    QString text(const char* slider) const { return item(slider)->property("text").toString(); }
    double level(const char* meter) const { return item(meter)->property("level").toDouble(); }
    void clickOn(const char* name) { QuillonAppTest::click(window(), QuillonAppTest::centreOf(item(name))); }
    QQuickItem* graph() const { return item("compressorGraph"); }
};

TEST_F(DynamicsPanelTest, ValueBoxesShowTheModelsValues)
{
    // The gain rows span 72 dB from -24, so 24/72 reads 0.0dB. Threshold and gate span 96 dB from
    // -90, so a gate of 0.5 reads -90 + 48 = -42.0dB, though a gate of 0 reads as infinity. The
    // ratio is shown as its reciprocal: 0.25 reads 4.0, 0.6 reads 1.67, and 0 reads as infinity.
    const struct
    {
        const char* property;
        double v;
        const char* slider;
        const char* text;
    } cases[] = {
        { "dynGain", 24.0 / 72, "gainSlider", "0.0dB" },
        { "dynGain", 1, "gainSlider", "48.0dB" },
        { "dynGain", 0, "gainSlider", "-24.0dB" },
        { "dynAttack", 0.5, "attackSlider", "89ms" },
        { "dynAttack", 1, "attackSlider", "400ms" },
        { "dynRelease", 0.5, "releaseSlider", "532ms" },
        { "dynRelease", 0, "releaseSlider", "10ms" },
        { "gateThreshold", 0, "gateSlider", "\u221E" },
        { "gateThreshold", 0.5, "gateSlider", "-42.0dB" },
        { "dynRatio", 0, "ratioSlider", "\u221E" },
        { "dynRatio", 0.25, "ratioSlider", "4.0" },
        { "dynRatio", 0.6, "ratioSlider", "1.67" },
        { "dynThreshold", 0, "thresholdSlider", "-90.0dB" },
        { "dynThreshold", 1, "thresholdSlider", "6.0dB" },
    };
    for (int page = 0; page < 2; ++page) {
        ASSERT_NE(loadPage(page), nullptr);
        for (const auto& c : cases) {
            channel->setProperty(c.property, c.v);
            EXPECT_EQ(text(c.slider), QString::fromUtf8(c.text)) << page << " " << c.property << " " << c.v;
            EXPECT_DOUBLE_EQ(item(c.slider)->property("value").toDouble(), c.v) << c.slider;
        }
        // Both pages use the same object names, so the first goes before the second is loaded.
        delete scene.root();
    }
}

TEST_F(DynamicsPanelTest, SavePresetOpensTheWindowThatSavesTheDynamicsPreset)
{
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page);
        ASSERT_NE(loadPage(page), nullptr);
        checkSavingAPreset("saveDynPresetButton", "dynPreset");
        delete scene.root();
    }
}

TEST_F(DynamicsPanelTest, MetersRestWhileTheMixerIsAway)
{
    ASSERT_NE(loadPage(), nullptr);
    // A reduction as small as 0.016 counts as rest and shows 0, while 0.3 is shown unchanged.
    channel->setProperty("dynCompMeter", 0.016);
    EXPECT_EQ(level("compMeter"), 0);
    channel->setProperty("dynCompMeter", 0.3);
    EXPECT_DOUBLE_EQ(level("compMeter"), 0.3);
    EXPECT_DOUBLE_EQ(level("inMeter"), 0.5);
    EXPECT_DOUBLE_EQ(level("outMeter"), 0.5);
    // Each state is set alone and cleared again before the next, so either one must be enough to
    // silence all three meters.
    for (const char* state : { "isDisconnected", "inOfflineMode" }) {
        mixerModel.insert(QString::fromLatin1(state), true);
        for (const char* meter : { "compMeter", "inMeter", "outMeter" })
            EXPECT_EQ(level(meter), 0) << state << " " << meter;
        mixerModel.insert(QString::fromLatin1(state), false);
    }
    // The channel's levels were not touched meanwhile: the meters pick them up again once both
    // states are cleared.
    EXPECT_DOUBLE_EQ(level("inMeter"), 0.5);
}

TEST_F(DynamicsPanelTest, HandlesDraggedToTheirEndsSetRatioAndThresholdToOne)
{
    ASSERT_NE(loadPage(), nullptr);
    QQuickItem* ratio = item("ratioHandle");
    QQuickItem* threshold = item("thresholdHandle");
    // At rest the handles report the model's values.
    trigger(ratio->findChild<QObject*>(QStringLiteral("handleTimer")));
    trigger(threshold->findChild<QObject*>(QStringLiteral("handleTimer")));
    EXPECT_NEAR(graph()->property("graphRatio").toDouble(), 0.5, 1e-9);
    EXPECT_NEAR(graph()->property("graphThreshold").toDouble(), 0.4, 1e-9);
    // Drops whatever the two triggers at rest have written, so that the lists below hold the
    // drags' calls alone.
    takeCalls();

    // Up is up on the screen: the graph is drawn from its bottom-left corner.
    QPointF grab = QuillonAppTest::centreOf(ratio);
    // A thousand pixels is far past the graph's edge, so the value must stop at 1. The button
    // stays down until the release below, because the timer is to report a handle that is still
    // held.
    dragIn(window(), grab, grab - QPointF(0, 1000), false);
    trigger(ratio->findChild<QObject*>(QStringLiteral("handleTimer")));
    EXPECT_DOUBLE_EQ(graph()->property("graphRatio").toDouble(), 1.0);
    EXPECT_EQ(takeCalls(), QStringList { QStringLiteral("setDynRatio(1)") });
    send(window(), QEvent::MouseButtonRelease, grab - QPointF(0, 1000));

    grab = QuillonAppTest::centreOf(threshold);
    // The drag is purely sideways, yet the handle must also move vertically, as the next checks
    // show.
    dragIn(window(), grab, grab + QPointF(1000, 0), false);
    // Along the diagonal: the handle keeps to it while held.
    const double range = graph()->width() - 40;
    EXPECT_NEAR(threshold->x(), range, 1e-9);
    // In a graph 400 wide and 320 high, range would be 360 and y 300 / 400 * 360 = 270.
    EXPECT_NEAR(threshold->y(), (graph()->height() - 20) / graph()->width() * range, 1e-9);
    trigger(threshold->findChild<QObject*>(QStringLiteral("handleTimer")));
    EXPECT_DOUBLE_EQ(graph()->property("graphThreshold").toDouble(), 1.0);
    EXPECT_EQ(takeCalls(), QStringList { QStringLiteral("setDynThreshold(1)") });
    send(window(), QEvent::MouseButtonRelease, grab + QPointF(1000, 0));
    // Released, the marker and handle sit at the model's new threshold.
    EXPECT_NEAR(item("thresholdMarker")->x(), range, 1e-9);
}

TEST_F(DynamicsPanelTest, HeldSlidersWriteEveryInterval)
{
    const struct
    {
        const char* slider;
        const char* call;
        bool vertical;
    } cases[] = { { "ratioSlider", "setDynRatio", true }, { "gateSlider", "setGateThreshold", true },
        { "gainSlider", "setDynGain", true }, { "thresholdSlider", "setDynThreshold", false },
        { "attackSlider", "setDynAttack", false }, { "releaseSlider", "setDynRelease", false } };
    ASSERT_NE(loadPage(), nullptr);
    for (const auto& c : cases) {
        QQuickItem* slider = item(c.slider);
        // The end lies 30 pixels beyond the slider, above a vertical one and to the right of a
        // horizontal one, so each is held at its full value of 1.
        const QPointF end = c.vertical ? slider->mapToScene(QPointF(slider->width() / 2, -30))
                                       : slider->mapToScene(QPointF(slider->width() + 30, slider->height() / 2));
        holdSlider(slider, end);
        // Moving the slider alone sends nothing; writing is left to the timer.
        EXPECT_TRUE(takeCalls().isEmpty()) << c.slider;
        QObject* timer = slider->findChild<QObject*>(QStringLiteral("sendTimer"));
        // The value does not change between the two triggers, and both must still write: repeats
        // are not filtered out while the slider is held.
        trigger(timer);
        trigger(timer);
        const QString call = QStringLiteral("%1(1)").arg(QLatin1String(c.call));
        EXPECT_EQ(takeCalls(), (QStringList { call, call })) << c.slider;
        releaseSlider(end);
        // A timer left running would go on writing the old position over the model's later values.
        EXPECT_FALSE(timer->property("running").toBool()) << c.slider;
    }
    // Released sliders follow the model again.
    channel->setProperty("dynAttack", 0.25);
    EXPECT_DOUBLE_EQ(item("attackSlider")->property("value").toDouble(), 0.25);
}

TEST_F(DynamicsPanelTest, TheKneeButtonSwitchesTheCurvesKnee)
{
    const struct
    {
        int page;
        // Null where the page writes the property directly, so that no setter call is recorded.
        const char* call;
    } cases[] = { { 0, "setDynSoftKnee(true)" }, { 1, nullptr } };
    for (const auto& c : cases) {
        // The click in the round before left the channel on the soft knee; each page has to start
        // from the hard one.
        channel->setProperty("dynSoftKnee", false);
        ASSERT_NE(loadPage(c.page), nullptr);
        QQuickItem* knee = item("kneeButton");
        EXPECT_EQ(knee->property("text").toString(), QStringLiteral("Hard Knee"));
        EXPECT_EQ(graph()->property("kneeWidth").toDouble(), 0);
        clickOn("kneeButton");
        EXPECT_EQ(takeCalls(), c.call ? QStringList { QString::fromLatin1(c.call) } : QStringList()) << c.page;
        // Whichever way the page writes, the channel must end up with the soft knee.
        EXPECT_TRUE(channel->property("dynSoftKnee").toBool());
        EXPECT_EQ(knee->property("text").toString(), QStringLiteral("Soft Knee"));
        EXPECT_DOUBLE_EQ(graph()->property("kneeWidth").toDouble(), 0.2);
        delete scene.root();
    }
}

// The curve is bright while the switch reads ON and dimmed while it reads OFF.
TEST_F(DynamicsPanelTest, TheCurveIsBrightWhileDynamicsIsOn)
{
    for (int page : { 0, 1 }) {
        channel->setProperty("dynBypass", false);
        ASSERT_NE(loadPage(page), nullptr);
        QQuickItem* onOff = item("dynBypassSwitch");
        EXPECT_EQ(onOff->property("state").toString(), QStringLiteral("OFF")) << page;
        EXPECT_DOUBLE_EQ(graph()->opacity(), 0.5) << page;
        clickOn("dynBypassSwitch");
        // Mind the sense of the property: here true goes with ON and the bright curve, false with
        // OFF and half opacity.
        EXPECT_TRUE(channel->property("dynBypass").toBool()) << page;
        EXPECT_EQ(onOff->property("state").toString(), QStringLiteral("ON")) << page;
        EXPECT_DOUBLE_EQ(graph()->opacity(), 1.0) << page;
        // This change comes from the model after a click, so it also shows that clicking has not
        // cut the switch loose from the channel.
        channel->setProperty("dynBypass", false);
        EXPECT_FALSE(onOff->property("checked").toBool()) << page;
        EXPECT_DOUBLE_EQ(graph()->opacity(), 0.5) << page;
        delete scene.root();
    }
}

TEST_F(DynamicsPanelTest, CollapsedTheGraphAndItsNeighboursShrink)
{
    ASSERT_NE(loadPage(), nullptr);
    QQuickItem* page = item("page");
    page->setProperty("expanded", false);
    // The graph and the input meter give up their width, the output meter its height, while the
    // knee button stays in reach.
    EXPECT_EQ(graph()->width(), 0);
    EXPECT_EQ(item("outMeter")->height(), 0);
    EXPECT_EQ(item("inMeter")->width(), 0);
    EXPECT_TRUE(item("kneeButton")->isVisible());
}

// A page whose strip has no channel yet draws and reports nothing.
TEST_F(DynamicsPanelTest, WithoutAChannelNothingIsWritten)
{
    // Calls load() directly, not loadPage(), so no channel is put in the context. The two panels
    // stand side by side, 550 + 850 wide, which gives the window's 1400.
    ASSERT_NE(
        load("Item { width: 550; height: 800; CompressorPanel { expanded: true; graph.handleInterval: 3600000 } }\n"
             "Item { x: 550; width: 850; height: 800; MixerPEQPanel { expanded: true } }",
            1400),
        nullptr);
    trigger(item("ratioHandle")->findChild<QObject*>(QStringLiteral("handleTimer")));
    trigger(item("thresholdHandle")->findChild<QObject*>(QStringLiteral("handleTimer")));
    clickOn("kneeButton");
    clickOn("deEsserButton");
    clickOn("resetButton");
    EXPECT_TRUE(takeCalls().isEmpty());
}

// The curve's fill below the line and the gate's band below its level, read
// from the drawn page.
TEST_F(DynamicsPanelTest, TheCurveShowsTheGateBelowItsLevel)
{
    // Both values are set before the page loads, so the first image already shows the bend at half
    // the input range.
    channel->setProperty("dynThreshold", 0.5);
    channel->setProperty("dynRatio", 0.5);
    ASSERT_NE(loadPage(), nullptr);
    QQuickItem* canvas = item("curveCanvas");
    // Two frames: the canvas paints on the first, the scene shows it on the next.
    const auto drawn = [&] {
        for (int frame = 0; frame < 2; ++frame) {
            // The spy has to exist before the update is requested, or a quick swap could pass
            // unseen and the wait would run its full five seconds.
            QSignalSpy swapped(window(), SIGNAL(frameSwapped()));
            window()->requestUpdate();
            swapped.wait(5000);
        }
        return scene.grab();
    };
    // fx, fy from the curve's origin at the bottom-left, y up: the canvas is
    // shown mirrored.
    const auto at = [&](double fx, double fy) {
        // mapToScene() applies the mirroring too, so at(0.1, 0.9) is a tenth in from the left and
        // nine tenths up on the screen.
        return canvas->mapToScene(QPointF(fx * canvas->width(), fy * canvas->height())).toPoint();
    };
    QImage image = drawn();
    // High above the curve at a low input: the bare background that the fill is told apart from.
    const QColor black = image.pixelColor(at(0.1, 0.9));
    const QColor fill = image.pixelColor(at(0.9, 0.2));
    EXPECT_NE(fill, black);
    // Above the threshold the slope is 0.5, so an input of 0.9 gives 0.5 + 0.4 * 0.5 = 0.7 before
    // any gain, and 0.6 still lies under the line.
    EXPECT_EQ(image.pixelColor(at(0.9, 0.6)), fill);

    channel->setProperty("gateThreshold", 0.5);
    image = drawn();
    // Below half height the gate's green lies over the curve's fill.
    EXPECT_GT(image.pixelColor(at(0.9, 0.2)).green(), fill.green() + 5);
    // At 0.6 the point is above the gate's level of 0.5, so its colour must not have changed.
    EXPECT_EQ(image.pixelColor(at(0.9, 0.6)), fill);
}

} // namespace
