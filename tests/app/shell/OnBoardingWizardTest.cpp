/*
 * Walks through the guided tour's tips and checks which step is current, which buttons are offered
 * and which steps are stored as seen. Showing a step makes it current and announces it, closing it
 * marks it as seen, and next or back moves along a fixed chain. Seen marks go to the settings, so
 * many checks read those instead of asking the wizard. A series is a stretch of a chain that can
 * be skipped or shown on its own. The tests close the popup before pressing most buttons, as that
 * order decides the marks and the resume offer.
 */
#include "shell/OnBoardingWizard.h"
#include "ApplicationSettingsTest.h"
#include "NetworkSandbox.h"
#include "mixerlink/MixerConnect.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSettings>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Vorp::OnBoardingWizard;

// The order matters: it is the exact sequence that next is expected to follow from the first step.
const QStringList mixerTour = { "OB_ADD_INSTRUMENT", "OB_INSTRUMENT_TYPE", "OB_INSTRUMENT", "OB_CHANNEL_STRIP",
    "OB_CHANNEL_MENU", "OB_EDIT_ACTION", "OB_DELETE_ACTION", "OB_GROUP_ACTION", "OB_PAIR_ACTION", "OB_DYNAMICS_ACTION",
    "OB_MASTER_BUTTON", "OB_MASTER_CHANNEL", "OB_DEVICE_VIEW_BUTTON", "OB_DEVICE_VIEW", "OB_LANBUS", "OB_SETUP_GOLIVE",
    "OB_MINI_CHANNEL_BUTTON", "OB_MINI_CHANNEL", "OB_LANDING_PAGE_BUTTON", "OB_LANDING_POPUP" };
const QStringList speakerTour = { "OB_FULL_SYSTEM_NOACTION", "OB_MONITOR_AREA", "OB_DISCOVERED_SPEAKERS",
    "OB_SPEAKER_DRAG_DROP", "OB_SPEAKER_PLACED", "OB_SPEAKER_GOLIVE", "OB_FULL_SYSTEM", "OB_MASTER_STRIP",
    "OB_MASTER_STRIP_EQ", "OB_SPEAKER_MAIN_GROUP", "OB_SPEAKER_IN_SYSTEM", "OB_SPEAKER_IN_MONITOR" };
// Several short chains in one list, not a tour. It is used where a test has to reach every step
// and the order plays no part.
const QStringList shortChains = { "OB_GROUPING_BUTTON", "OB_GROUPING_DONE", "OB_PAIRING_BUTTON", "OB_PAIRING_DONE",
    "OB_EQ", "OB_DYN", "OB_FX", "OB_DEVICE_DISCOVERY" };

// Reads the settings directly, so a mark that the wizard kept just in memory would not pass. A
// step without an entry counts as unseen.
bool storedShown(const QString& stepID)
{
    return QSettings().value(QStringLiteral("OB/") + stepID, false).toBool();
}

class OnBoardingWizardTest : public QuillonAppTest::ApplicationSettingsTest
{
protected:
    void SetUp() override
    {
        ApplicationSettingsTest::SetUp();
        // Made here and not as a plain member, so that the base class has prepared the settings
        // before the wizard is built.
        wizard = std::make_unique<OnBoardingWizard>();
    }

    // The tip popup: it closes (hide) before the button's own call.
    void press(void (OnBoardingWizard::*button)())
    {
        // Closing marks the current step as seen and offers resume; the button's call that follows
        // then withdraws the offer. Calling next alone would skip that first half.
        wizard->hide();
        (wizard.get()->*button)();
    }

    std::unique_ptr<OnBoardingWizard> wizard;
};

} // namespace

