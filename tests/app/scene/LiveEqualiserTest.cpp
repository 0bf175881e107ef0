// The loudspeaker equaliser panel over a loudspeaker on the network, the
// main window at the size the screens are laid out for.
#include "LiveWindowTest.h"
#include "SceneChecks.h"
#include "SceneInput.h"

#include "core/QmlEnums.h"
#include "equaliser/EqModel.h"
#include "equaliser/PEQGraph.h"
#include "loudspeakers/GroupModel.h"
#include "loudspeakers/SpeakerListModel.h"
#include "loudspeakers/SpeakerModel.h"

#include <QtQuick/QQuickItem>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

// The program's Qt leak checks are defined once, in LanBusEndToEndTest.cpp.

namespace {

using QuillonAppTest::centreOf;
using QuillonAppTest::findItem;
using QuillonAppTest::waitUntil;
using Vorp::QmlEnums;
using Vorp::SpeakerModel;

// Drives the equaliser panel with mouse and touch input and follows each edit through three
// places: the parameter strings held by the simulated loudspeaker, the EqModel behind the panel,
// and what the panel and its PEQGraph show. Both tests first place the loudspeaker in a group,
// open the panel, and confirm that the application's current equaliser is that loudspeaker's own.
// An edit takes time to reach the unit and come back, so inputs are followed by waitUntil on a
// value, and settle() comes before positions, labels or the drawn curve are relied on. The
// equaliser must be switched on before bands can be edited.
class LiveEqualiserTest : public QuillonAppTest::LiveWindowTest
{
protected:
    void SetUpOnLan() override
    {
        startWindow();
        startSpeaker();
    }

    // The highest point of the curve the graph last drew, in dB.
    static float curvePeak(const Vorp::PEQGraph& graph)
    {
        // Bands fill indexes 0 to numKnobs() - 1, so the index just past them is the combined
        // curve; each row must hold at least numKnobs() + 1 values.
        const std::size_t composite = static_cast<std::size_t>(graph.eqModel()->numKnobs());
        // With no rows drawn the result stays -100, which fails the checks for a flat curve near 0
        // as well as those for a boost, so an empty graph cannot pass as a flat one.
        float peak = -100;
        for (const Vorp::PEQGraph::CurveRow& row : graph.curves())
            peak = std::max(peak, row[composite]);
        return peak;
    }
};

} // namespace

