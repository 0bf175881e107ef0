#include "SceneChecks.h"
#include "SceneInput.h"

#include "mixer/GlobalFXModel.h"
#include "mixer/MixerModel.h"
#include "shell/OnBoardingWizard.h"

#include <QtCore/QRectF>
#include <QtGui/QWheelEvent>
#include <QtQuick/QQuickItem>

#include <gtest/gtest.h>

#include <functional>

using QuillonAppTest::centreOf;
using QuillonAppTest::findItem;
using QuillonAppTest::MainWindowScene;
using QuillonAppTest::sceneRectOf;
using QuillonAppTest::visible;
using QuillonAppTest::waitUntil;

namespace {

// A connected wm16 in set-up mode with an instrument on its first ten
// inputs, the tips seen, in the window the screenshots take.
class StripListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Vorp::AppSettings& settings = window.objects().appSettings();
        settings.setShowSystemOnBoarding(false);
        settings.setShowMixerOnBoarding(false);
        ASSERT_NE(window.load(), nullptr);
        window.scene().window()->resize(1366, 768);
        mixer().finishLoading(QString(), Vorp::MixerModel::WM16);
        mixer().setIsDisconnected(false);
        window.objects().applicationState().setInMixerMode(true);
        QObject* lobby = window.find("lobbyOverlay");
        QMetaObject::invokeMethod(lobby, "close");
        ASSERT_TRUE(waitUntil([&] { return !visible(lobby); }));
        markEveryTipSeen();
        for (int slot = 0; slot < 10; ++slot)
            mixer().addInstrumentAtChannelSlot(slot, 10, 1);
        list = qobject_cast<QQuickItem*>(window.find("chList"));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(waitUntil([&] { return list->isVisible() && strip(1) != nullptr; }));
    }

    void TearDown() override { Vorp::OnBoardingWizard::instance()->reset(); }

    static void markEveryTipSeen()
    {
        Vorp::OnBoardingWizard* wizard = Vorp::OnBoardingWizard::instance();
        for (const char* step : { "OB_ADD_INSTRUMENT", "OB_INSTRUMENT_TYPE", "OB_INSTRUMENT", "OB_CHANNEL_STRIP",
                 "OB_CHANNEL_MENU", "OB_EDIT_ACTION", "OB_DELETE_ACTION", "OB_GROUP_ACTION", "OB_PAIR_ACTION",
                 "OB_DYNAMICS_ACTION", "OB_MASTER_BUTTON", "OB_MASTER_CHANNEL", "OB_EQ", "OB_DYN", "OB_FX" })
            wizard->setShown(QString::fromLatin1(step), true);
    }

    Vorp::MixerModel& mixer() { return window.objects().mixerModel(); }
    QQuickItem* strip(int number) const
    {
        return findItem(list, qPrintable(QStringLiteral("channelStrip%1").arg(number)));
    }
    QQuickWindow* quickWindow() { return window.scene().window(); }
    double contentX() const { return list->property("contentX").toDouble(); }

    // A turn of the mouse wheel by one notch, as a mouse without a
    // horizontal wheel sends it.
    void wheel(QPointF at, int notches)
    {
        QWheelEvent event(at, quickWindow()->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, -120 * notches),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(quickWindow(), &event);
    }

    // A press, moves and a release a frame apart each, as a hand makes
    // them: the list tells a drag from a click by the time between them.
    void swipe(QPointF from, QPointF to)
    {
        const int steps = 10;
        for (int i = 0; i <= steps + 1; ++i) {
            const QEvent::Type type
                = i == 0 ? QEvent::MouseButtonPress : (i > steps ? QEvent::MouseButtonRelease : QEvent::MouseMove);
            const QPointF at = from + (to - from) * std::min(i, steps) / steps;
            QMouseEvent event(type, at, quickWindow()->mapToGlobal(at.toPoint()), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            event.setTimestamp(++clock * 16);
            QGuiApplication::sendEvent(quickWindow(), &event);
        }
    }
    unsigned long clock = 1000;

    // The action of a strip's menu chosen as the user does: the list
    // scrolled (by scroll) until the menu button is in reach, a click on it,
    // then on the action.
    void chooseFromMenu(int number, const char* action, const std::function<void()>& scroll)
    {
        const QByteArray menuName = QStringLiteral("btnChannelActions%1").arg(number).toLatin1();
        QQuickItem* menu = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            scroll();
            menu = findItem(list, menuName.constData());
            return menu != nullptr && shownArea().contains(sceneRectOf(menu));
        }));
        QuillonAppTest::click(quickWindow(), centreOf(menu));
        QQuickItem* choice = nullptr;
        const QByteArray actionName = QStringLiteral("%1%2").arg(QLatin1String(action)).arg(number).toLatin1();
        ASSERT_TRUE(waitUntil([&] {
            choice = findItem(quickWindow()->contentItem(), actionName.constData());
            return visible(choice);
        }));
        QuillonAppTest::click(quickWindow(), centreOf(choice));
    }

    // The user's view of the list: the part of the window it shows.
    QRectF shownArea() const { return sceneRectOf(list); }

    MainWindowScene window;
    QQuickItem* list = nullptr;
};

} // namespace