TEST_F(OnBoardingWizardTest, EveryStepStartsUnseen)
{
    for (const QStringList& steps : { mixerTour, speakerTour, shortChains })
        for (const QString& step : steps)
            EXPECT_FALSE(wizard->isStepShown(step)) << step.toStdString();
    // 20, 12 and 8 steps. The total guards the lists above: a step dropped from one of them would
    // otherwise go untested without notice.
    EXPECT_EQ(mixerTour.size() + speakerTour.size() + shortChains.size(), 40);
    // An unknown step is reported as unseen and is not treated as an error.
    EXPECT_FALSE(wizard->isStepShown(QStringLiteral("OB_UNKNOWN")));
    EXPECT_EQ(wizard->getCurrentSeriesID(), QString());
    EXPECT_TRUE(wizard->backVisible());
    EXPECT_TRUE(wizard->nextVisible());
    EXPECT_FALSE(wizard->resumeVisible());
}

TEST_F(OnBoardingWizardTest, NextWalksTheToursInOrder)
{
    for (const QStringList& tour : { mixerTour, speakerTour }) {
        QSignalSpy current(wizard.get(), &OnBoardingWizard::currentStepChanged);
        wizard->show(tour.front());
        // The first step comes from show, so a tour of 20 steps takes 19 presses.
        for (int i = 1; i < tour.size(); ++i)
            press(&OnBoardingWizard::next);
        QStringList walked;
        for (const QList<QVariant>& arguments : current)
            walked << arguments.at(0).toString();
        EXPECT_EQ(walked, tour);
        EXPECT_FALSE(wizard->nextVisible());
        EXPECT_TRUE(wizard->backVisible());
        // Each step that was left is stored as seen. The last one is still open, so it gets its
        // mark only when it is closed.
        for (int i = 0; i + 1 < tour.size(); ++i)
            EXPECT_TRUE(storedShown(tour.at(i))) << tour.at(i).toStdString();
        EXPECT_FALSE(storedShown(tour.back()));
        // At the end of a chain next only marks the last step.
        press(&OnBoardingWizard::next);
        EXPECT_EQ(wizard->stepID(), tour.back());
        EXPECT_TRUE(storedShown(tour.back()));
    }
}

