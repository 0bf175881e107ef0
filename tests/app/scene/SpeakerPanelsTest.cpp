/*
 * Works the settings panel, the delay panel and the prompts of the loudspeaker page, and then two
 * discovery popups, mostly through simulated clicks and drags. In the panels a click or drag must
 * reach the model, and a value set on the model must move the control without being written back.
 * Prompts open on model signals, and their answers are read back as a match mode or as a direction
 * per loudspeaker. Where something opens or closes with a delay, the tests poll with waitUntil
 * instead of checking at once.
 */
#include "SceneChecks.h"
#include "SpeakerScreenFixture.h"
#include "shell/FileService.h"

#include <QtGui/QFont>
#include <QtQml/QQmlContext>
#include <QtTest/QSignalSpy>

using Vorp::ApplicationState;
using Vorp::QmlEnums;
using Vorp::SpeakerModel;

namespace {

// The settings and delay panels and the prompts of the loudspeaker page,
// live, with two mains and a subwoofer placed.
class SpeakerPanelsTest : public QuillonAppTest::SpeakerScreenFixture
{
protected:
    SpeakerPanelsTest()
    {
        left = placed(SpeakerModel::KWD312, QmlEnums::LeftMain);
        right = placed(SpeakerModel::KWD312, QmlEnums::RightMain);
        sub = placed(SpeakerModel::KWD318SB_W, QmlEnums::LeftSubs);
        model().setEditSpeakers(false);
    }

    bool visibleItem(const char* name) { return item(name)->isVisible(); }
    // The switches share the inner name toggleButton, so the named row is found first and the
    // button inside it second.
    QQuickItem* toggleOf(const char* name) { return item(object(name), "toggleButton"); }
    bool checked(const char* name) { return toggleOf(name)->property("checked").toBool(); }

