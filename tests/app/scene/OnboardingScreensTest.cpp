#include "QmlScene.h"
#include "SceneChecks.h"

#include "shell/OnBoardingWizard.h"

#include <QtCore/QVariant>
#include <QtQml/QQmlContext>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

using QuillonAppTest::child;
using QuillonAppTest::MainWindowScene;
using QuillonAppTest::press;
using QuillonAppTest::visible;
using QuillonAppTest::waitUntil;

namespace {

struct Placed
{
    int x;
    int y;
    bool flipped;
    // The side taken, which turns the icon.
    int direction;
    bool operator==(const Placed& other) const
    {
        return x == other.x && y == other.y && flipped == other.flipped && direction == other.direction;
    }
};

std::ostream& operator<<(std::ostream& out, const Placed& placed)
{
    return out << "(" << placed.x << ", " << placed.y << (placed.flipped ? ", flipped" : "") << ", side "
               << placed.direction << ")";
}

struct Rect
{
    double x, y, width, height;
};

// The tip's placement as the popup asks for it, in a window of 1000 by 800
// unless given, for a popup of 500 by 150 whose icon's middle lies 70 from
// its side.
class TipPlacementTest : public testing::Test
{
protected:
    void SetUp() override
    {
        root = scene.loadText(
            "import QtQuick 2.15\n"
            "import \"CustomControls/TipPlacement.js\" as TipPlacement\n"
            "Item {\n"
            "  function place(t, w, d, ox, oy, labels) {\n"
            "    var p = TipPlacement.place(t, { width: 500, height: 150, pointer: 70 }, w, d, { x: ox, y: oy },\n"
            "                               labels)\n"
            "    return [p.x, p.y, p.flipped, p.direction]\n"
            "  }\n"
            "}");
        ASSERT_NE(root, nullptr);
    }

    static QVariantMap rect(Rect r)
    {
        return { { "x", r.x }, { "y", r.y }, { "width", r.width }, { "height", r.height } };
    }

    Placed place(Rect target, int direction, QSizeF window = QSizeF(1000, 800), int offsetX = 0, int offsetY = 0,
        std::initializer_list<Rect> labels = {})
    {
        const QVariantMap w { { "width", window.width() }, { "height", window.height() } };
        QVariantList around;
        for (const Rect& label : labels)
            around << rect(label);
        QVariant result;
        QMetaObject::invokeMethod(root, "place", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, rect(target)),
            Q_ARG(QVariant, w), Q_ARG(QVariant, direction), Q_ARG(QVariant, offsetX), Q_ARG(QVariant, offsetY),
            Q_ARG(QVariant, around));
        const QVariantList list = result.toList();
        if (list.size() != 4)
            return { -1, -1, false, -1 };
        return { list.at(0).toInt(), list.at(1).toInt(), list.at(2).toBool(), list.at(3).toInt() };
    }

    QuillonAppTest::QmlScene scene;
    QObject* root = nullptr;
};

} // namespace

// A target in the left half, 80 by 40 at (100, 300): the tip lies on the
// direction's side, clear of the target, its icon level with the target's
// middle (140 across, 320 down); to the left it is flipped, the icon next to
// the target, and kept in the window.
TEST_F(TipPlacementTest, EachDirectionPointsTheIconAtTheTargetsMiddle)
{
    const Rect target { 100, 300, 80, 40 };
    const struct
    {
        int direction;
        Placed placed;
    } rows[] = {
        { 0, { 70, 340, false, 0 } },
        { 180, { 70, 150, false, 180 } },
        { -90, { 180, 245, false, -90 } },
        // No room at the left (it would start at -400): on the right instead.
        { 90, { 180, 245, false, -90 } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "direction " << row.direction);
        EXPECT_EQ(place(target, row.direction), row.placed);
    }
    EXPECT_EQ(place({ 700, 300, 80, 40 }, 90), (Placed { 200, 245, true, 90 }));
}