TEST_F(OnBoardingWizardTest, ButtonsAndFlagsThroughTheTable)
{
    // One action and the state expected after it. The two lists name just the steps of interest
    // for that row, and both are checked against the settings.
    struct Row
    {
        const char* what;
        std::function<void()> act;
        const char* stepID;
        bool back;
        bool next;
        bool resume;
        QStringList shown;
        QStringList unshown;
    };
    OnBoardingWizard& w = *wizard;
    // The rows build on each other and must keep their order. With the second argument of show
    // set, the buttons stop at the series: "OB_MASTER_CHANNEL" ends its series and loses next,
    // while "OB_DISCOVERED_SPEAKERS" begins one and loses back. Showing a seen step leaves the tip
    // on screen and its identifier alone but moves the starting point, so the next call goes from
    // "OB_MASTER_CHANNEL" to "OB_DEVICE_VIEW_BUTTON".
    const Row rows[] = {
        { "show the first tip", [&] { w.show("OB_ADD_INSTRUMENT"); }, "OB_ADD_INSTRUMENT", false, true, false, {},
            { "OB_ADD_INSTRUMENT" } },
        { "next after the popup closed", [&] { press(&OnBoardingWizard::next); }, "OB_INSTRUMENT_TYPE", true, true,
            false, { "OB_ADD_INSTRUMENT" }, { "OB_INSTRUMENT_TYPE" } },
        { "next again", [&] { press(&OnBoardingWizard::next); }, "OB_INSTRUMENT", true, true, false,
            { "OB_INSTRUMENT_TYPE" }, { "OB_INSTRUMENT" } },
        { "back unmarks both and shows the previous", [&] { w.back(); }, "OB_INSTRUMENT_TYPE", true, true, false, {},
            { "OB_INSTRUMENT_TYPE", "OB_INSTRUMENT" } },
        { "closing offers resume", [&] { w.hide(); }, "OB_INSTRUMENT_TYPE", true, true, true, { "OB_INSTRUMENT_TYPE" },
            {} },
        { "reset keeps the resume offer", [&] { w.reset(); }, "OB_INSTRUMENT_TYPE", true, true, true, {},
            { "OB_ADD_INSTRUMENT", "OB_INSTRUMENT_TYPE" } },
        { "resume shows the tip again", [&] { w.resume(); }, "OB_INSTRUMENT_TYPE", true, true, true, {},
            { "OB_INSTRUMENT_TYPE" } },
        { "skip marks the whole series", [&] { press(&OnBoardingWizard::skip); }, "OB_INSTRUMENT_TYPE", true, true,
            false, { "OB_ADD_INSTRUMENT", "OB_INSTRUMENT_TYPE", "OB_INSTRUMENT" }, { "OB_CHANNEL_STRIP" } },
        { "skip on the channel menu marks its series",
            [&] {
                // Skip pressed in the middle of a series also marks the steps before the current
                // one, here "OB_CHANNEL_STRIP", and stops short of the following series.
                w.show("OB_CHANNEL_MENU");
                press(&OnBoardingWizard::skip);
            },
            "OB_CHANNEL_MENU", true, true, false,
            { "OB_CHANNEL_STRIP", "OB_CHANNEL_MENU", "OB_EDIT_ACTION", "OB_DELETE_ACTION", "OB_GROUP_ACTION",
                "OB_PAIR_ACTION", "OB_DYNAMICS_ACTION" },
            { "OB_MASTER_BUTTON" } },
        { "series alone: back within, next leaves the series", [&] { w.show("OB_MASTER_CHANNEL", true); },
            "OB_MASTER_CHANNEL", true, false, false, {}, { "OB_MASTER_CHANNEL" } },
        { "done", [&] { press(&OnBoardingWizard::done); }, "OB_MASTER_CHANNEL", true, false, false,
            { "OB_MASTER_CHANNEL" }, {} },
        { "series alone: no back out of the series", [&] { w.show("OB_DISCOVERED_SPEAKERS", true); },
            "OB_DISCOVERED_SPEAKERS", false, true, false, {}, { "OB_DISCOVERED_SPEAKERS" } },
        { "series alone follows the series", [&] { press(&OnBoardingWizard::next); }, "OB_SPEAKER_DRAG_DROP", true,
            true, false, { "OB_DISCOVERED_SPEAKERS" }, {} },
        { "a tip alone offers only done", [&] { w.show("OB_DEVICE_DISCOVERY"); }, "OB_DEVICE_DISCOVERY", false, false,
            false, {}, { "OB_DEVICE_DISCOVERY" } },
        { "an unknown step changes nothing", [&] { w.show("OB_NONE"); }, "OB_DEVICE_DISCOVERY", false, false, false, {},
            {} },
        { "a seen step becomes current and shows nothing", [&] { w.show("OB_MASTER_CHANNEL"); }, "OB_DEVICE_DISCOVERY",
            false, false, false, { "OB_MASTER_CHANNEL" }, {} },
        { "next then starts from the seen step", [&] { w.next(); }, "OB_DEVICE_VIEW_BUTTON", true, true, false,
            { "OB_MASTER_CHANNEL" }, { "OB_DEVICE_VIEW_BUTTON" } },
        { "showing the current step again does nothing",
            [&] {
                // The mark is removed so that being seen is not the reason nothing happens, and
                // back is turned off by hand. Had the step been shown again, back would be
                // visible.
                w.setShown("OB_DEVICE_VIEW_BUTTON", false);
                w.setBackVisible(false);
                w.show("OB_DEVICE_VIEW_BUTTON");
            },
            "OB_DEVICE_VIEW_BUTTON", false, true, false, {}, { "OB_DEVICE_VIEW_BUTTON" } },
    };
    for (const Row& row : rows) {
        // The row's text is added to each failure message, since all rows share the same checks.
        row.act();
        EXPECT_EQ(w.stepID(), QString::fromLatin1(row.stepID)) << row.what;
        EXPECT_EQ(w.backVisible(), row.back) << row.what;
        EXPECT_EQ(w.nextVisible(), row.next) << row.what;
        EXPECT_EQ(w.resumeVisible(), row.resume) << row.what;
        for (const QString& step : row.shown)
            EXPECT_TRUE(storedShown(step)) << row.what << ": " << step.toStdString();
        for (const QString& step : row.unshown)
            EXPECT_FALSE(storedShown(step)) << row.what << ": " << step.toStdString();
    }
}