    SpeakerModel* left = nullptr;
    SpeakerModel* right = nullptr;
    SpeakerModel* sub = nullptr;
};

// The panel holds both layouts and shows one at a time, the full-range one also when nothing is
// selected.
TEST_F(SpeakerPanelsTest, SettingsLayoutFollowsTheLoudspeaker)
{
    ASSERT_NE(load("SpeakerBackPanelSetting { width: 900; height: 700 }"), nullptr);
    EXPECT_EQ(text(object("panelTitle")), QStringLiteral("SETTINGS"));
    // Without a loudspeaker, the full-range layout.
    EXPECT_TRUE(visibleItem("mainSpeakercontentRect"));

    model().setSelectedSpeaker(sub);
    EXPECT_FALSE(visibleItem("mainSpeakercontentRect"));
    EXPECT_TRUE(visibleItem("subSpeakercontentRect"));
    model().setSelectedSpeaker(left);
    EXPECT_TRUE(visibleItem("mainSpeakercontentRect"));
    EXPECT_FALSE(visibleItem("subSpeakercontentRect"));
}

TEST_F(SpeakerPanelsTest, LineOrMicPerInput)
{
    ASSERT_NE(load("SpeakerBackPanelSetting { width: 900; height: 700 }"), nullptr);
    model().setSelectedSpeaker(left);
    QObject* input1 = object("inputGainControlLeft");
    QObject* input2 = object("inputGainControlRight");
    // The second input's value is kept to show that clicks on the first leave it alone.
    const bool second = left->micLineInput2();

    // True stands for line and false for microphone. Clicking microphone first makes the line
    // click a real change, whatever the input started with.
    click(item(input1, "micButton"));
    EXPECT_FALSE(left->micLineInput1());
    click(item(input1, "lineButton"));
    EXPECT_TRUE(left->micLineInput1());
    EXPECT_EQ(left->micLineInput2(), second);
    click(item(input2, "micButton"));
    EXPECT_FALSE(left->micLineInput2());
}

// Each switch shows its property and writes it; "SUB FILTER" is the inverse
// of the crossover bypass.
TEST_F(SpeakerPanelsTest, SwitchesWriteTheirProperty)
{
    ASSERT_NE(load("SpeakerBackPanelSetting { width: 900; height: 700 }"), nullptr);
    model().setSelectedSpeaker(left);
    // inverted marks a switch that is on while its property is false.
    struct Row
    {
        const char* toggle;
        const char* property;
        bool inverted;
    };
    for (const Row& row : { Row { "tuningToggle", "tuning", false }, Row { "mixToggle", "mix", false },
             Row { "frontLedToggle", "frontLedOn", false }, Row { "subFilterToggle", "crossoverBypass", true } }) {
        // Names the row in a failure message, since all rows share the same checks.
        SCOPED_TRACE(row.toggle);
        const bool before = left->property(row.property).toBool();
        // For the inverted row with crossoverBypass false, false != true gives on. After the click
        // the bypass is true and false == true gives off.
        EXPECT_EQ(checked(row.toggle), before != row.inverted);
        click(toggleOf(row.toggle));
        EXPECT_EQ(left->property(row.property).toBool(), !before);
        EXPECT_EQ(checked(row.toggle), before == row.inverted);
        // A report from the loudspeaker moves the switch back.
        left->setProperty(row.property, before);
        EXPECT_EQ(checked(row.toggle), before != row.inverted);
    }

    // The high-pass switch is on the subwoofer layout, so a subwoofer has to be selected before
    // the click.
    model().setSelectedSpeaker(sub);
    const bool highpass = sub->thruHighpass();
    click(toggleOf("hiPassToggle"));
    EXPECT_EQ(sub->thruHighpass(), !highpass);
}

// With gainDecibels not yet set the read-out must still be a number, -120.0 dB, rather than blank
// or invalid text.
TEST_F(SpeakerPanelsTest, GainReadOutBeforeAnyValue)
{
    ASSERT_NE(load("SpeakerInputGainControl { headerText: 'INPUT CH 1' }"), nullptr);
    EXPECT_EQ(text(object("dbText")), QStringLiteral("-120.0 dB"));
    window.scene().root()->setProperty("gainDecibels", -20.0);
    EXPECT_EQ(text(object("dbText")), QStringLiteral("-20.0 dB"));
}

// The fader keeps two values: normInternalVal is where the user dragged it, normExternalVal is
// what the model reports. The tests tell a write from a report by which of the two changes.
class DelayPanelTest : public SpeakerPanelsTest
{
protected:
    QObject* loadPanel()
    {
        // The fader is looked up only after a successful load; tests assert on the returned root
        // before they use it.
        QObject* root = load("DelayPanel { width: 900; height: 600 }");
        if (root)
            fader = object("delayFader");
        return root;
    }

    // Drags the fader's handle sideways by dx pixels.
    void drag(int dx)
    {
        // Starts from where the handle is now, so a second drag would begin at the handle's new
        // place. The release repeats the last move's point and adds no movement.
        const QPoint start = centreOf(item(fader, "faderHandle"));
        mouse(QEvent::MouseButtonPress, start);
        mouse(QEvent::MouseMove, start + QPoint(dx, 0));
        mouse(QEvent::MouseButtonRelease, start + QPoint(dx, 0));
    }