// The wheel over a strip moves the list on and back; it stops at the ends.
TEST_F(StripListTest, TheWheelScrollsTheStrips)
{
    ASSERT_EQ(contentX(), 0);
    const QPointF overStrip = centreOf(findItem(strip(2), "btnChannelActions2"));
    wheel(overStrip, 1);
    EXPECT_TRUE(waitUntil([&] { return contentX() > 0; }));
    const double moved = contentX();
    wheel(overStrip, 100);
    EXPECT_TRUE(waitUntil([&] { return contentX() > moved; }));
    const double end = list->property("contentWidth").toDouble() - list->width();
    EXPECT_LE(contentX(), end + 1);
    wheel(overStrip, -100);
    EXPECT_TRUE(waitUntil([&] { return contentX() == 0; }));
}

// Dragging a strip sideways by one of its labels scrolls the list, as
// dragging an empty slot does.
TEST_F(StripListTest, DraggingAStripScrollsTheStrips)
{
    QQuickItem* label = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        label = strip(3) ? QuillonAppTest::itemShowing(strip(3), QStringLiteral("CH 3")) : nullptr;
        return label != nullptr;
    }));
    const QPointF from = centreOf(label);
    swipe(from, from - QPointF(300, 0));
    EXPECT_TRUE(waitUntil([&] { return contentX() > 100; })) << contentX();
    // Nothing moved in the mixer: a drag of the list is no edit.
    EXPECT_EQ(mixer().channelAt(2)->property("channelIndex").toInt(), 2);
}

// The settings and the advanced settings of any strip open inside the
// window, their collapse button in reach.
TEST_F(StripListTest, StripPanelsOpenOnScreen)
{
    const struct
    {
        const char* action;
        const char* collapse;
    } panels[] = { { "editActionBtn", "closeButton" }, { "dynamicsActionBtn", "collapseButton" } };
    for (const auto& panel : panels) {
        for (const int number : { 4, 8, 10 }) {
            SCOPED_TRACE(testing::Message() << panel.action << number);
            // The strip in reach, as the user scrolls to it: at the right
            // edge when it is past it.
            QMetaObject::invokeMethod(list, "positionViewAtBeginning");
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, number - 1), Q_ARG(int, 4));
            ASSERT_NO_FATAL_FAILURE(chooseFromMenu(number, panel.action, [] {}));
            QQuickItem* opened = strip(number);
            QQuickItem* collapse = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                collapse = findItem(opened, panel.collapse);
                return visible(collapse) && shownArea().contains(sceneRectOf(opened).adjusted(1, 1, -1, -1))
                    && shownArea().contains(sceneRectOf(collapse));
            })) << "strip "
                << sceneRectOf(opened).left() << "-" << sceneRectOf(opened).right() << " shown " << shownArea().left()
                << "-" << shownArea().right();
            QuillonAppTest::click(quickWindow(), centreOf(collapse));
            ASSERT_TRUE(waitUntil([&] { return !visible(findItem(opened, panel.collapse)); }));
        }
    }
}

// An effect return's settings, opened from its menu with the list scrolled
// to its end, open inside the list: on a wm12 offline, and on a connected
// wm16 with the output panel open beside the list.
TEST_F(StripListTest, AnEffectReturnsSettingsOpenOnScreen)
{
    const struct
    {
        Vorp::MixerModel::WMModel model;
        bool offline;
        bool outputsOpen;
    } cases[] = { { Vorp::MixerModel::WM12, true, false }, { Vorp::MixerModel::WM16, false, true } };
    QObject* master = window.find("masterPanel");
    ASSERT_NE(master, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << (c.offline ? " offline" : "")
                                        << (c.outputsOpen ? " outputs open" : ""));
        mixer().finishLoading(QString(), c.model);
        mixer().setInOfflineMode(c.offline);
        master->setProperty("expandAnimation", false);
        master->setProperty("showContent", c.outputsOpen);
        master->setProperty("expanded", c.outputsOpen);
        const int number = mixer().fxChannelAt(1)->property("channelIndex").toInt() + 1;
        ASSERT_NO_FATAL_FAILURE(
            chooseFromMenu(number, "dynamicsActionBtn", [&] { QMetaObject::invokeMethod(list, "positionViewAtEnd"); }));
        QQuickItem* opened = strip(number);
        QQuickItem* settings = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            settings = findItem(opened, "fxSettingsLoader");
            return visible(settings) && shownArea().contains(sceneRectOf(opened).adjusted(1, 1, -1, -1));
        })) << "strip "
            << sceneRectOf(opened).left() << "-" << sceneRectOf(opened).right() << " shown " << shownArea().left()
            << "-" << shownArea().right();
        QuillonAppTest::click(quickWindow(), centreOf(findItem(opened, "collapseButton")));
        ASSERT_TRUE(waitUntil([&] { return !visible(findItem(opened, "collapseButton")); }));
    }
}