TEST_F(OnBoardingWizardTest, ShowingATipAnnouncesItWithItsContent)
{
    // Both signals write into one list, which shows their order: the step is announced first and
    // the request to show it follows.
    QStringList order;
    QObject::connect(wizard.get(), &OnBoardingWizard::currentStepChanged, [&](const QString& step) { order << step; });
    QObject::connect(wizard.get(), &OnBoardingWizard::showOnBoarding, [&] { order << "show"; });
    wizard->show(QStringLiteral("OB_INSTRUMENT"));
    EXPECT_EQ(order, (QStringList { "OB_INSTRUMENT", "show" }));
    EXPECT_EQ(wizard->displayText(), QStringLiteral("Drag and drop an instrument onto an input strip"));
    EXPECT_EQ(wizard->icon(), QStringLiteral("qrc:///Icons/Hand_drag.png"));
    EXPECT_EQ(wizard->displayDirection(), -90);
    EXPECT_EQ(wizard->alignment(), Qt::AlignVCenter);
    EXPECT_EQ(wizard->getCurrentSeriesID(), QStringLiteral("SERIES_INSTRUMENT"));

    // A second step with different text, side, direction and icon shows that the content is
    // replaced and not kept from the previous tip.
    wizard->show(QStringLiteral("OB_DEVICE_VIEW"));
    EXPECT_EQ(wizard->displayText(), QStringLiteral("This is the summary view of the actual device"));
    EXPECT_EQ(wizard->alignment(), Qt::AlignHCenter);
    EXPECT_EQ(wizard->displayDirection(), 180);
    EXPECT_EQ(wizard->icon(), QStringLiteral("qrc:///Icons/Pointer.png"));
}

// Every tip names the item it points at, and a follower of stepIDChanged
// already reads the new step's.
TEST_F(OnBoardingWizardTest, EveryStepNamesItsTargetBeforeItsIdentifierChanges)
{
    QString seen;
    // The target is read inside the handler, so this fails if the identifier is announced before
    // the target has been updated.
    QObject::connect(wizard.get(), &OnBoardingWizard::stepIDChanged, [&] { seen = wizard->target(); });
    const struct
    {
        const char* step;
        const char* target;
    } rows[] = {
        { "OB_MASTER_BUTTON", "openMasterPanel" },
        { "OB_MASTER_CHANNEL", "masterContent" },
        { "OB_GROUPING_BUTTON", "groupSelectButton" },
        { "OB_PAIRING_DONE", "multiPairButton" },
        { "OB_DEVICE_VIEW_BUTTON", "deviceViewButton" },
        { "OB_LANBUS", "checkConnectionsButton" },
        { "OB_EQ", "eqTab" },
        { "OB_FX", "fxTab" },
        { "OB_DEVICE_DISCOVERY", "discoImage" },
    };
    for (const auto& row : rows) {
        wizard->show(QString::fromLatin1(row.step));
        EXPECT_EQ(seen, QLatin1String(row.target)) << row.step;
        EXPECT_EQ(wizard->target(), QLatin1String(row.target)) << row.step;
    }
    // Goes through all the steps, so one added to the lists without a target is found here.
    for (const QStringList& chain : { mixerTour, speakerTour, shortChains })
        for (const QString& step : chain) {
            wizard->show(step);
            EXPECT_FALSE(wizard->target().isEmpty()) << step.toStdString();
        }
}

TEST_F(OnBoardingWizardTest, DoneNamesTheStep)
{
    QSignalSpy done(wizard.get(), &OnBoardingWizard::doneButtonPressed);
    // With no step current, done has nothing to name and stays silent.
    wizard->done();
    EXPECT_EQ(done.count(), 0);
    wizard->show(QStringLiteral("OB_DEVICE_DISCOVERY"));
    press(&OnBoardingWizard::done);
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).toString(), QStringLiteral("OB_DEVICE_DISCOVERY"));
    EXPECT_TRUE(wizard->isStepShown(QStringLiteral("OB_DEVICE_DISCOVERY")));
}