    // Null until loadPanel() has succeeded.
    QObject* fader = nullptr;
};

TEST_F(DelayPanelTest, WithoutAModelShowsZeroAndWritesNothing)
{
    // Set before loading, so that a stray write from the panel would show as a change from 0.3.
    left->setDelayAmount(0.3);
    ASSERT_NE(loadPanel(), nullptr);
    // No group has been selected, so there is no model behind the fader.
    ASSERT_EQ(appState().delayModel(), nullptr);
    EXPECT_EQ(real(fader, "normExternalVal"), 0);
    // The handle still follows the mouse, which shows that the drag took place, but the 0.3 must
    // stay.
    drag(200);
    EXPECT_GT(real(fader, "normInternalVal"), 0);
    EXPECT_DOUBLE_EQ(left->delayAmount(), 0.3);
    EXPECT_EQ(text(object("readoutText")), QString());
}

TEST_F(DelayPanelTest, FaderSetsTheGroupAndFollowsReports)
{
    ASSERT_NE(loadPanel(), nullptr);
    // Selecting the group is what supplies the delay model.
    model().setSelectedGroupType(QmlEnums::MainsLR);
    ASSERT_NE(appState().delayModel(), nullptr);

    drag(300);
    const double set = real(fader, "normInternalVal");
    EXPECT_GT(set, 0);
    // Both mains take the dragged value, within 0.01 because the stored amount may differ a
    // little. The reported value is held to the stored one much more tightly.
    EXPECT_NEAR(left->delayAmount(), set, 0.01);
    EXPECT_NEAR(right->delayAmount(), set, 0.01);
    EXPECT_NEAR(real(fader, "normExternalVal"), left->delayAmount(), 1e-9);

    // A report moves the handle and writes nothing back.
    left->setDelayAmount(0.1);
    EXPECT_NEAR(real(fader, "normExternalVal"), left->delayAmount(), 1e-9);
    // The dragged value and the right main keep the old amount, so the report for the left one
    // went no further than the display.
    EXPECT_DOUBLE_EQ(real(fader, "normInternalVal"), set);
    EXPECT_NEAR(right->delayAmount(), set, 0.01);

    // The subwoofers' model takes over the fader.
    sub->setDelayAmount(0.6);
    // The subwoofer's 0.6 was set while the mains were still selected; the fader has to pick it up
    // on the change of selection alone.
    model().setSelectedGroupType(QmlEnums::SubsLR);
    EXPECT_NEAR(real(fader, "normExternalVal"), sub->delayAmount(), 1e-9);
}

TEST_F(DelayPanelTest, BypassSwitch)
{
    ASSERT_NE(loadPanel(), nullptr);
    model().setSelectedGroupType(QmlEnums::MainsLR);
    const bool before = left->delayBypass();
    // One click has to flip both mains.
    click(item("bypass"));
    EXPECT_EQ(left->delayBypass(), !before);
    EXPECT_EQ(right->delayBypass(), !before);
    // The text names the delay, not the bypass: bypassed before means the click ends the bypass,
    // and the text reads ON.
    EXPECT_EQ(text(object("bypassText")), QString::fromLatin1(before ? "ON" : "OFF"));
    EXPECT_EQ(fader->property("isBypassed").toBool(), !before);

    // Back to set-up closes the panel.
    appState().setAppMode(ApplicationState::GoLiveMode);
    // The delay page is opened in live mode, so the return to set-up is a real change of mode that
    // has to move the page back to Speakers.
    appState().setPageState(ApplicationState::GroupDelay);
    appState().setAppMode(ApplicationState::SetupMode);
    EXPECT_EQ(appState().pageState(), ApplicationState::Speakers);
}

class PromptsTest : public SpeakerPanelsTest
{
protected:
    // The scene is a parameter so that a derived fixture can load the prompts in another way. The
    // default keeps the constructor usable by TEST_F, which passes no arguments.
    explicit PromptsTest(const char* scene = "Item { width: 1366; height: 768\n"
                                             "  SpeakerPrompts { objectName: 'prompts' } }")
    {
        load(scene);
        // Taken from the root context, so it is the same object the QML uses. The cast gives null
        // if the property is absent or of another type, so the test that emits its signal checks
        // it first.
        fileService = qobject_cast<Vorp::FileService*>(
            window.scene().engine().rootContext()->contextProperty(QStringLiteral("fileService")).value<QObject*>());
    }

    bool shown(const char* name) { return object(name)->property("visible").toBool(); }
    // Prompts share button names such as okButton and leaveButton, so the button is searched for
    // inside its own prompt.
    void press(const char* prompt, const char* button) { click(item(object(prompt), button)); }

