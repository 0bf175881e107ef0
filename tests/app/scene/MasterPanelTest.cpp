/*
 * Drives the master output panel of the loaded main window and checks it against the mixer models
 * behind it. Most tests share a fixture that loads the window with a connected mixer, finds the
 * panel and the aux masters, and opens the panel on request. Checks then run both ways: a button
 * or fader changes the model, and a model change shows in the panel's properties. The faders'
 * delayed writes are tested through a helper that fires their timer by hand, so no test waits for
 * it. One test hosts the mix panel alone in a small QML scene with a stub mixer, to see exactly
 * which text it sends.
 */
#include "QmlScene.h"
#include "SceneChecks.h"

#include "mixer/AuxMasterModel.h"
#include "mixer/MasterAux.h"
#include "mixer/MasterChModel.h"
#include "mixer/MixerModel.h"
#include "shell/OnBoardingWizard.h"

#include <QtQuick/QQuickItem>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using QuillonAppTest::child;
using QuillonAppTest::contextObject;
using QuillonAppTest::delegateOf;
using QuillonAppTest::MainWindowScene;
using QuillonAppTest::press;
using QuillonAppTest::visible;

namespace {

// A fader held, moved and released as the slider's touch area does it; the
// pacing timer is fired by the test.
class HeldFader
{
public:
    // Looks up the fader's own timer once and keeps both as plain pointers, so the scene must
    // outlive this helper.
    explicit HeldFader(QObject* fader)
        : m_fader(fader)
        , m_timer(child(fader, "paceTimer"))
    { }

    void press() { m_fader->setProperty("pressed", true); }
    void moveTo(double value) { m_fader->setProperty("value", value); }
    void release() { m_fader->setProperty("pressed", false); }
    double value() const { return m_fader->property("value").toDouble(); }
    bool pacing() const { return m_timer->property("running").toBool(); }
    // Emits the timer's signal directly, so its handler runs before this returns. It does so even
    // when the timer is stopped, which the check of a late firing relies on.
    void firePace() { QMetaObject::invokeMethod(m_timer, "triggered"); }

private:
    QObject* m_fader;
    QObject* m_timer;
};

class MasterPanelTest : public ::testing::Test
{
protected:
    // The mixer is marked connected before the window loads, so the scene starts in that state. A
    // failed assertion here keeps the test body from running.
    void SetUp() override
    {
        mixer().setIsDisconnected(false);
        ASSERT_NE(window.load(), nullptr);
        panel = window.find("masterPanel");
        ASSERT_NE(panel, nullptr);
        masterAux = contextObject<Vorp::MasterAux>(window, "masterAux");
        ASSERT_NE(masterAux, nullptr);
    }

    Vorp::MixerModel& mixer() { return window.objects().mixerModel(); }
    // Read afresh at each call. Expected widths are written unscaled and multiplied by this, so at
    // a factor of 1.5 the open panel's 197 becomes 295.5.
    double scale() { return window.scene().root()->property("scaleFactor").toDouble(); }

    // The button toggles the panel, so it is clicked only when the panel is closed; a second click
    // would close it again. The assertion leaves this method only, and the calling test goes on
    // after a failure.
    void expand()
    {
        if (!panel->property("expanded").toBool())
            QMetaObject::invokeMethod(child(panel, "openMasterPanel"), "clicked");
        ASSERT_TRUE(panel->property("expanded").toBool());
    }

    // The two pointers below are found through this window and are not owned by the fixture.
    MainWindowScene window;
    QObject* panel = nullptr;
    Vorp::MasterAux* masterAux = nullptr;
};

} // namespace

