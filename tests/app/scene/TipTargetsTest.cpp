#include "QmlScene.h"
#include "SceneChecks.h"
#include "SceneInput.h"

#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"
#include "shell/ApplicationState.h"
#include "shell/OnBoardingWizard.h"

#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtQuick/QQuickItem>

#include <gtest/gtest.h>

#include <functional>

using QuillonAppTest::centreOf;
using QuillonAppTest::child;
using QuillonAppTest::MainWindowScene;
using QuillonAppTest::press;
using QuillonAppTest::sceneRectOf;
using QuillonAppTest::visible;
using QuillonAppTest::waitUntil;

namespace {

// How far apart two rectangles are; 0 when they touch or overlap.
double gap(const QRectF& a, const QRectF& b)
{
    const double dx = std::max({ 0.0, a.left() - b.right(), b.left() - a.right() });
    const double dy = std::max({ 0.0, a.top() - b.bottom(), b.top() - a.bottom() });
    return std::max(dx, dy);
}

// A connected wm16 in mixer mode, set-up, every tip unseen, the main window
// at the size the screenshots take.
class TipTargetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vorp::AppSettings& settings = window.objects().appSettings();
        settings.setShowSystemOnBoarding(false);
        settings.setShowMixerOnBoarding(false);
        settings.setShowSpeakerOnBoarding(false);
        ASSERT_NE(window.load(), nullptr);
        // After the load: the scene's start chooses the mode and the mixer
        // from the saved systems, of which there are none.
        mixer().finishLoading(QString(), Vorp::MixerModel::WM16);
        mixer().setIsDisconnected(false);
        window.objects().applicationState().setInMixerMode(true);
        window.scene().window()->resize(1366, 768);
        // A first start opens the lobby over the mixer page; the user leaves
        // it with a system chosen.
        QObject* lobby = window.find("lobbyOverlay");
        QMetaObject::invokeMethod(lobby, "close");
        ASSERT_TRUE(waitUntil([&] { return !visible(lobby); }));
        // A popup: an object beside the items, not an item.
        tip = window.find("onboardingBase");
        ASSERT_NE(tip, nullptr);
        tip->setProperty("fadeDuration", 1);
        wizard()->reset();
    }

    void TearDown() override { wizard()->reset(); }

    static Vorp::OnBoardingWizard* wizard() { return Vorp::OnBoardingWizard::instance(); }
    Vorp::MixerModel& mixer() { return window.objects().mixerModel(); }
    QQuickItem* target() const { return tip->property("hilitItem").value<QQuickItem*>(); }
    QString targetName() const { return target() ? target()->objectName() : QString(); }
    // The tip as drawn: its popup item in the window's overlay.
    QRectF tipRect() const
    {
        const QPointF at(tip->property("x").toDouble(), tip->property("y").toDouble());
        return QRectF(at, QSizeF(tip->property("width").toDouble(), tip->property("height").toDouble()));
    }
    QQuickItem* tipPart(const char* name) const { return qobject_cast<QQuickItem*>(child(tip, name)); }

    // The tip is up on that step, at the item of that name, framed, next to
    // it and with its text inside its box.
    void expectAt(const char* step, const char* name, double maxGap = 20)
    {
        SCOPED_TRACE(step);
        ASSERT_TRUE(waitUntil([&] {
            return visible(tip) && wizard()->stepID() == QLatin1String(step) && targetName() == QLatin1String(name)
                && sceneRectOf(target()).intersects(QRectF(0, 0, 1366, 768));
        })) << "shown "
            << visible(tip) << " at " << wizard()->stepID().toStdString() << " on " << targetName().toStdString();
        ASSERT_TRUE(waitUntil([&] { return gap(tipRect(), sceneRectOf(target())) <= maxGap; }))
            << "tip " << tipRect().x() << "," << tipRect().y() << " target " << sceneRectOf(target()).x() << ","
            << sceneRectOf(target()).y();
        QQuickItem* frame = tipPart("tipHighlight");
        ASSERT_NE(frame, nullptr);
        // The frame follows a target that is still sliding in.
        EXPECT_TRUE(waitUntil(
            [&] { return frame->isVisible() && sceneRectOf(frame).contains(sceneRectOf(target()).center()); }));
        QQuickItem* text = tipPart("tipText");
        EXPECT_LE(text->property("paintedHeight").toDouble(), text->height() + 1);
        EXPECT_LE(text->property("paintedWidth").toDouble(), text->width() + 1);
        EXPECT_TRUE(QRectF(0, 0, 1366, 768).contains(tipRect()));
        expectPointingAt(sceneRectOf(target()));
    }

    // The tip's icon, turned towards the target, lies level with it across
    // the turn, and the tip leaves the target free where the window has room
    // beside it (whole pixels may touch it by up to two).
    void expectPointingAt(const QRectF& aim)
    {
        const QRectF tipArea = tipRect();
        const QRectF icon = sceneRectOf(tipPart("tipIcon"));
        const int turn = qRound(tipPart("tipIcon")->rotation());
        if (turn == 0 || turn == 180 || turn == -180) {
            EXPECT_GE(icon.center().x(), aim.left() - 1) << "icon " << icon.center().x() << " target " << aim.left();
            EXPECT_LE(icon.center().x(), aim.right() + 1) << "icon " << icon.center().x() << " target " << aim.right();
        } else {
            EXPECT_GE(icon.center().y(), aim.top() - 1) << "icon " << icon.center().y() << " target " << aim.top();
            EXPECT_LE(icon.center().y(), aim.bottom() + 1)
                << "icon " << icon.center().y() << " target " << aim.bottom();
        }
        const bool room = aim.width() + tipArea.width() <= 1366 || aim.height() + tipArea.height() <= 768;
        if (room) {
            EXPECT_FALSE(tipArea.adjusted(2, 2, -2, -2).intersects(aim))
                << "tip " << tipArea.x() << "," << tipArea.y() << " " << tipArea.width() << "x" << tipArea.height()
                << " target " << aim.x() << "," << aim.y() << " " << aim.width() << "x" << aim.height();
        }
    }

    void next() { press(tipPart("tipNextButton")); }

    // Steps the user has been through already.
    static void seen(std::initializer_list<const char*> steps)
    {
        for (const char* step : steps)
            wizard()->setShown(QString::fromLatin1(step), true);
    }

    // The instrument and channel tours, as after a first session; the
    // connect's first tip, up over the first strip, is skipped as a user
    // skips it.
    void seenTheChannelTour()
    {
        if (visible(tip)) {
            press(tipPart("tipSkipButton"));
            ASSERT_TRUE(waitUntil([&] { return !visible(tip); }));
        }
        seen({ "OB_ADD_INSTRUMENT", "OB_INSTRUMENT_TYPE", "OB_INSTRUMENT", "OB_CHANNEL_STRIP", "OB_CHANNEL_MENU",
            "OB_EDIT_ACTION", "OB_DELETE_ACTION", "OB_GROUP_ACTION", "OB_PAIR_ACTION", "OB_DYNAMICS_ACTION",
            "OB_MASTER_BUTTON", "OB_MASTER_CHANNEL" });
    }

    // The item of that name once the user can see it (popups included).
    QQuickItem* shown(const char* name)
    {
        QQuickItem* found = nullptr;
        const bool seen = waitUntil([&] {
            found = QuillonAppTest::findItem(window.scene().window()->contentItem(), name);
            return found && found->isVisible() && found->width() > 0;
        });
        EXPECT_TRUE(seen) << name;
        return seen ? found : nullptr;
    }

    // A click at the middle of the item of that name, as the user makes it.
    void clickOn(const char* name)
    {
        QQuickItem* item = shown(name);
        ASSERT_NE(item, nullptr) << name;
        QuillonAppTest::click(window.scene().window(), centreOf(item));
    }

    MainWindowScene window;
    QObject* tip = nullptr;
};

} // namespace