TEST_F(OnBoardingWizardTest, SeenStepsStaySeenInTheNextRun)
{
    // "OB_EQ" is marked by closing it, "OB_DYN" has been opened but not closed, and "OB_FX" is
    // marked directly without being shown.
    wizard->show(QStringLiteral("OB_EQ"));
    press(&OnBoardingWizard::next);
    wizard->setShown(QStringLiteral("OB_FX"), true);
    // A second wizard knows just what the first one stored in the settings, which is what a new
    // start of the program would find.
    OnBoardingWizard next;
    EXPECT_TRUE(next.isStepShown(QStringLiteral("OB_EQ")));
    EXPECT_FALSE(next.isStepShown(QStringLiteral("OB_DYN")));
    EXPECT_TRUE(next.isStepShown(QStringLiteral("OB_FX")));
}

TEST_F(OnBoardingWizardTest, LosingTheMixerClosesTheTip)
{
    QSignalSpy hidden(wizard.get(), &OnBoardingWizard::hideOnBoarding);
    // The argument tells whether the mixer is disconnected, so false must not close the tip and
    // the one signal comes from the second call.
    wizard->handleMixerDisconnect(false);
    wizard->handleMixerDisconnect(true);
    EXPECT_EQ(hidden.count(), 1);
}

// The link's thread announces its state once when it starts: disconnected,
// as no mixer has been named.
class OnBoardingWizardLinkTest : public QuillonTest::NetworkTest
{
};

TEST_F(OnBoardingWizardLinkTest, TheMixerLinksStateReachesTheWizard)
{
    Vorp::MixerConnect link(QString(), nullptr);
    // The wizard and the spy must exist before the link starts, or the single announcement could
    // pass unheard. The test makes no connection between the two objects itself.
    OnBoardingWizard wizard;
    QSignalSpy hidden(&wizard, &OnBoardingWizard::hideOnBoarding);
    link.start();
    // The state comes from another thread, so the wait runs the event loop until the signal
    // arrives, for at most 5000 ms.
    EXPECT_TRUE(hidden.wait(5000));
}

TEST_F(OnBoardingWizardTest, SettersFollowTheirConventions)
{
    // Two conventions: the back and next flags signal on each call, even when the value stays the
    // same, while the popup width and the flip signal on a real change. Setting back to true twice
    // gives two signals, setting the width to 300 twice gives one, and setting the flip to false,
    // its starting value, gives none.
    QSignalSpy back(wizard.get(), &OnBoardingWizard::backVisibleChanged);
    QSignalSpy next(wizard.get(), &OnBoardingWizard::nextVisibleChanged);
    QSignalSpy width(wizard.get(), &OnBoardingWizard::popupWidthChanged);
    QSignalSpy flip(wizard.get(), &OnBoardingWizard::hFlipChanged);
    wizard->setBackVisible(true);
    wizard->setBackVisible(true);
    wizard->setNextVisible(true);
    wizard->setPopupWidth(300);
    wizard->setPopupWidth(300);
    wizard->setHFlip(false);
    wizard->setHFlip(true);
    EXPECT_EQ(back.count(), 2);
    EXPECT_EQ(next.count(), 1);
    EXPECT_EQ(width.count(), 1);
    ASSERT_EQ(flip.count(), 1);
    EXPECT_TRUE(flip.at(0).at(0).toBool());
}

TEST_F(OnBoardingWizardTest, InstanceIsMadeOnceAsAChildOfTheApplication)
{
    // The application object is the parent and deletes the wizard, so a caller must not.
    OnBoardingWizard* first = OnBoardingWizard::instance();
    EXPECT_EQ(first, OnBoardingWizard::instance());
    EXPECT_EQ(first->parent(), QCoreApplication::instance());
}