TEST_F(MasterPanelTest, OpeningShowsTheMixPanelAndItsOnboardingStep)
{
    auto* item = qobject_cast<QQuickItem*>(panel);
    // The widths below are read straight after each change, so they must not be caught halfway
    // through an animation.
    panel->setProperty("expandAnimation", false);
    EXPECT_FALSE(panel->property("expanded").toBool());
    EXPECT_FALSE(visible(child(panel, "masterMXPanel")));
    expand();
    EXPECT_DOUBLE_EQ(item->width(), 197 * scale());
    EXPECT_TRUE(visible(child(panel, "masterMXPanel")));
    EXPECT_FALSE(visible(child(panel, "masterAUXPanel")));
    // The wizard is one shared instance, reached here without going through the window; opening
    // the panel is what moves it to this step.
    EXPECT_EQ(Vorp::OnBoardingWizard::instance()->stepID(), QStringLiteral("OB_MASTER_CHANNEL"));
    EXPECT_EQ(child(panel, "masterTitle")->property("text").toString(), QStringLiteral("OUTPUT"));
    QMetaObject::invokeMethod(child(panel, "openMasterPanel"), "clicked");
    EXPECT_FALSE(panel->property("expanded").toBool());
    EXPECT_DOUBLE_EQ(item->width(), 60 * scale());
    // Outside mixer mode even the 60-unit closed strip is gone: the width drops to 0 and the title
    // takes its longer form.
    window.objects().applicationState().setInMixerMode(false);
    EXPECT_DOUBLE_EQ(item->width(), 0);
    EXPECT_EQ(child(panel, "masterTitle")->property("text").toString(), QStringLiteral("MIXER OUTPUT"));
}

TEST_F(MasterPanelTest, AuxListOfAWm12ChoosesTheAuxMasterShown)
{
    // This mixer type yields two aux masters, rows auxA1 and auxA2 at indexes 0 and 1. The aux
    // list is filled before the panel switches to it.
    masterAux->updateAuxes(QStringLiteral("wm12"));
    expand();
    press(child(panel, "auxButton"));
    EXPECT_TRUE(mixer().auxSendMode());
    EXPECT_TRUE(panel->property("auxMode").toBool());
    EXPECT_TRUE(visible(child(panel, "masterAUXPanel")));
    EXPECT_FALSE(visible(child(panel, "masterMXPanel")));

    QObject* list = child(panel, "auxListView");
    EXPECT_EQ(list->property("count").toInt(), 2);
    ASSERT_NE(delegateOf(list, QStringLiteral("auxA1")), nullptr);
    // The second row is laid out at the next polish.
    ASSERT_TRUE(QuillonAppTest::waitUntil([&] { return delegateOf(list, QStringLiteral("auxA2")) != nullptr; }));
    EXPECT_EQ(mixer().selectedAuxIndex(), 0);

    // The click travels from the row to the model's selected index, from there to the aux panel's
    // index, and so to the strip it shows. The strip is compared by address, so it must be the
    // very object at index 1, not one with equal values.
    QMetaObject::invokeMethod(delegateOf(list, QStringLiteral("auxA2")), "clicked");
    EXPECT_EQ(mixer().selectedAuxIndex(), 1);
    QObject* auxPanel = child(panel, "masterAUXPanel");
    EXPECT_EQ(auxPanel->property("auxIndex").toInt(), 1);
    Vorp::AuxMasterModel* aux1 = masterAux->auxChannelAt(1);
    EXPECT_EQ(auxPanel->property("strip").value<QObject*>(), aux1);

    // The aux master's own controls.
    aux1->setGain(0.4, true);
    EXPECT_DOUBLE_EQ(child(auxPanel, "auxFader")->property("value").toDouble(), 0.4);
    press(child(auxPanel, "auxMute"));
    EXPECT_TRUE(aux1->mute());
    press(child(auxPanel, "auxSolo"));
    EXPECT_TRUE(aux1->solo());
    // Aux 0 stays unmuted, which shows that the controls act on the chosen aux master alone.
    EXPECT_FALSE(masterAux->auxChannelAt(0)->mute());

    // The down arrow never passes the last row.
    press(child(panel, "auxDownButton"));
    // With two rows the last index is 1, which was already current before the press.
    EXPECT_EQ(list->property("currentIndex").toInt(), 1);
}