TEST_F(TipPlacementTest, KeptInsideTheWindow)
{
    // Right half: flipped, the icon at the tip's right under the target.
    EXPECT_EQ(place({ 700, 300, 80, 40 }, 0), (Placed { 310, 340, true, 0 }));
    // An item at the right edge (the go-live switch): against the edge,
    // its icon still under the item.
    EXPECT_EQ(place({ 1250, 10, 100, 40 }, 0, QSizeF(1366, 768)), (Placed { 866, 50, true, 0 }));
    // A small item near the left edge: against the edge.
    EXPECT_EQ(place({ 10, 300, 40, 40 }, 180), (Placed { 0, 150, false, 180 }));
    // Near the bottom: above the item, not pushed up over it.
    EXPECT_EQ(place({ 100, 700, 80, 40 }, 0), (Placed { 70, 550, false, 180 }));
    // At the top: below the item.
    EXPECT_EQ(place({ 100, 50, 80, 40 }, 180), (Placed { 70, 90, false, 0 }));
    // No room at the right: at its left, flipped.
    EXPECT_EQ(place({ 900, 300, 80, 40 }, -90), (Placed { 400, 245, true, 90 }));
    // An area with no room on any side (the compact view): inside the window.
    EXPECT_EQ(place({ 0, 60, 1000, 700 }, 180), (Placed { 430, 0, false, 180 }));
    // Offsets add to the target's position, which counts as positive.
    EXPECT_EQ(place({ 100, 300, 80, 40 }, -90, QSizeF(1000, 800), 20, -10), (Placed { 200, 235, false, -90 }));
    EXPECT_EQ(place({ -30, 300, 80, 40 }, -90), (Placed { 110, 245, false, -90 }));
}

// The texts around the target stay readable: the tip leaves the step's side
// for the opposite one, then for a side across, when the texts lie where it
// would go; when every side with room covers some, it moves away from the
// target on the step's side.
TEST_F(TipPlacementTest, TheTextsAroundTheTargetStayReadable)
{
    const Rect target { 300, 300, 80, 40 };
    const Rect belowIt { 300, 360, 80, 20 };
    const Rect aboveIt { 300, 250, 80, 20 };
    const Rect rightOfIt { 500, 310, 80, 20 };
    const Rect leftOfIt { 100, 310, 80, 20 };
    EXPECT_EQ(place(target, 0, QSizeF(1000, 800), 0, 0, { belowIt }), (Placed { 270, 150, false, 180 }));
    EXPECT_EQ(place(target, 0, QSizeF(1000, 800), 0, 0, { belowIt, aboveIt }), (Placed { 380, 245, false, -90 }));
    EXPECT_EQ(place(target, -90, QSizeF(1000, 800), 0, 0, { rightOfIt, belowIt }), (Placed { 270, 150, false, 180 }));
    // Every side covers one right beside the target: on the step's side,
    // moved away from the target until it covers none.
    EXPECT_EQ(place(target, 0, QSizeF(1000, 800), 0, 0, { belowIt, aboveIt, rightOfIt, leftOfIt }),
        (Placed { 270, 380, false, 0 }));
}

namespace {

// The main window after the first start, with the loudspeaker onboarding
// dialog and its overlay at hand.
class OnboardingDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        window.objects().appSettings().setShowSystemOnBoarding(false);
        root = window.load();
        ASSERT_NE(root, nullptr);
        dialog = window.find("speakerOnBoardingDiag1");
        overlay = window.find("speakerOnBoardingOverlay");
        wapOverlay = window.find("wapOverlay");
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(overlay, nullptr);
        ASSERT_NE(wapOverlay, nullptr);
    }

    void open(const char* page)
    {
        dialog->setProperty("state", QString::fromLatin1(page));
        QMetaObject::invokeMethod(root, "openSpeakerOnBoarding");
        ASSERT_TRUE(waitUntil([&] { return visible(overlay) && visible(dialog); }));
    }

    QString page() const { return dialog->property("state").toString(); }

    // The lobby a first start opens is a prompt of its own, which tips wait for.
    void closeTheLobby()
    {
        QObject* lobby = window.find("lobbyOverlay");
        QMetaObject::invokeMethod(lobby, "close");
        ASSERT_TRUE(waitUntil([&] { return !visible(lobby); }));
    }

    MainWindowScene window;
    QObject* root = nullptr;
    QObject* dialog = nullptr;
    QObject* overlay = nullptr;
    QObject* wapOverlay = nullptr;
};

} // namespace