// A band dragged up on the graph, then FLATTEN and RESTORE pressed: each goes
// to the loudspeaker, which flattens and restores its bands itself, and the
// panel and its curve show what the loudspeaker reports back.
TEST_F(LiveEqualiserTest, FlattenAndRestoreGoThroughTheLoudspeaker)
{
    SpeakerModel* found = placedSpeaker(QmlEnums::LeftMain);
    ASSERT_NE(found, nullptr) << "the loudspeaker was never found";
    Vorp::EqModel& eq = *found->eqModel();
    speakers().setEditSpeakers(false);
    speakers().setSelectedSpeaker(found);
    objects().applicationState().setPageState(Vorp::ApplicationState::ChEQ);
    QQuickItem* panel = item("eqPanel");
    // Clicks are aimed at scene positions worked out beforehand, so the panel must have stopped
    // sliding first. The slider may not exist yet on early polls, hence the null check.
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* slider = findItem(item("centralArea"), "eqPanelSlider");
        return panel->isVisible() && slider && !slider->property("sliding").toBool();
    }));
    settle();
    ASSERT_EQ(objects().applicationState().eqModel(), &eq);
    auto* graph = qobject_cast<Vorp::PEQGraph*>(findItem(panel, "peqGraph"));
    ASSERT_NE(graph, nullptr);
    QQuickItem* bandButton = findItem(panel, "bandButton0");
    QQuickItem* flatten = findItem(panel, "flattenButton");
    QQuickItem* flattenLabel = findItem(panel, "flattenLabel");
    // The item found is used without a null check, so the name must exist in the panel.
    const auto shown = [&](const char* name) { return findItem(panel, name)->property("text").toString(); };
    const auto onSpeaker = [&](const char* name) { return speaker->GetValue(std::string("/Node/Peq/") + name); };
    // The flat values are kept as the loudspeaker's own strings, so flattening can later be
    // checked by exact comparison without knowing their format.
    const std::string flatFreq = onSpeaker("B_1_Freq");
    const std::string flatGain = onSpeaker("B_1_Gain");

    // A loudspeaker's equaliser starts switched off: the user switches it on.
    ASSERT_TRUE(eq.getIsBypassed());
    QuillonAppTest::click(quickWindow(), centreOf(findItem(panel, "onOffSwitch")));
    // The wait is on the model, and the loudspeaker is then read once without waiting: the check
    // relies on the model leaving bypass no earlier than the loudspeaker does.
    ASSERT_TRUE(waitUntil([&] { return !eq.getIsBypassed(); })) << onSpeaker("Bypass");
    EXPECT_EQ(onSpeaker("Bypass"), "Off");

    // A press on the 0 dB line adds the first band; dragged up, it boosts.
    const double dbPixels = graph->height() / 48;
    const QPointF start = graph->mapToScene(QPointF(graph->width() * 0.4, graph->height() / 2));
    QuillonAppTest::dragIn(quickWindow(), start, start + QPointF(0, -10 * dbPixels));
    // Any change meets this condition, even a value from the middle of the drag, so the further
    // wait and settle() must come before the shaped values are recorded.
    ASSERT_TRUE(waitUntil([&] { return onSpeaker("B_1_Gain") != flatGain && onSpeaker("B_1_Freq") != flatFreq; }))
        << "the band never reached the loudspeaker: " << onSpeaker("B_1_Gain");
    // Band gain here is a position rather than dB: 0.5 is flat and higher is a boost, so 0.6 asks
    // for a clear rise.
    ASSERT_TRUE(waitUntil([&] { return eq.getBandGain(0) > 0.6; })) << eq.getBandGain(0);
    settle();
    const std::string shapedFreq = onSpeaker("B_1_Freq");
    const std::string shapedGain = onSpeaker("B_1_Gain");
    const double shapedPosition = eq.getBandGain(0);
    EXPECT_TRUE(bandButton->isEnabled());
    EXPECT_EQ(eq.selectedBand(), 0);
    EXPECT_FALSE(shown("gainReadout").isEmpty());
    const float shapedPeak = curvePeak(*graph);
    // The drag covers about 10 dB; half of that proves the boost was drawn without depending on
    // the exact pixel where the drag took hold.
    EXPECT_GT(shapedPeak, 5) << "the curve shows no boost";

    QuillonAppTest::click(quickWindow(), centreOf(flatten));
    // The Flatten value alone would only show that the command arrived; the band's gain shows that
    // the loudspeaker acted on it.
    ASSERT_TRUE(waitUntil([&] { return onSpeaker("Flatten") == "Flat" && onSpeaker("B_1_Gain") == flatGain; }))
        << onSpeaker("Flatten") << " " << onSpeaker("B_1_Gain");
    EXPECT_EQ(onSpeaker("B_1_Freq"), flatFreq);
    // The loudspeaker's report: flattened, its band flat, and the curve with it.
    ASSERT_TRUE(waitUntil([&] { return eq.property("isFlattened").toBool() && eq.getBandGain(0) == 0.5; }))
        << eq.getBandGain(0);
    settle();
    EXPECT_EQ(flatten->property("text").toString(), QStringLiteral("RESTORE"));
    EXPECT_LE(flattenLabel->property("paintedWidth").toDouble(), flatten->width());
    EXPECT_EQ(flatten->property("color").value<QColor>(), QColor(QStringLiteral("#095571")));
    EXPECT_EQ(flattenLabel->property("color").value<QColor>(), QColor(Qt::white));
    // Flattening also drops the selection, and with no band selected the three readouts below are
    // empty.
    EXPECT_EQ(eq.selectedBand(), -1);
    EXPECT_FALSE(bandButton->isEnabled());
    EXPECT_FALSE(graph->knobIsVisible(0));
    for (const char* readout : { "gainReadout", "freqReadout", "qReadout" })
        EXPECT_EQ(shown(readout), QString()) << readout;
    EXPECT_NEAR(curvePeak(*graph), 0, 0.01);

    QuillonAppTest::click(quickWindow(), centreOf(flatten));
    // Comparing with the string saved before flattening proves the loudspeaker brought back the
    // same gain, not merely some boost.
    ASSERT_TRUE(waitUntil([&] { return onSpeaker("Flatten") == "Restore" && onSpeaker("B_1_Gain") == shapedGain; }))
        << onSpeaker("Flatten") << " " << onSpeaker("B_1_Gain");
    EXPECT_EQ(onSpeaker("B_1_Freq"), shapedFreq);
    ASSERT_TRUE(waitUntil([&] { return !eq.property("isFlattened").toBool() && eq.getBandGain(0) > 0.6; }));
    settle();
    EXPECT_NEAR(eq.getBandGain(0), shapedPosition, 1e-6);
    EXPECT_EQ(flatten->property("text").toString(), QStringLiteral("FLATTEN"));
    EXPECT_TRUE(graph->knobIsVisible(0));
    EXPECT_TRUE(bandButton->isEnabled());
    EXPECT_NEAR(curvePeak(*graph), shapedPeak, 0.01);
}