TEST_F(MasterPanelTest, MixAndAuxFollowTheAuxSendMode)
{
    masterAux->updateAuxes(QStringLiteral("wm16"));
    expand();
    // The rows run in order, each from the state the one before left. Every row after the first
    // reverses the mode, so a step without effect fails its checks. The first two go through the
    // buttons, the last two through the model.
    const struct
    {
        const char* step;
        bool auxSendMode;
    } steps[] = {
        { "auxButton", true },
        { "mixButton", false },
        { "model on", true },
        { "model off", false },
    };
    for (const auto& s : steps) {
        // Wrapped so that the comparisons below look at the text; comparing the bare pointers
        // would compare addresses.
        const QByteArray step(s.step);
        if (step == "model on" || step == "model off")
            mixer().setAuxSendMode(step == "model on");
        else
            press(child(panel, s.step));
        EXPECT_EQ(mixer().auxSendMode(), s.auxSendMode) << s.step;
        EXPECT_EQ(panel->property("auxMode").toBool(), s.auxSendMode) << s.step;
        // The two modes exclude each other: the mix flag and button must show the opposite of the
        // aux ones after each step.
        EXPECT_EQ(panel->property("mixMode").toBool(), !s.auxSendMode) << s.step;
        EXPECT_EQ(child(panel, "auxButton")->property("checked").toBool(), s.auxSendMode) << s.step;
        EXPECT_EQ(child(panel, "mixButton")->property("checked").toBool(), !s.auxSendMode) << s.step;
        EXPECT_EQ(visible(child(panel, "masterAUXPanel")), s.auxSendMode) << s.step;
    }
}