    Vorp::FileService* fileService = nullptr;
};

TEST_F(PromptsTest, OpenShowAsksOncePerVenue)
{
    ASSERT_NE(fileService, nullptr);
    // This change alone opens the question and the mask behind it; the mode stays Unknown until a
    // button is pressed.
    model().setCanAutomatch(true);
    EXPECT_TRUE(shown("pushpull1"));
    EXPECT_TRUE(shown("disableMask"));
    EXPECT_EQ(model().matchMode(), Vorp::SpeakersModeModel::Unknown);
    press("pushpull1", "rematchButton");
    EXPECT_FALSE(shown("pushpull1"));
    EXPECT_FALSE(shown("disableMask"));
    // None is an answer too, unlike Unknown: the user chose to match by hand.
    EXPECT_EQ(model().matchMode(), Vorp::SpeakersModeModel::None);

    // Off and on again within the same venue must not repeat a question already answered.
    model().setCanAutomatch(false);
    model().setCanAutomatch(true);
    EXPECT_FALSE(shown("pushpull1"));

    // A new venue may ask again, once another prompt has gone.
    QMetaObject::invokeMethod(object("pushpullsingle"), "open");
    // Another prompt is open, so the new venue's question has to wait until that one is closed.
    emit fileService->venueChanged();
    EXPECT_FALSE(shown("pushpull1"));
    press("pushpullsingle", "leaveButton");
    EXPECT_TRUE(QuillonAppTest::waitUntil([&] { return shown("pushpull1"); }));

    // Automatic matching is confirmed first.
    press("pushpull1", "automatchButton");
    EXPECT_FALSE(shown("pushpull1"));
    EXPECT_TRUE(shown("pushpullmultiple"));
    // The mode becomes Push on this second press; the automatic button only leads to the
    // confirmation.
    press("pushpullmultiple", "okButton");
    EXPECT_EQ(model().matchMode(), Vorp::SpeakersModeModel::Push);
}

// Both answers of "Open Show" read alike: one type size, unshrunk, each line
// inside its border with room to spare, on a page narrower than the window
// and on the whole page at the smallest window and a wide one.
TEST_F(PromptsTest, OpenShowAnswersShareOneTypeSizeInsideTheirBorders)
{
    QQuickItem* prompts = item("prompts");
    QQuickItem* question = item("pushpull1");
    // Shown directly, because only the layout is under test and not what opens the question.
    question->setVisible(true);
    for (const QSizeF page : { QSizeF(960, 700), QSizeF(1366, 700), QSizeF(1920, 1000) }) {
        SCOPED_TRACE(page.width());
        // The prompts' parent is resized, so the buttons have to be laid out again for each page
        // size.
        prompts->parentItem()->setSize(page);
        QList<double> sizes;
        for (const char* name : { "automatchButton", "rematchButton" }) {
            SCOPED_TRACE(name);
            QQuickItem* button = item(question, name);
            QQuickItem* label = item(button, "buttonLabel");
            // border is a grouped QML property, an object of its own, so its width takes a second
            // read.
            const double border = label->parentItem()->property("border").value<QObject*>()->property("width").toDouble();
            // A label fitted by scaling would have a scale below 1 and still report its full font
            // size.
            EXPECT_DOUBLE_EQ(label->scale(), 1.0);
            // The border counts on both sides, plus 10 pixels to spare: a button 200 wide with a
            // border of 2 leaves 186 for the label.
            EXPECT_LE(real(label, "implicitWidth"), button->width() - 2 * border - 10);
            EXPECT_LE(real(label, "implicitHeight"), label->parentItem()->height() - 2 * border - 4);
            sizes << label->property("font").value<QFont>().pointSizeF();
        }
        EXPECT_DOUBLE_EQ(sizes.value(0), sizes.value(1));
    }
}

// The loudspeaker page is made when the user first opens it, which may be
// long after automatic matching became possible: its "Open Show" asks then.
// Once answered it asks again only when the places need an answer anew (a
// placed loudspeaker back before one was given).
class LatePromptsTest : public PromptsTest
{
protected:
    // The Loader starts inactive, so no prompts exist until a test activates it.
    LatePromptsTest()
        : PromptsTest("Item { width: 1366; height: 768\n"
                      "  Loader { objectName: 'page'; anchors.fill: parent; active: false\n"
                      "    sourceComponent: Component { SpeakerPrompts { } } } }")
    { }
};

TEST_F(LatePromptsTest, OpenShowAsksWhenThePageIsMadeAndWhenAnAnswerIsNeededAgain)
{
    // Set before the page exists, so the prompts cannot hear the change and have to read the state
    // when they are made.
    model().setCanAutomatch(true);
    object("page")->setProperty("active", true);
    ASSERT_TRUE(QuillonAppTest::waitUntil([&] { return shown("pushpull1"); }));
    EXPECT_TRUE(shown("disableMask"));
    press("pushpull1", "rematchButton");
    EXPECT_FALSE(shown("pushpull1"));

    // The answer already given still holds, so the change alone does not ask again; the signal
    // after it does.
    model().setCanAutomatch(false);
    model().setCanAutomatch(true);
    EXPECT_FALSE(shown("pushpull1"));
    emit model().answerNeeded();
    EXPECT_TRUE(shown("pushpull1"));
    press("pushpull1", "automatchButton");
    EXPECT_TRUE(shown("pushpullmultiple"));
    press("pushpullmultiple", "okButton");
    EXPECT_EQ(model().matchMode(), Vorp::SpeakersModeModel::Push);

    // Nothing to match: no question.
    model().setCanAutomatch(false);
    // The same signal asked a moment ago; with automatic matching impossible it must be ignored.
    emit model().answerNeeded();
    EXPECT_FALSE(shown("pushpull1"));
}

// The match confirmations say which way the settings go with each button,
// above the buttons.
TEST_F(PromptsTest, MatchConfirmationsSayWhichWayTheSettingsGo)
{
    for (const char* name : { "pushpullsingle", "pushpullmultiple" }) {
        SCOPED_TRACE(name);
        QObject* prompt = object(name);
        QMetaObject::invokeMethod(prompt, "open");
        // The prompt has to be shown before its text and positions mean anything.
        ASSERT_TRUE(QuillonAppTest::waitUntil([&] { return shown(name); }));
        QQuickItem* direction = item(prompt, "directionText");
        ASSERT_NE(direction, nullptr);
        EXPECT_TRUE(direction->isVisible());
        EXPECT_TRUE(text(direction).contains(QStringLiteral("saved settings")));
        EXPECT_TRUE(text(direction).contains(QStringLiteral("LEAVE CURRENT SETTINGS")));
        // Both edges are mapped to the scene, so they can be compared whatever parents the text
        // and the buttons have.
        const qreal bottom = direction->mapToScene(QPointF(0, direction->height())).y();
        for (const char* button : { "okButton", "leaveButton" })
            EXPECT_LE(bottom, item(prompt, button)->mapToScene(QPointF(0, 0)).y()) << button;
        // Closes this prompt before the loop opens the next one.
        press(name, "leaveButton");
    }
    // The group's settings prompt needs no such line.
    EXPECT_FALSE(item(object("pushpullclear"), "directionText")->isVisible());
}

TEST_F(PromptsTest, ClearPromptNotShownAgainRecordsNothing)
{
    // The model's signal is what opens the prompt, so emitting it takes the place of a real
    // placement.
    emit model().pushGroupSpeaker(model().mainsLeftGroup(), left, false);
    ASSERT_TRUE(shown("pushpullclear"));
    EXPECT_TRUE(text(item(object("pushpullclear"), "promptText"))
                    .contains(QStringLiteral("about to inherit the group settings.")));
    // The box is ticked before the answer, as the answer closes the prompt. This first answer is
    // still recorded: 1 for leaving the settings.
    click(item(object("pushpullclear"), "doNotShowCheck"));
    press("pushpullclear", "leaveButton");
    EXPECT_EQ(model().runShowDirection(left), 1);

    emit model().pushGroupSpeaker(model().mainsRightGroup(), right, true);
    EXPECT_FALSE(shown("pushpullclear"));
    // With the prompt suppressed nobody answered, and -1 stands for no direction recorded. Neither
    // the earlier 1 nor a default may be carried over to this loudspeaker.
    EXPECT_EQ(model().runShowDirection(right), -1);
}

TEST_F(PromptsTest, PushWhileEditingSendsAndStaysInEditMode)
{
    model().setEditSpeakers(true);
    emit model().pushGroupSpeaker(model().mainsLeftGroup(), left, true);
    ASSERT_TRUE(shown("pushpullclear"));
    press("pushpullclear", "okButton");
    // OK records 0, where leaving the settings records 1 and no answer gives -1.
    EXPECT_EQ(model().runShowDirection(left), 0);
    // Answering the prompt must not end the editing that was under way.
    EXPECT_TRUE(model().editSpeakers());
    EXPECT_FALSE(shown("pushpullclear"));
}

} // namespace