TEST_F(OnboardingDialogTest, NextAndPreviousWalkTheFourPages)
{
    open("Page1");
    QObject* next = child(dialog, "nextButton");
    QObject* previous = child(dialog, "previousButton");
    QObject* skip = child(dialog, "skipButton");
    EXPECT_FALSE(visible(previous));
    press(previous);
    EXPECT_EQ(page(), QStringLiteral("Page1"));
    for (const char* expected : { "Page2", "Page3", "Page4" }) {
        press(next);
        EXPECT_EQ(page(), QString::fromLatin1(expected));
    }
    EXPECT_FALSE(visible(skip));
    EXPECT_TRUE(visible(previous));
    for (const char* expected : { "Page3", "Page2", "Page1" }) {
        press(previous);
        EXPECT_EQ(page(), QString::fromLatin1(expected));
    }

    // Next on the last page hands over to the Wi-Fi dialog and stays there.
    dialog->setProperty("state", QStringLiteral("Page4"));
    press(next);
    EXPECT_TRUE(waitUntil([&] { return !visible(overlay); }));
    EXPECT_FALSE(dialog->property("visible").toBool());
    EXPECT_TRUE(waitUntil([&] { return visible(window.find("wapOverlay")); }));
    EXPECT_TRUE(visible(child(wapOverlay, "wapDialog")));
    EXPECT_EQ(page(), QStringLiteral("Page4"));
}

// Skip on the third page goes to the Wi-Fi dialog; the side menu opens the
// dialog on its first page again.
TEST_F(OnboardingDialogTest, SkipThenReopenedFromTheMenu)
{
    open("Page3");
    press(child(dialog, "skipButton"));
    EXPECT_EQ(page(), QStringLiteral("Page1"));
    EXPECT_TRUE(waitUntil([&] { return !visible(overlay) && visible(wapOverlay); }));

    QMetaObject::invokeMethod(wapOverlay, "close");
    dialog->setProperty("state", QStringLiteral("Page3"));
    // A mixer system on the loudspeakers with no mixer connected.
    window.objects().mixerModel().setIsDisconnected(true);
    window.objects().applicationState().setInMixerMode(false);
    QObject* menu = window.find("hamburgerMenu");
    ASSERT_NE(menu, nullptr);
    QMetaObject::invokeMethod(menu, "trigger", Q_ARG(QVariant, 1));
    EXPECT_TRUE(waitUntil([&] { return visible(overlay) && visible(dialog); }));
    EXPECT_EQ(page(), QStringLiteral("Page1"));
}

TEST_F(OnboardingDialogTest, NoCloseButtonOnTheFirstRun)
{
    Vorp::AppSettings& settings = window.objects().appSettings();
    settings.setShowSpeakerOnBoarding(true);
    open("Page1");
    QObject* close = child(dialog, "closeButton");
    EXPECT_FALSE(visible(close));
    settings.setShowSpeakerOnBoarding(false);
    EXPECT_TRUE(visible(close));
    press(close);
    EXPECT_TRUE(waitUntil([&] { return !visible(overlay); }));
    EXPECT_FALSE(dialog->property("visible").toBool());
}

TEST_F(OnboardingDialogTest, MixerLostInMixerModeClosesTheDialog)
{
    Vorp::MixerModel& mixer = window.objects().mixerModel();
    mixer.setIsDisconnected(false);
    window.objects().applicationState().setInMixerMode(true);
    open("Page3");
    mixer.setIsDisconnected(true);
    EXPECT_TRUE(waitUntil([&] { return !visible(overlay); }));
    EXPECT_FALSE(dialog->property("visible").toBool());
    EXPECT_EQ(page(), QStringLiteral("Page1"));
}

// "OK" ends the mixer onboarding and offers the first mixer tip: discovery
// without a mixer, the instruments with one.
TEST_F(OnboardingDialogTest, MixerDialogOkClearsItsFlagAndShowsATip)
{
    for (const bool disconnected : { true, false }) {
        SCOPED_TRACE(disconnected ? "disconnected" : "connected");
        Vorp::OnBoardingWizard* wizard = Vorp::OnBoardingWizard::instance();
        wizard->reset();
        window.objects().mixerModel().setIsDisconnected(disconnected);
        window.objects().appSettings().setShowMixerOnBoarding(true);
        QObject* mixerOverlay = window.find("mixerOnBoardingOverlay");
        QMetaObject::invokeMethod(mixerOverlay, "open");
        ASSERT_TRUE(waitUntil([&] { return visible(mixerOverlay); }));
        press(child(window.find("mixerOnBoardingDiag1"), "okButton"));
        EXPECT_TRUE(waitUntil([&] { return !visible(mixerOverlay); }));
        EXPECT_FALSE(window.objects().appSettings().showMixerOnBoarding());
        EXPECT_EQ(wizard->stepID(),
            disconnected ? QStringLiteral("OB_DEVICE_DISCOVERY") : QStringLiteral("OB_ADD_INSTRUMENT"));
    }
}