// The mixer tour from the first strip to the mode popup, by the tip's Next:
// each tip points at the item it speaks of.
TEST_F(TipTargetsTest, TheMixerTourPointsAtEachItem)
{
    mixer().addInstrumentAtChannelSlot(0, 10, 1);
    const struct
    {
        const char* step;
        const char* target;
    } tour[] = {
        { "OB_CHANNEL_STRIP", "channelStrip1" },
        { "OB_CHANNEL_MENU", "btnChannelActions1" },
        { "OB_EDIT_ACTION", "editActionBtn1" },
        { "OB_DELETE_ACTION", "deleteActionBtn1" },
        { "OB_GROUP_ACTION", "groupActionBtn1" },
        { "OB_PAIR_ACTION", "pairActionBtn1" },
        { "OB_DYNAMICS_ACTION", "dynamicsActionBtn1" },
        { "OB_MASTER_BUTTON", "openMasterPanel" },
        { "OB_MASTER_CHANNEL", "masterContent" },
        { "OB_DEVICE_VIEW_BUTTON", "deviceViewButton" },
        { "OB_DEVICE_VIEW", "inputGrid" },
        { "OB_LANBUS", "checkConnectionsButton" },
        { "OB_SETUP_GOLIVE", "goLiveToggleButton" },
        { "OB_MINI_CHANNEL_BUTTON", "deviceViewButton" },
        { "OB_MINI_CHANNEL", "miniModeView" },
        { "OB_LANDING_PAGE_BUTTON", "modeSwitch" },
    };
    for (const auto& stop : tour) {
        expectAt(stop.step, stop.target);
        next();
    }
    ASSERT_TRUE(waitUntil([&] { return visible(tip) && wizard()->stepID() == QLatin1String("OB_LANDING_POPUP"); }));
    EXPECT_TRUE(visible(window.find("landingPageModePopup")));
}