namespace {

// Places no loudspeakers: the popups are tested on their own.
class DiscoveryPopupsTest : public QuillonAppTest::SpeakerScreenFixture
{
};

TEST_F(DiscoveryPopupsTest, LanBusExplanationReportsItsButtons)
{
    ASSERT_NE(load("Item { width: 1366; height: 900\n"
                   "  LANBUSDiscoveryPopup { objectName: 'lanbus'; width: 1050; height: 850 } }"),
        nullptr);
    QObject* popup = object("lanbus");
    QMetaObject::invokeMethod(popup, "open");
    ASSERT_TRUE(QuillonAppTest::waitUntil([&] { return QuillonAppTest::visible(popup); }));
    const QString shown = text(item(popup, "lanbusText"));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Mixer:\n\nWhen Quillon Discovery is on,")));
    EXPECT_TRUE(shown.contains(QStringLiteral("\n\n\nSpeaker:\n\nYour mixer will now discover")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("This process may take a few minutes.")));
    // Lower than the text, as at 1366 x 768: a bar shows that it scrolls,
    // and no line runs past the area.
    popup->setProperty("height", 450);
    QQuickItem* area = item(popup, "lanbusTextArea");
    // Waits for the new height to be laid out. The area must also be above zero, since any text is
    // taller than an area without height.
    ASSERT_TRUE(QuillonAppTest::waitUntil(
        [&] { return area->property("contentHeight").toDouble() > area->height() && area->height() > 0; }));
    QQuickItem* bar = area->findChild<QQuickItem*>(QStringLiteral("lanbusScrollBar"));
    ASSERT_NE(bar, nullptr);
    // The contentItem is the bar's moving handle. The bar can be visible while its handle is
    // transparent or has no height, so both are checked.
    auto* handle = bar->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(handle->opacity(), 0);
    EXPECT_GT(handle->height(), 0);
    EXPECT_LE(item(popup, "lanbusText")->property("paintedWidth").toDouble(), area->width());
    // Back to the full height before the buttons are clicked.
    popup->setProperty("height", 850);

    // The popup's signals are declared in QML and have no C++ member to point to, hence the SIGNAL
    // form.
    QSignalSpy ok(popup, SIGNAL(okBtnClicked()));
    QSignalSpy cancel(popup, SIGNAL(cancelBtnClicked()));
    QSignalSpy check(item(popup, "lanbusCheck"), SIGNAL(checkClicked()));
    click(item(popup, "lanbusOk"));
    click(item(popup, "lanbusCancel"));
    click(item(popup, "lanbusCheck"));
    EXPECT_EQ(ok.count(), 1);
    EXPECT_EQ(cancel.count(), 1);
    EXPECT_EQ(check.count(), 1);
    // The host closes it.
    EXPECT_TRUE(QuillonAppTest::visible(popup));
}

TEST_F(DiscoveryPopupsTest, NewDevicesNoticeOpensTheMixerList)
{
    // The popup is expected to find devicesDiscoveredListPopup by its id in the surrounding scene
    // and call open() on it. Here open() only turns the rectangle visible, which makes the call
    // observable.
    ASSERT_NE(load("Item { width: 800; height: 600\n"
                   "  Rectangle { id: devicesDiscoveredListPopup; objectName: 'list'; visible: false\n"
                   "    function open() { visible = true } }\n"
                   "  NewDevicesFoundPopup { objectName: 'found' } }"),
        nullptr);
    QObject* popup = object("found");
    QMetaObject::invokeMethod(popup, "open");
    ASSERT_TRUE(QuillonAppTest::waitUntil([&] { return QuillonAppTest::visible(popup); }));
    EXPECT_EQ(text(item(popup, "newDevicesTitle")), QStringLiteral("New Devices Found"));
    click(item(popup, "newDevicesTitle"));
    EXPECT_TRUE(QuillonAppTest::visible(object("list")));
    // The list is open right after the click, but the notice may take a while to close, so this is
    // polled.
    EXPECT_TRUE(QuillonAppTest::waitUntil([&] { return !QuillonAppTest::visible(popup); }));
}

} // namespace