// Without a configured help video the mixer dialog leaves its pointer out.
TEST_F(OnboardingDialogTest, MixerDialogTextsWithoutAHelpVideo)
{
    QObject* mixerDialog = window.find("mixerOnBoardingDiag1");
    EXPECT_TRUE(child(mixerDialog, "contentText")
                    ->property("text")
                    .toString()
                    .startsWith(QStringLiteral(
                        "Go to your device Wi-Fi Setup and choose a Wi-Fi network labelled \"Tessaly Wm_XX\"")));
    EXPECT_EQ(mixerDialog->property("contentString2").toString(), QString());
}

// The tip follows the wizard: it opens on a step, shows its text, fades,
// and closing it records the step as shown.
TEST_F(OnboardingDialogTest, TipOpensOnTheWizardAndRecordsTheStepWhenClosed)
{
    ASSERT_NO_FATAL_FAILURE(closeTheLobby());
    QObject* tip = window.find("onboardingBase");
    ASSERT_NE(tip, nullptr);
    tip->setProperty("fadeDuration", 1);
    Vorp::OnBoardingWizard* wizard = Vorp::OnBoardingWizard::instance();
    EXPECT_EQ(wizard->popupWidth(), static_cast<int>(tip->property("width").toDouble()));
    wizard->reset();
    wizard->show(QStringLiteral("OB_DEVICE_DISCOVERY"));
    EXPECT_TRUE(waitUntil([&] { return visible(tip) && tip->property("opacity").toDouble() == 1.0; }));
    EXPECT_EQ(child(tip, "tipText")->property("text").toString(), wizard->displayText());
    tip->setProperty("offsetX", 7);
    QMetaObject::invokeMethod(tip, "close");
    EXPECT_TRUE(waitUntil([&] { return !visible(tip); }));
    EXPECT_EQ(tip->property("offsetX").toInt(), 0);
    EXPECT_TRUE(wizard->isStepShown(QStringLiteral("OB_DEVICE_DISCOVERY")));
}

// A tip waits while a question or prompt is open, whichever it is, and
// shows once it is answered; a tip about the open popup itself shows at once.
TEST_F(OnboardingDialogTest, TipsWaitWhileAPromptIsOpen)
{
    ASSERT_NO_FATAL_FAILURE(closeTheLobby());
    QObject* tip = window.find("onboardingBase");
    ASSERT_NE(tip, nullptr);
    tip->setProperty("fadeDuration", 1);
    Vorp::OnBoardingWizard* wizard = Vorp::OnBoardingWizard::instance();
    auto shown = [&] { return visible(tip) && tip->property("opacity").toDouble() == 1.0; };
    wizard->reset();
    wizard->show(QStringLiteral("OB_ADD_INSTRUMENT"));
    ASSERT_TRUE(waitUntil(shown));
    for (const char* prompt : { "sendReceivePrompt", "channelRemovePopup", "settingsPopup" }) {
        SCOPED_TRACE(prompt);
        QObject* question = window.find(prompt);
        ASSERT_NE(question, nullptr);
        QMetaObject::invokeMethod(question, "open");
        ASSERT_TRUE(waitUntil([&] { return visible(question) && tip->property("opacity").toDouble() == 0.0; }));
        EXPECT_TRUE(tip->property("waiting").toBool());
        EXPECT_TRUE(visible(tip));
        QMetaObject::invokeMethod(question, "close");
        EXPECT_TRUE(waitUntil(shown));
    }

    // A page's own question (the loudspeaker page's "Open Show") is no
    // popup: the tip waiting over it, unseen, takes none of its clicks.
    tip->setProperty("heldBack", true);
    ASSERT_TRUE(waitUntil([&] { return tip->property("opacity").toDouble() == 0.0; }));
    QQuickWindow* screen = window.scene().window();
    const QPoint middle(qRound(tip->property("x").toDouble() + tip->property("width").toDouble() / 2),
        qRound(tip->property("y").toDouble() + tip->property("height").toDouble() / 2));
    QTest::mousePress(screen, Qt::LeftButton, Qt::NoModifier, middle);
    const QQuickItem* took = screen->mouseGrabberItem();
    QTest::mouseRelease(screen, Qt::LeftButton, Qt::NoModifier, middle);
    const QQuickItem* tipItem = qvariant_cast<QQuickItem*>(tip->property("contentItem"))->parentItem();
    EXPECT_TRUE(took == nullptr || (took != tipItem && !tipItem->isAncestorOf(took))) << "the unseen tip took it";
    tip->setProperty("heldBack", false);
    EXPECT_TRUE(waitUntil(shown));
    QMetaObject::invokeMethod(tip, "close");
    ASSERT_TRUE(waitUntil([&] { return !visible(tip); }));

    // The mode popup's own tip points into it.
    wizard->reset();
    QObject* modes = window.find("landingPageModePopup");
    ASSERT_NE(modes, nullptr);
    QMetaObject::invokeMethod(modes, "open");
    ASSERT_TRUE(waitUntil([&] { return visible(modes); }));
    wizard->show(QStringLiteral("OB_LANDING_POPUP"));
    EXPECT_TRUE(waitUntil(shown));
    QMetaObject::invokeMethod(tip, "close");
    QMetaObject::invokeMethod(modes, "close");
    wizard->reset();
}