// A loudspeaker found at its defaults, every band flat at 1 kHz, as a monitor
// edited live from the strip's EQ button: switched on, each of its bands is
// there to pick and shows its values, and the type list, the faders, the Q
// slider and FLATTEN each reach the loudspeaker.
TEST_F(LiveEqualiserTest, AFoundMonitorShowsItsBandsAndEveryControlReachesIt)
{
    SpeakerModel* found = placedSpeaker(QmlEnums::Monitor2);
    ASSERT_NE(found, nullptr) << "the loudspeaker was never found";
    QQuickItem* panel = openFromStrip("monitor2", "speakerEQButton", "eqPanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(objects().applicationState().pageState(), Vorp::ApplicationState::GroupEQ);
    Vorp::EqModel& eq = *found->eqModel();
    ASSERT_EQ(objects().applicationState().eqModel(), &eq);
    const auto control = [&](const QByteArray& name) { return findItem(panel, name.constData()); };
    // Bands count from 0 in the panel, model and graph but from 1 in the loudspeaker's parameters:
    // bandButton(1) and selectedBand() == 1 go with B_2_Gain.
    const auto bandButton = [&](int band) { return control("bandButton" + QByteArray::number(band)); };
    const auto text = [&](const char* name) { return control(name)->property("text").toString(); };
    const auto onSpeaker = [&](const std::string& name) { return speaker->GetValue("/Node/Peq/" + name); };
    // Pins the starting value, since later checks compare with the literal "0.0dB" instead of a
    // recorded string.
    ASSERT_EQ(onSpeaker("B_2_Gain"), "0.0dB");
    for (int band = 0; band < 8; ++band) {
        EXPECT_FALSE(bandButton(band)->isEnabled()) << "a flat band of a switched-off equaliser, " << band;
    }

    QuillonAppTest::click(quickWindow(), centreOf(control("onOffSwitch")));
    ASSERT_TRUE(waitUntil([&] { return !eq.getIsBypassed(); })) << onSpeaker("Bypass");
    EXPECT_EQ(onSpeaker("Bypass"), "Off");
    settle();
    // No gain has changed since the loop above, so switching on is what enables the buttons. A
    // band at 0 dB can be picked; only the flattened state, checked at the end, disables it again.
    for (int band = 0; band < 8; ++band) {
        EXPECT_TRUE(bandButton(band)->isEnabled()) << band;
    }

    QuillonAppTest::click(quickWindow(), centreOf(bandButton(1)));
    ASSERT_EQ(eq.selectedBand(), 1);
    settle();
    auto* graph = qobject_cast<Vorp::PEQGraph*>(control("peqGraph"));
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->knobIsVisible(1));
    EXPECT_EQ(text("gainReadout"), QStringLiteral("0.0 dB"));
    EXPECT_FALSE(text("freqReadout").isEmpty());
    EXPECT_EQ(text("qReadout"), eq.selectedQString());
    // Equality with the model would also hold if both strings were empty, so the text is checked
    // separately.
    EXPECT_FALSE(text("qReadout").isEmpty());
    QQuickItem* filterType = control("filterType");
    EXPECT_EQ(filterType->property("selectedItem").toString(), QStringLiteral("PARAMETRIC EQ"));
    EXPECT_TRUE(filterType->isEnabled());
    EXPECT_NEAR(curvePeak(*graph), 0, 0.01);

    // The faders by a finger on their handles, the Q slider by the mouse.
    const auto touchDrag = [&](QQuickItem* handle, QPoint by) {
        QuillonAppTest::touchDrag(quickWindow(), handle, by);
        settle();
    };
    const auto faderHandle
        = [&](const char* fader) { return qvariant_cast<QQuickItem*>(control(fader)->property("handle")); };
    // Each row pairs an input with the one parameter it must change. The edits run in order on the
    // selected band and build on each other, and the lambdas look up their handles only when run,
    // so they find them where the previous edit left them.
    const struct
    {
        const char* what;
        std::function<void()> act;
        const char* parameter;
    } edits[] = {
        { "gain up", [&] { touchDrag(faderHandle("gainFader"), QPoint(0, -40)); }, "B_2_Gain" },
        { "frequency to the right", [&] { touchDrag(faderHandle("freqFader"), QPoint(60, 0)); }, "B_2_Freq" },
        { "Q narrower",
            [&] {
                // Moving the left handle to the right narrows the band, which the loudspeaker must
                // report as a different B_2_Q.
                QQuickItem* handle = findItem(control("qSlider"), "leftHandle");
                QuillonAppTest::dragIn(quickWindow(), centreOf(handle), centreOf(handle) + QPointF(40, 0));
            },
            "B_2_Q" },
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.what);
        const std::string before = onSpeaker(edit.parameter);
        edit.act();
        // A failed edit is reported under its name and the remaining ones still run. Only a change
        // is required here; the direction of the gain edit is checked after the loop.
        EXPECT_TRUE(waitUntil([&] { return onSpeaker(edit.parameter) != before; })) << before;
    }
    EXPECT_GT(eq.getBandGain(1), 0.5);
    EXPECT_NE(text("gainReadout"), QStringLiteral("0.0 dB"));
    settle();
    EXPECT_GT(curvePeak(*graph), 1) << "the curve shows no boost";
    // Band 0 was never selected, so its gain must still be flat: the edits went to the selected
    // band alone.
    EXPECT_EQ(onSpeaker("B_1_Gain"), "0.0dB") << "another band moved";

    // The type list, opened and a type clicked.
    QuillonAppTest::click(quickWindow(), centreOf(filterType));
    QQuickItem* list = findItem(filterType, "dropDown");
    ASSERT_NE(list, nullptr);
    QQuickItem* lowShelf = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        lowShelf = QuillonAppTest::itemShowing(list, QStringLiteral("LO SHELF"));
        // The list must have opened to at least three rows before the click, with half a pixel
        // allowed for rounding: with rows 30 pixels high, 89.5 is enough. The null test comes
        // first because the row height is read from the found item's parent.
        return lowShelf != nullptr && list->height() + 0.5 >= 3 * lowShelf->parentItem()->height();
    }));
    settle();
    QuillonAppTest::click(quickWindow(), centreOf(lowShelf));
    EXPECT_TRUE(waitUntil([&] { return onSpeaker("B_2_Type") == "Low Shelf"; })) << onSpeaker("B_2_Type");
    EXPECT_EQ(filterType->property("selectedItem").toString(), QStringLiteral("LO SHELF"));

    // FLATTEN flattens the loudspeaker and says RESTORE; RESTORE brings the band back.
    const std::string shapedGain = onSpeaker("B_2_Gain");
    QQuickItem* flatten = control("flattenButton");
    QuillonAppTest::click(quickWindow(), centreOf(flatten));
    ASSERT_TRUE(waitUntil([&] { return onSpeaker("Flatten") == "Flat" && onSpeaker("B_2_Gain") == "0.0dB"; }))
        << onSpeaker("Flatten") << " " << onSpeaker("B_2_Gain");
    ASSERT_TRUE(waitUntil([&] { return eq.property("isFlattened").toBool(); }));
    settle();
    EXPECT_EQ(flatten->property("text").toString(), QStringLiteral("RESTORE"));
    // The equaliser is still switched on here, so it is the flattened state that disables the
    // button; RESTORE must enable it again.
    EXPECT_FALSE(bandButton(1)->isEnabled());
    QuillonAppTest::click(quickWindow(), centreOf(flatten));
    ASSERT_TRUE(waitUntil([&] { return onSpeaker("Flatten") == "Restore" && onSpeaker("B_2_Gain") == shapedGain; }))
        << onSpeaker("Flatten") << " " << onSpeaker("B_2_Gain");
    // The button's text and the band's state are checked only once the model has the loudspeaker's
    // report, which can trail the values read from the loudspeaker above.
    ASSERT_TRUE(waitUntil([&] { return !eq.property("isFlattened").toBool(); }));
    settle();
    EXPECT_EQ(flatten->property("text").toString(), QStringLiteral("FLATTEN"));
    EXPECT_TRUE(bandButton(1)->isEnabled());
}