// Opening channel 1's dynamics view explains its three tabs, each tip at its
// tab with that tab open.
TEST_F(TipTargetsTest, TheDynamicsViewExplainsItsTabs)
{
    seenTheChannelTour();
    mixer().addInstrumentAtChannelSlot(0, 10, 1);
    clickOn("btnChannelActions1");
    clickOn("dynamicsActionBtn1");

    const char* steps[][2] = { { "OB_EQ", "eqTab" }, { "OB_DYN", "dynamicsTab" }, { "OB_FX", "fxTab" } };
    for (int tab = 0; tab < 3; ++tab) {
        expectAt(steps[tab][0], steps[tab][1]);
        QQuickItem* tabs = shown("dynamicsTabs");
        EXPECT_EQ(tabs ? tabs->property("currentIndex").toInt() : -1, tab);
        if (tab < 2)
            next();
    }
    EXPECT_EQ(tipPart("tipNextButton")->property("text").toString(), QStringLiteral("Done"));
}

// Grouping and pairing from the channel menu: the tip points at a strip's
// selection button from the step's side, past the strips in view, so the
// buttons of the next strips stay free to press and every strip's names
// readable; then at the bar's button.
TEST_F(TipTargetsTest, SelectionTipsPointAtTheSelectionThenAtTheBarButton)
{
    const struct
    {
        const char* action;
        const char* step;
        const char* done;
        const char* doneTarget;
    } cases[] = {
        { "groupActionBtn2", "OB_GROUPING_BUTTON", "OB_GROUPING_DONE", "multiGroupButton" },
        { "pairActionBtn2", "OB_PAIRING_BUTTON", "OB_PAIRING_DONE", "multiPairButton" },
    };
    seenTheChannelTour();
    for (int slot = 0; slot < 4; ++slot)
        mixer().addInstrumentAtChannelSlot(slot, 10, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        clickOn("btnChannelActions2");
        clickOn(c.action);
        expectAt(c.step, "groupSelectButton", 400);
        QVariant covered;
        QMetaObject::invokeMethod(tip, "coveredLabels", Q_RETURN_ARG(QVariant, covered));
        EXPECT_TRUE(covered.toList().isEmpty()) << covered.toStringList().join(", ").toStdString();
        QList<QQuickItem*> buttons;
        for (int strip = 1; strip <= 4; ++strip) {
            QQuickItem* delegate = QuillonAppTest::findItem(
                window.scene().window()->contentItem(), qPrintable(QStringLiteral("channelStrip%1").arg(strip)));
            ASSERT_NE(delegate, nullptr);
            buttons << QuillonAppTest::findItem(delegate, "groupSelectButton");
            ASSERT_TRUE(visible(buttons.last()));
            EXPECT_FALSE(tipRect().intersects(sceneRectOf(buttons.last()))) << "CH" << strip;
        }
        // The button of the strip whose menu was used, not the first strip's.
        EXPECT_EQ(target(), buttons.at(1));
        // The user presses CH3's button through the place the tip kept free.
        QuillonAppTest::click(window.scene().window(), centreOf(buttons.at(2)));
        EXPECT_TRUE(waitUntil([&] { return mixer().channelAt(2)->property("selectedforGrouping").toBool(); }));
        next();
        expectAt(c.done, c.doneTarget);
        press(tipPart("tipNextButton"));
        ASSERT_TRUE(waitUntil([&] { return !visible(tip); }));
        press(shown("multiCancelButton"));
        ASSERT_TRUE(waitUntil([&] { return !mixer().multiSelectMode(); }));
    }
}

// The mode popup's tip goes with the popup once the user has chosen a mode.
TEST_F(TipTargetsTest, TheModeTipLeavesWithItsPopup)
{
    seenTheChannelTour();
    clickOn("modeSwitch");
    ASSERT_TRUE(waitUntil([&] { return visible(tip) && wizard()->stepID() == QLatin1String("OB_LANDING_POPUP"); }));
    clickOn("speakerModeButton");
    EXPECT_FALSE(window.objects().applicationState().inMixerMode());
    EXPECT_TRUE(waitUntil([&] { return !visible(tip); }));
    EXPECT_TRUE(wizard()->isStepShown(QStringLiteral("OB_LANDING_POPUP")));
}