// The first start from the firmware instruction through the lobby and the
// loudspeaker onboarding to the Wi-Fi dialog, by the screens' own buttons.
TEST(FirstStartTest, FromTheFirmwareInstructionToTheWifiDialog)
{
    MainWindowScene window;
    ASSERT_TRUE(window.objects().appSettings().showSystemOnBoarding());
    ASSERT_NE(window.load(), nullptr);
    QObject* instruction = window.find("firmwareInstructionOverlay");
    ASSERT_TRUE(waitUntil([&] { return visible(instruction); }));
    press(child(window.find("firmwareInstruction"), "continueButton"));

    QObject* lobby = window.find("lobbyPage");
    ASSERT_TRUE(waitUntil([&] { return !visible(instruction) && visible(lobby); }));
    EXPECT_EQ(child(lobby, "lobbyNameField")->property("text").toString(), QStringLiteral("New System 1"));
    QMetaObject::invokeMethod(child(lobby, "componentSelector"), "choose", Q_ARG(QVariant, 0));
    press(child(lobby, "lobbyCommitButton"));

    QObject* dialog = window.find("speakerOnBoardingDiag1");
    ASSERT_TRUE(waitUntil([&] { return !visible(lobby) && visible(dialog); }));
    EXPECT_FALSE(window.objects().appSettings().showSystemOnBoarding());
    for (int page = 1; page <= 4; ++page)
        press(child(dialog, "nextButton"));
    EXPECT_TRUE(waitUntil([&] { return !visible(dialog) && visible(window.find("wapDialog")); }));
}

// At a first connect the mixer onboarding ("Connect to Network") and the
// question whether to send or receive the settings were drawn over each
// other: whichever comes second waits until the first is answered, in
// either order, and a prompt asked for twice opens once.
TEST_F(OnboardingDialogTest, APromptWaitsUntilTheOneOnShowIsAnswered)
{
    ASSERT_NO_FATAL_FAILURE(closeTheLobby());
    QObject* onboarding = window.find("mixerOnBoardingOverlay");
    QObject* sendReceive = window.find("sendReceivePrompt");
    QObject* queue = window.find("promptQueue");
    QObject* systems = window.scene()
                           .engine()
                           .rootContext()
                           ->contextProperty(QStringLiteral("lobbySystemListModel"))
                           .value<QObject*>();
    ASSERT_TRUE(onboarding && sendReceive && queue && systems);
    const auto offerOnboarding = [&] { QMetaObject::invokeMethod(root, "offerMixerOnBoarding"); };
    const auto askSendReceive = [&] { QMetaObject::invokeMethod(systems, "promptSendReceive"); };
    const auto answerOnboarding = [&] { press(child(window.find("mixerOnBoardingDiag1"), "okButton")); };
    const auto answerSendReceive = [&] { QMetaObject::invokeMethod(sendReceive, "close"); };
    const struct
    {
        const char* order;
        std::function<void()> askFirst, askSecond, answerFirst;
        QObject* first;
        QObject* second;
    } orders[] = {
        { "onboarding first", offerOnboarding, askSendReceive, answerOnboarding, onboarding, sendReceive },
        { "send or receive first", askSendReceive, offerOnboarding, answerSendReceive, sendReceive, onboarding },
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.order);
        order.askFirst();
        ASSERT_TRUE(waitUntil([&] { return visible(order.first); }));
        order.askSecond();
        order.askSecond();
        QCoreApplication::processEvents();
        EXPECT_FALSE(visible(order.second)) << "drawn over the first";
        EXPECT_EQ(queue->property("waiting").toInt(), 1);

        order.answerFirst();
        ASSERT_TRUE(waitUntil([&] { return !visible(order.first) && visible(order.second); }));
        EXPECT_EQ(queue->property("waiting").toInt(), 0);
        QMetaObject::invokeMethod(order.second, "close");
        ASSERT_TRUE(waitUntil([&] { return !visible(order.second); }));
        Vorp::OnBoardingWizard::instance()->reset();
    }
}
