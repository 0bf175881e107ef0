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
#include <memory>

// The program's Qt leak checks are defined once, in LanBusEndToEndTest.cpp.

namespace {

using QuillonAppTest::centreOf;
using QuillonAppTest::findItem;
using QuillonAppTest::waitUntil;
using Vorp::QmlEnums;
using Vorp::SpeakerModel;

class LiveEqualiserTest : public QuillonAppTest::LiveWindowTest
{
protected:
    void SetUpOnLan() override
    {
        startWindow();
        startSpeaker();
    }

    QQuickWindow* quickWindow() { return window->scene().window(); }
    QQuickItem* item(const char* name) { return findItem(quickWindow()->contentItem(), name); }
    // Waits for the next frame: the layouts and the drawn curves are current after it.
    void settle()
    {
        QSignalSpy frame(quickWindow(), &QQuickWindow::frameSwapped);
        quickWindow()->update();
        ASSERT_TRUE(frame.wait(5000));
    }

    // The main window at its design size with the loudspeaker found, placed
    // and connected.
    SpeakerModel* placedSpeaker()
    {
        if (window->load() == nullptr)
            return nullptr;
        quickWindow()->setGeometry(0, 0, 1366, 768);
        quickWindow()->showNormal();
        if (QObject* lobby = window->find("lobbyOverlay"))
            QMetaObject::invokeMethod(lobby, "close");
        objects().applicationState().setInMixerMode(false);
        (*application)->StartNetworking(0);
        const bool found = waitUntil([&] {
            const SpeakerModel* found = speakers().foundSpeakers()->deviceAt(0);
            return found && objects().locator()->connectionHandle(found->device()).IsValid();
        });
        if (!found)
            return nullptr;
        SpeakerModel* placed = speakers().foundSpeakers()->deviceAt(0);
        speakers().dropFoundSpeaker(placed, speakers().groupOfType(QmlEnums::LeftMain), 0);
        // Asked whether it takes its group's settings: it keeps its own.
        QObject* question = window->find("pushpullclear");
        if (!waitUntil([&] { return QuillonAppTest::visible(question); }))
            return nullptr;
        QuillonAppTest::click(quickWindow(), centreOf(question->findChild<QQuickItem*>(QStringLiteral("leaveButton"))));
        if (!waitUntil([&] { return !QuillonAppTest::visible(question); }))
            return nullptr;
        return placed;
    }

    // The highest point of the curve the graph last drew, in dB.
    static float curvePeak(const Vorp::PEQGraph& graph)
    {
        const std::size_t composite = static_cast<std::size_t>(graph.eqModel()->numKnobs());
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
    SpeakerModel* found = placedSpeaker();
    ASSERT_NE(found, nullptr) << "the loudspeaker was never found";
    Vorp::EqModel& eq = *found->eqModel();
    speakers().setEditSpeakers(false);
    speakers().setSelectedSpeaker(found);
    objects().applicationState().setPageState(Vorp::ApplicationState::ChEQ);
    QQuickItem* panel = item("eqPanel");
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
    const auto shown = [&](const char* name) { return findItem(panel, name)->property("text").toString(); };
    const auto onSpeaker = [&](const char* name) { return speaker->GetValue(std::string("/Node/Peq/") + name); };
    const std::string flatFreq = onSpeaker("B_1_Freq");
    const std::string flatGain = onSpeaker("B_1_Gain");

    // A loudspeaker's equaliser starts switched off: the user switches it on.
    ASSERT_TRUE(eq.getIsBypassed());
    QuillonAppTest::click(quickWindow(), centreOf(findItem(panel, "onOffSwitch")));
    ASSERT_TRUE(waitUntil([&] { return !eq.getIsBypassed(); })) << onSpeaker("Bypass");
    EXPECT_EQ(onSpeaker("Bypass"), "Off");

    // A press on the 0 dB line adds the first band; dragged up, it boosts.
    const double dbPixels = graph->height() / 48;
    const QPointF start = graph->mapToScene(QPointF(graph->width() * 0.4, graph->height() / 2));
    QuillonAppTest::dragIn(quickWindow(), start, start + QPointF(0, -10 * dbPixels));
    ASSERT_TRUE(waitUntil([&] { return onSpeaker("B_1_Gain") != flatGain && onSpeaker("B_1_Freq") != flatFreq; }))
        << "the band never reached the loudspeaker: " << onSpeaker("B_1_Gain");
    ASSERT_TRUE(waitUntil([&] { return eq.getBandGain(0) > 0.6; })) << eq.getBandGain(0);
    settle();
    const std::string shapedFreq = onSpeaker("B_1_Freq");
    const std::string shapedGain = onSpeaker("B_1_Gain");
    const double shapedPosition = eq.getBandGain(0);
    EXPECT_TRUE(bandButton->isEnabled());
    EXPECT_EQ(eq.selectedBand(), 0);
    EXPECT_FALSE(shown("gainReadout").isEmpty());
    const float shapedPeak = curvePeak(*graph);
    EXPECT_GT(shapedPeak, 5) << "the curve shows no boost";

    QuillonAppTest::click(quickWindow(), centreOf(flatten));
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
    EXPECT_EQ(eq.selectedBand(), -1);
    EXPECT_FALSE(bandButton->isEnabled());
    EXPECT_FALSE(graph->knobIsVisible(0));
    for (const char* readout : { "gainReadout", "freqReadout", "qReadout" })
        EXPECT_EQ(shown(readout), QString()) << readout;
    EXPECT_NEAR(curvePeak(*graph), 0, 0.01);

    QuillonAppTest::click(quickWindow(), centreOf(flatten));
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