// The discovery icon's first click shows its tip below it, the pointer
// turned up at the icon; the go-live tip's hand sits under the switch.
TEST_F(TipTargetsTest, TheTopBarTipsPointAtTheirItems)
{
    QQuickItem* icon = shown("discoImage");
    ASSERT_NE(icon, nullptr);
    clickOn("discoImage");
    expectAt("OB_DEVICE_DISCOVERY", "discoImage");
    const QRectF pointer = sceneRectOf(tipPart("tipIcon"));
    EXPECT_GE(pointer.top(), sceneRectOf(icon).bottom());
    EXPECT_NEAR(pointer.center().x(), sceneRectOf(icon).center().x(), sceneRectOf(icon).width());
    press(tipPart("tipNextButton"));
    ASSERT_TRUE(waitUntil([&] { return visible(window.find("devicesDiscoveredListPopup")); }));
    QMetaObject::invokeMethod(window.find("devicesDiscoveredListPopup"), "close");

    QQuickItem* goLive = shown("goLiveToggleButton");
    ASSERT_NE(goLive, nullptr);
    clickOn("goLiveToggleButton");
    expectAt("OB_SETUP_GOLIVE", "goLiveToggleButton");
    const QRectF hand = sceneRectOf(tipPart("tipIcon"));
    EXPECT_GE(hand.center().x(), sceneRectOf(goLive).left());
    EXPECT_LE(hand.center().x(), sceneRectOf(goLive).right());
    EXPECT_GE(hand.top(), sceneRectOf(goLive).bottom());
}

// The go-live switch shows the mode whoever sets it: after going live, Menu
// → Tips (whose first tip sets the screen up) or a mixer that drops brings
// set-up back; the switch reads "Setup" again and one click goes live.
TEST_F(TipTargetsTest, TheGoLiveSwitchFollowsTheModeWhoeverSetsIt)
{
    seenTheChannelTour();
    QObject* menu = window.find("hamburgerMenu");
    ASSERT_NE(menu, nullptr);
    QQuickItem* goLive = shown("goLiveToggleButton");
    ASSERT_NE(goLive, nullptr);
    Vorp::ApplicationState& state = window.objects().applicationState();
    const struct
    {
        const char* way;
        std::function<void()> setUp;
    } ways[] = {
        { "Menu, Tips", [&] { QMetaObject::invokeMethod(menu, "trigger", Q_ARG(QVariant, 4)); } },
        { "the mixer drops",
            [&] {
                mixer().setIsDisconnected(true);
                mixer().setIsDisconnected(false);
            } },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        ASSERT_EQ(state.appMode(), Vorp::ApplicationState::SetupMode);
        ASSERT_TRUE(goLive->property("checked").toBool());
        clickOn("goLiveToggleButton");
        ASSERT_EQ(state.appMode(), Vorp::ApplicationState::GoLiveMode);
        EXPECT_FALSE(goLive->property("checked").toBool()) << "reads Go Live";

        way.setUp();
        ASSERT_EQ(state.appMode(), Vorp::ApplicationState::SetupMode);
        EXPECT_TRUE(goLive->property("checked").toBool()) << "reads Setup";
        clickOn("goLiveToggleButton");
        EXPECT_EQ(state.appMode(), Vorp::ApplicationState::GoLiveMode) << "one click goes live";
        EXPECT_FALSE(goLive->property("checked").toBool());

        state.setAppMode(Vorp::ApplicationState::SetupMode);
        if (visible(tip))
            press(tipPart("tipSkipButton"));
        ASSERT_TRUE(waitUntil([&] { return !visible(tip); }));
    }
}

// A strip the tip points at leaves the list (its input grouped, or another
// system opened): the list releases its delegate, which is deleted later.
// The tip lets go of it and points at the strip now in its place; what is
// left of the old one (its texts went with its context) is never read.
TEST_F(TipTargetsTest, TheTipLetsGoOfAStripTheListReleased)
{
    mixer().addInstrumentAtChannelSlot(0, 10, 1);
    mixer().addInstrumentAtChannelSlot(1, 10, 1);
    expectAt("OB_CHANNEL_STRIP", "channelStrip1");
    QPointer<QQuickItem> old = target();
    QQuickItem* list = old->parentItem()->parentItem();
    mixer().group(0, 1);
    // Laid out again, the list releases the strip.
    ASSERT_TRUE(QMetaObject::invokeMethod(list, "forceLayout"));
    ASSERT_FALSE(old.isNull());
    ASSERT_EQ(old->parentItem(), nullptr) << "released";
    QMetaObject::invokeMethod(tip, "placeNow");
    expectAt("OB_CHANNEL_STRIP", "channelStrip1");
    EXPECT_NE(target(), old.data());
}