TEST_F(MasterPanelTest, MetersReadZeroWhileDisconnectedOrOffline)
{
    expand();
    // The aux masters must exist before a level is set on the one at index 0.
    masterAux->updateAuxes(QStringLiteral("wm12"));
    Vorp::MasterChModel* master = mixer().masterChModel();
    // The levels are set once and not touched again. The first row reads them back as 0.7, 0.6 and
    // 0.5, so the zeros in the later rows come from the connection state and not from levels that
    // never arrived.
    master->setVuPostFaderL(0.7);
    master->setVuPostFaderR(0.6);
    masterAux->auxChannelAt(0)->setVuPostFader(0.5);
    QObject* auxPanel = child(panel, "masterAUXPanel");
    const struct
    {
        bool disconnected;
        bool offline;
        double left;
        double right;
        double aux;
    } cases[] = {
        { false, false, 0.7, 0.6, 0.5 },
        { false, true, 0, 0, 0 },
        { true, false, 0, 0, 0 },
        { true, true, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        // Both flags are set in every row, so no row inherits one from the row before.
        mixer().setIsDisconnected(c.disconnected);
        mixer().setInOfflineMode(c.offline);
        EXPECT_DOUBLE_EQ(child(panel, "masterMeterL")->property("level").toDouble(), c.left);
        EXPECT_DOUBLE_EQ(child(panel, "masterMeterR")->property("level").toDouble(), c.right);
        EXPECT_DOUBLE_EQ(child(auxPanel, "auxMeter")->property("level").toDouble(), c.aux);
    }
}

TEST_F(MasterPanelTest, MasterFaderWritesPacedAndItsFinalPosition)
{
    expand();
    Vorp::MasterChModel* master = mixer().masterChModel();
    master->setGain(0.2, true);
    QObject* item = child(panel, "masterFader");
    EXPECT_EQ(child(item, "paceTimer")->property("interval").toInt(), 50);
    HeldFader fader(item);
    EXPECT_DOUBLE_EQ(fader.value(), 0.2);
    // Counts the gain's change signals, which tells one write from several that end at the same
    // value. Gains set by the test itself can be counted too, hence the clearing before each later
    // count.
    QSignalSpy written(master, &Vorp::MasterChModel::gainChanged);

    fader.press();
    fader.moveTo(0.3);
    fader.moveTo(0.4);
    EXPECT_TRUE(fader.pacing());
    // The moves have only started the timer; the model still holds 0.2. When it fires, the latest
    // position, 0.4, is written once and the 0.3 in between is dropped.
    EXPECT_DOUBLE_EQ(master->gain(), 0.2);
    fader.firePace();
    EXPECT_DOUBLE_EQ(master->gain(), 0.4);
    EXPECT_EQ(written.count(), 1);
    // A report during the hold does not move the held fader.
    master->setGain(0.1, true);
    EXPECT_DOUBLE_EQ(fader.value(), 0.4);
    fader.moveTo(0.7);
    // Released before the period ends: the final position is written.
    written.clear();
    fader.release();
    // The release stops the timer and writes 0.7 itself, so the last move is not lost and not
    // written twice.
    EXPECT_FALSE(fader.pacing());
    EXPECT_DOUBLE_EQ(master->gain(), 0.7);
    EXPECT_EQ(written.count(), 1);
    // Not held: the fader follows the model.
    master->setGain(0.5, true);
    EXPECT_DOUBLE_EQ(fader.value(), 0.5);

    // Released at the position last written: nothing more; a timer firing
    // after the release writes nothing either.
    fader.press();
    fader.moveTo(0.9);
    fader.firePace();
    written.clear();
    fader.release();
    EXPECT_EQ(written.count(), 0);
    master->setGain(0.3, true);
    fader.firePace();
    // The fader was last written at 0.9 and the model has since moved to 0.3. A late firing that
    // wrote the old position would bring 0.9 back.
    EXPECT_DOUBLE_EQ(master->gain(), 0.3);
    // A press and release without a move writes nothing.
    written.clear();
    fader.press();
    fader.release();
    EXPECT_EQ(written.count(), 0);
}

TEST_F(MasterPanelTest, AuxFaderFollowsTheChosenAuxMaster)
{
    masterAux->updateAuxes(QStringLiteral("wm16"));
    expand();
    press(child(panel, "auxButton"));
    QObject* item = child(panel, "auxFader");
    // The aux fader is paced at a shorter interval than the master fader's 50.
    EXPECT_EQ(child(item, "paceTimer")->property("interval").toInt(), 20);
    masterAux->auxChannelAt(0)->setGain(0.2, true);
    // Two different gains are in place before the selection changes, so the fader can go from 0.2
    // to 0.6 only by turning to another aux master. This mixer type has to provide an index 2.
    masterAux->auxChannelAt(2)->setGain(0.6, true);
    EXPECT_DOUBLE_EQ(item->property("value").toDouble(), 0.2);
    // Sets the list's current row directly, without needing a laid-out row to click.
    child(panel, "auxListView")->setProperty("currentIndex", 2);
    EXPECT_DOUBLE_EQ(item->property("value").toDouble(), 0.6);
}

// The hidden LanBus button hands the typed text to the model, which puts the
// LanBus word in front.
TEST(MasterLanBusButtonTest, HiddenAndSendsTheTypedText)
{
    // The panel finds its mixer under the name mixerModel, so a stub with that id receives its
    // calls. The stub appends a semicolon to each text: one press gives "0:1;", two would give
    // "0:1;0:1;", so the final check also catches a repeated call.
    QuillonAppTest::QmlScene scene;
    QObject* root = scene.loadText(R"qml(import QtQuick 2.15
import "Components"
Item {
    width: 200
    height: 600
    QtObject {
        id: mixerModel
        objectName: "mixerStub"
        property QtObject masterChModel: QtObject {
            property bool mute
            property real vuPostFaderL
            property real vuPostFaderR
            property real gain
            property string presetName: "ROCK"
        }
        property bool isDisconnected: false
        property bool inOfflineMode: false
        property bool editMixer: false
        property string sent
        function sendLanbusMessage(text) { sent += text + ";" }
    }
    QtObject {
        id: appState
        property bool inMixerMode: true
    }
    MasterMXPanel { anchors.fill: parent }
})qml");
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(visible(child(root, "lanbusTest")));
    child(root, "lanbusTestText")->setProperty("text", QStringLiteral("0:1"));
    press(child(root, "lanbusTestButton"));
    EXPECT_EQ(child(root, "mixerStub")->property("sent").toString(), QStringLiteral("0:1;"));
}

// The real model takes the call (no script error).
TEST_F(MasterPanelTest, LanBusButtonReachesTheModel)
{
    expand();
    EXPECT_FALSE(visible(child(panel, "lanbusTest")));
    // The text passed on is checked with the stub above; here the same press goes to the real
    // mixer model.
    child(panel, "lanbusTestText")->setProperty("text", QStringLiteral("0:1"));
    press(child(panel, "lanbusTestButton"));
}

// The master strip's preset pane steps through the master's presets.
TEST_F(MasterPanelTest, ThePresetPaneStepsTheMastersPresets)
{
    expand();
    Vorp::MasterChModel* master = mixer().masterChModel();
    // The search for the pane is limited to the mix panel.
    QObject* pane = child(child(panel, "masterMXPanel"), "masterPresetPane");
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(visible(pane));
    EXPECT_EQ(pane->property("presetName").toString(), QStringLiteral("ROCK"));
    QMetaObject::invokeMethod(child(pane, "nextPreset"), "clicked");
    // Checked in the model and in the pane, since the step must reach the model and come back to
    // the display.
    EXPECT_EQ(master->presetName(), QStringLiteral("COUNTRY"));
    EXPECT_EQ(pane->property("presetName").toString(), QStringLiteral("COUNTRY"));
    QMetaObject::invokeMethod(child(pane, "previousPreset"), "clicked");
    EXPECT_EQ(pane->property("presetName").toString(), QStringLiteral("ROCK"));
}

// Each of the master's preset names is read whole, clear of the arrows.
TEST_F(MasterPanelTest, ThePresetNameStandsWholeBetweenTheArrows)
{
    panel->setProperty("expandAnimation", false);
    expand();
    QObject* pane = child(child(panel, "masterMXPanel"), "masterPresetPane");
    ASSERT_NE(pane, nullptr);
    auto* label = qobject_cast<QQuickItem*>(child(pane, "presetLabel"));
    auto* previous = qobject_cast<QQuickItem*>(child(pane, "previousPreset"));
    auto* next = qobject_cast<QQuickItem*>(child(pane, "nextPreset"));
    // The casts give null for anything that is not a visual item, so this guards the geometry read
    // below.
    ASSERT_TRUE(label != nullptr && previous != nullptr && next != nullptr);
    Vorp::MasterChModel* master = mixer().masterChModel();
    // The preset advances after each pass, so the two passes see two successive names.
    for (int step = 0; step < 2; ++step, master->setNextPreset()) {
        SCOPED_TRACE(master->presetName().toStdString());
        EXPECT_EQ(label->property("text").toString(), master->presetName());
        EXPECT_FALSE(label->property("truncated").toBool());
        // Takes the text as centred vertically in its label. A label at 40, 60 high, with text 20
        // high puts the text from 60 to 80; the upper arrow must then end by 60 and the lower one
        // start at 80 or below. The positions are comparable only while the three items share a
        // parent.
        const qreal textTop = label->y() + (label->height() - label->property("contentHeight").toReal()) / 2;
        EXPECT_GE(textTop, previous->y() + previous->height());
        EXPECT_LE(textTop + label->property("contentHeight").toReal(), next->y());
    }
}
