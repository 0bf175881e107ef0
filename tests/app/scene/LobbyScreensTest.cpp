/*
 * Drives the lobby page and the "My Systems" screen of a main window scene and compares what they
 * show with the saved-systems model behind them. A typical test saves a few systems through the
 * model, calls load() to build the scene, then acts on named QML items or on the model and checks
 * both sides. Settings and systems that shape the start have to be in place before load(), because
 * the system and dialogs that open follow from them. Reactions that need further turns of the
 * event loop are polled with waitUntil; values compared without it have to change within the call
 * itself. Row 0 of the list stands for a new system, so saved systems start at row 1.
 */
#include "SceneChecks.h"
#include "SmallFileSystem.h"

#include "mixer/MixerModel.h"
#include "mixerlink/MixerConnect.h"
#include "shell/LobbySystemDataModel.h"
#include "shell/LobbySystemListModel.h"
#include "shell/OnBoardingWizard.h"
#include "shell/SceneObjects.h"
#include "shell/SystemAutosave.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtQuick/QQuickItem>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using QuillonAppTest::child;
using QuillonAppTest::contextObject;
using QuillonAppTest::MainWindowScene;
using QuillonAppTest::press;
using QuillonAppTest::typeInto;
using QuillonAppTest::visible;
using QuillonAppTest::waitUntil;
using Vorp::LobbySystemListModel;

namespace {

// The system type is stored as this text, so it has to match the program's wording for the
// loudspeaker-only entry exactly.
const QString speakersOnly = QStringLiteral("VKT KWD300 SPEAKERS ONLY");

// The main window over saved systems made by each test before loading.
class LobbyScreensTest : public testing::Test
{
protected:
    // A fatal assertion in SetUp keeps the test body from running, so the tests use systems
    // without a null check. The window's settings and models exist before its scene is loaded,
    // which is what allows a test to prepare them ahead of load().
    void SetUp() override
    {
        settings().setShowSystemOnBoarding(false);
        systems = contextObject<LobbySystemListModel>(window, "lobbySystemListModel");
        ASSERT_NE(systems, nullptr);
    }

    // Kept out of SetUp so that a test can first save systems and change settings. The QObject
    // pointers below are null until this has run, so helpers such as editRow() and refusal() need
    // it called first.
    void load()
    {
        root = window.load();
        ASSERT_NE(root, nullptr);
        lobbyOverlay = window.find("lobbyOverlay");
        lobby = window.find("lobbyPage");
        mySystem = window.find("mySystem");
        nameField = child(lobby, "lobbyNameField");
        commit = child(lobby, "lobbyCommitButton");
        ASSERT_NE(commit, nullptr);
    }

    // Reaches the same settings object the scene uses, so a change made here before or after
    // load() is the one the window sees.
    Vorp::AppSettings& settings() { return window.objects().appSettings(); }
    Vorp::MixerModel& mixer() { return window.objects().mixerModel(); }

    // A mixer system, current when the mixer is connected.
    int addMixerSystem(const QString& name, const char* model)
    {
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // so fit only void functions. The new system is appended, which makes the last row its
        // row: the first one saved into a new list gets row 1, the next row 2.
        EXPECT_TRUE(systems->createNewSystemAndSync(name, QString::fromLatin1(model)));
        return systems->rowCount() - 1;
    }

    // Takes the same path as the lobby: make an editing item, give it a type, then add it to the
    // list. The added system becomes the current one at once, without a loaded scene; tests rely
    // on that, and one that needs another system current has to set it afterwards.
    int addSpeakersOnly(const QString& name)
    {
        systems->createNewSystem(name);
        systems->editingLobbySystem()->setSystemType(speakersOnly);
        // Text and index describe the same choice and are set together; index 0 is the
        // loudspeaker-only entry of the component selector, 1 the Wm12 and 2 the Wm16.
        systems->editingLobbySystem()->setSystemTypeIndex(0);
        EXPECT_TRUE(systems->addSystemToExistingList(true));
        return systems->rowCount() - 1;
    }

    // Opens the lobby on a saved row as the edit button would. The model's editing item is set
    // before the overlay opens, since the page fills its fields from that item when it is shown.
    void editRow(int row)
    {
        systems->setEditingLobbySystem(row);
        lobbyOverlay->setProperty("index", row);
        QMetaObject::invokeMethod(lobbyOverlay, "open");
        ASSERT_TRUE(waitUntil([&] { return visible(lobby); }));
    }

    // Reads the property by name because the items are QML types without a C++ class to call.
    bool enabled(QObject* object) const { return object->property("enabled").toBool(); }
    // What the page says by its commit button; empty when it says nothing.
    QString refusal() const
    {
        // Visibility is checked first, so that a text still held by a hidden item does not count
        // as a refusal.
        QObject* text = child(lobby, "lobbyCommitRefusal");
        return visible(text) ? text->property("text").toString() : QString();
    }
    // Gives the title of a popup while it is open and an empty string while it is closed. Waiting
    // for a certain title therefore waits for the opening too, but a popup left open from an
    // earlier step would satisfy the wait at once: close it before expecting the same words again.
    QString message(const char* popup) const
    {
        return visible(window.find(popup)) ? window.find(popup)->property("titleString").toString() : QString();
    }

    // Calls the selector's own QML function, so the page reacts as to a user's choice. Arguments
    // of a QML function travel as QVariant, hence the Q_ARG type.
    void choose(const char* selector, int row)
    {
        QMetaObject::invokeMethod(child(lobby, selector), "choose", Q_ARG(QVariant, row));
    }

    // The texts of the file notices the main window shows.
    QStringList fileNotices() const
    {
        // Collects the texts depth first, in the order of the child items, and gives an empty list
        // while the notices are hidden.
        QObject* notices = window.find("fileNotices");
        QStringList texts;
        if (!visible(notices))
            return texts;
        // A std::function, because the lambda has to call itself by name. It follows childItems(),
        // the visual tree, since items on screen need not be QObject children of the item that
        // shows them.
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            for (QQuickItem* below : item->childItems()) {
                if (below->objectName() == QLatin1String("fileNoticeText"))
                    texts.append(below->property("text").toString());
                walk(below);
            }
        };
        walk(notices->property("contentItem").value<QQuickItem*>());
        return texts;
    }

    // A system name field drops "/" and "^" (a folder of its own, a broken
    // mixer line) saying why in the text beside it; the next edit clears it.
    void expectRefusalsShown(QObject* field, QObject* problem)
    {
        // Shared by the lobby's name field and the create prompt's, which follow one rule. Here
        // problem is the text item beside the field, while c.problem in the loop is the wording
        // expected in it.
        ASSERT_TRUE(field && problem);
        const QString rule
            = QStringLiteral(" cannot be part of a system name: letters, figures, underscores and spaces only");
        // In "Main/Stage" the "/" is dropped and explained, but the "S" typed next clears the
        // explanation, so none is left at the end. In "Gig/" the dropped character is the last
        // one, so its reason stays. "Gig 2" follows a refusal and shows that accepted typing
        // leaves no old reason behind.
        const struct
        {
            const char* typed;
            QString text;
            QString problem;
        } cases[] = {
            { "Main/Stage", QStringLiteral("MainStage"), QString() },
            { "Gig/", QStringLiteral("Gig"), QStringLiteral("\"/\"") + rule },
            { "Gig^", QStringLiteral("Gig"), QStringLiteral("\"^\"") + rule },
            { "Gig 2", QStringLiteral("Gig 2"), QString() },
        };
        for (const auto& c : cases) {
            // Empties the field first, so that the text compared below comes from this case's
            // typing alone.
            field->setProperty("text", QString());
            typeInto(window, field, QString::fromLatin1(c.typed));
            EXPECT_EQ(field->property("text").toString(), c.text) << c.typed;
            EXPECT_EQ(problem->property("text").toString(), c.problem) << c.typed;
            EXPECT_EQ(visible(problem), !c.problem.isEmpty()) << c.typed;
        }
    }

    // Has the autosave write the open system, as it does after each change.
    void autosave()
    {
        // With a delay of 0 the save falls due at the next turn of the event loop instead of after
        // the usual pause. pending() turning false says that the attempt is over, not that it
        // succeeded: the failing-save test calls this with a file that cannot be written.
        Vorp::SystemAutosave& autosave = window.objects().autosave();
        autosave.setDelay(0);
        autosave.changed();
        ASSERT_TRUE(waitUntil([&] { return !autosave.pending(); }));
    }

    // Built anew with the fixture for each test, and the owner of what the raw pointers below
    // refer to. Those pointers must not be used beyond the window's life.
    MainWindowScene window;
    LobbySystemListModel* systems = nullptr;
    QObject* root = nullptr;
    QObject* lobbyOverlay = nullptr;
    QObject* lobby = nullptr;
    QObject* mySystem = nullptr;
    QObject* nameField = nullptr;
    QObject* commit = nullptr;
};

} // namespace

// On the first start the lobby opens on a new system; the name takes 1 to 20
// letters, digits, underscores and blanks, and needs more than blanks.
TEST_F(LobbyScreensTest, FirstStartAndTheNameRule)
{
    load();
    // No system has been saved here, so the lobby comes up by itself, without a call to open it.
    ASSERT_TRUE(waitUntil([&] { return visible(lobbyOverlay); }));
    EXPECT_EQ(nameField->property("text").toString(), QStringLiteral("New System 1"));
    EXPECT_EQ(child(lobby, "lobbyTitle")->property("text").toString(), QStringLiteral("Creating a System"));
    // With no saved system to go back to there is nothing to cancel to; CreateWritesTheSelections
    // checks that the button is there once systems exist.
    EXPECT_FALSE(visible(child(lobby, "lobbyCancelButton")));
    EXPECT_TRUE(enabled(commit));

    nameField->setProperty("text", QString());
    EXPECT_FALSE(enabled(commit));
    // The hyphen is dropped and the rest kept, blank and underscore included: "a-b c_1" becomes
    // "ab c_1".
    typeInto(window, nameField, QStringLiteral("a-b c_1"));
    EXPECT_EQ(nameField->property("text").toString(), QStringLiteral("ab c_1"));
    nameField->setProperty("text", QString());
    // One character more than the limit: the twenty-first is dropped and the first twenty stay.
    typeInto(window, nameField, QString(21, QLatin1Char('x')));
    EXPECT_EQ(nameField->property("text").toString(), QString(20, QLatin1Char('x')));
    nameField->setProperty("text", QString());
    // Blanks are allowed characters, so the field keeps all three; it is the commit button that
    // refuses a name made of nothing else.
    typeInto(window, nameField, QStringLiteral("   "));
    EXPECT_EQ(nameField->property("text").toString(), QStringLiteral("   "));
    EXPECT_FALSE(enabled(commit));

    // A dropped character says why under the field, until the next edit.
    expectRefusalsShown(nameField, child(lobby, "nameProblem"));
}

// The create prompt's name field says why it drops a character, as the
// lobby's does.
TEST_F(LobbyScreensTest, TheCreatePromptSaysWhyItDropsACharacter)
{
    load();
    ASSERT_TRUE(waitUntil([&] { return visible(lobbyOverlay); }));
    // The lobby has opened by itself on the empty list and is closed first, so that "My Systems"
    // is the screen in use.
    QMetaObject::invokeMethod(lobbyOverlay, "close");
    QMetaObject::invokeMethod(window.find("mySystemOverlay"), "open");
    ASSERT_TRUE(waitUntil([&] { return visible(mySystem); }));
    QObject* create = window.find("createPrompt");
    QMetaObject::invokeMethod(mySystem, "clickTile", Q_ARG(QVariant, 0));
    ASSERT_TRUE(waitUntil([&] { return visible(create); }));
    expectRefusalsShown(child(create, "systemNameInput"), child(create, "nameProblem"));
}

// Creating fills the new row from the selections and closes the lobby.
TEST_F(LobbyScreensTest, CreateWritesTheSelections)
{
    // Two systems are saved first so that this is not a first start. Their models also differ from
    // each other, but it is the selectors below that decide the new row's type.
    addMixerSystem(QStringLiteral("Stage"), "wm16");
    addMixerSystem(QStringLiteral("Bar"), "wm12");
    load();
    // Makes the editing item only; the list gains its row when the commit button is pressed, which
    // is why the row is looked up after that.
    systems->createNewSystem(QStringLiteral("Gig"));
    QMetaObject::invokeMethod(lobbyOverlay, "open");
    ASSERT_TRUE(waitUntil([&] { return visible(lobby); }));
    EXPECT_TRUE(visible(child(lobby, "lobbyCancelButton")));
    // The signal is declared in QML and has no C++ member to point to, so the spy takes it by its
    // signature, with QVariant for the parameter.
    QSignalSpy created(lobby, SIGNAL(createSystemClicked(QVariant)));
    choose("componentSelector", 1);
    choose("venueSelector", 2);
    press(commit);
    // Checked without waiting: the page emits the signal while the button is being pressed.
    ASSERT_EQ(created.count(), 1);
    EXPECT_EQ(created.at(0).at(0).toString(), QStringLiteral("TESSALY Wm12"));
    const int row = systems->rowCount() - 1;
    EXPECT_EQ(systems->getIndexData(row, LobbySystemListModel::NameRole).toString(), QStringLiteral("Gig"));
    EXPECT_EQ(systems->getIndexData(row, LobbySystemListModel::SystemTypeIndexRole).toInt(), 1);
    EXPECT_EQ(systems->getIndexData(row, LobbySystemListModel::VenueTypeIndexRole).toInt(), 2);
    EXPECT_TRUE(waitUntil([&] { return !visible(lobbyOverlay); }));
    EXPECT_FALSE(settings().showSystemOnBoarding());
}

// Every primary component's name is shown whole at 1366 x 768, the
// loudspeaker-only system's included.
TEST_F(LobbyScreensTest, ComponentNamesFitTheirRows)
{
    load();
    window.scene().window()->resize(1366, 768);
    QMetaObject::invokeMethod(lobbyOverlay, "open");
    ASSERT_TRUE(waitUntil([&] { return visible(lobby); }));
    // Works as a queue: an item is taken from the front and its child items are put at the back,
    // so the whole tree below the selector is visited level by level. A failed cast puts a null
    // into the list, which the check in the loop skips.
    QList<QQuickItem*> items { qobject_cast<QQuickItem*>(child(lobby, "componentSelector")) };
    int names = 0;
    while (!items.isEmpty()) {
        QQuickItem* item = items.takeFirst();
        if (item == nullptr)
            continue;
        if (item->objectName() == QLatin1String("componentName")) {
            ++names;
            // A QML Text reports truncated when it had to cut or elide its content to fit the
            // space it was given.
            EXPECT_FALSE(item->property("truncated").toBool()) << item->property("text").toString().toStdString();
        }
        items += item->childItems();
    }
    // Without a lower bound the test would also pass when no item had the name looked for and
    // nothing was compared.
    EXPECT_GE(names, 4);
}

// A new mixer system asks the user to join the mixer's Wi-Fi whatever the
// mixer does, and no tip comes up over that dialog: its OK gives the first
// tip, discovery without a mixer (none connected, or only its offline
// simulation), the instruments with one.
TEST(NewMixerSystemTest, AsksForTheMixersWifiFirstThenOneTip)
{
    // A plain TEST, because each case needs a window of its own. In the "offline" row the mixer
    // does not count as disconnected, so there the offline flag alone has to turn the tip from the
    // instruments to discovery.
    const struct
    {
        const char* name;
        bool offline;
        bool disconnected;
        const char* tip;
    } cases[] = {
        { "connected", false, false, "OB_ADD_INSTRUMENT" },
        { "no mixer", false, true, "OB_DEVICE_DISCOVERY" },
        { "offline", true, false, "OB_DEVICE_DISCOVERY" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A first session each: the window of a start, the tips unseen.
        MainWindowScene first;
        first.objects().appSettings().setShowSystemOnBoarding(false);
        first.objects().appSettings().setShowMixerOnBoarding(true);
        Vorp::OnBoardingWizard* wizard = Vorp::OnBoardingWizard::instance();
        // The wizard is a single instance shared by the whole process and outlives each window, so
        // its step is cleared before a case and again after it.
        wizard->reset();
        ASSERT_NE(first.load(), nullptr);
        Vorp::MixerModel& model = first.objects().mixerModel();
        // Waiting for the offline mode to agree matters in both directions, since the change of
        // simulation takes effect later than the call.
        model.simulateWmType(c.offline ? Vorp::MixerConnect::SIMULATE_WM16 : Vorp::MixerConnect::SIMULATE_NONE);
        ASSERT_TRUE(waitUntil([&] { return model.inOfflineMode() == c.offline; }));
        QObject* tip = first.find("onboardingBase");
        // Shortens the fade to one millisecond, so that the tip's visibility follows its state
        // almost at once.
        tip->setProperty("fadeDuration", 1);
        // The lobby on a new system, as the first start or "New" opens it.
        QObject* page = first.find("lobbyPage");
        // The page may already be up, as on a first start. Otherwise a new item is made before the
        // overlay opens, so that the page has something to show.
        if (!visible(page)) {
            contextObject<LobbySystemListModel>(first, "lobbySystemListModel")
                ->createNewSystem(QString::fromLatin1(c.name));
            QMetaObject::invokeMethod(first.find("lobbyOverlay"), "open");
        }
        ASSERT_TRUE(waitUntil([&] { return visible(page); }));
        // Starts counting once the page is open and before the commit, so tips belonging to the
        // start are not counted.
        QSignalSpy tipsShown(wizard, &Vorp::OnBoardingWizard::showOnBoarding);
        QMetaObject::invokeMethod(child(page, "componentSelector"), "choose", Q_ARG(QVariant, 2));
        press(child(page, "lobbyCommitButton"));

        QObject* dialog = first.find("mixerOnBoardingOverlay");
        // Waits for the lobby and the loading overlay to go as well as for the dialog to come. The
        // check for no tips then looks at a settled screen instead of one still changing.
        ASSERT_TRUE(waitUntil([&] {
            return !visible(first.find("lobbyOverlay")) && visible(dialog) && !visible(first.find("loadingOverlay"));
        }));
        EXPECT_EQ(tipsShown.count(), 0) << wizard->stepID().toStdString();
        // Opening the dialog does not use up the onboarding; the flag falls once OK has been
        // pressed, as checked further down.
        EXPECT_TRUE(first.objects().appSettings().showMixerOnBoarding());
        // Both states are set immediately before OK, because the choice of tip is made on that
        // press and starting the scene may have changed them.
        model.setIsDisconnected(c.disconnected);
        model.setInOfflineMode(c.offline);
        press(child(first.find("mixerOnBoardingDiag1"), "okButton"));
        EXPECT_TRUE(waitUntil([&] { return !visible(dialog) && visible(tip); }));
        // Exactly one: the tip must not be announced a second time while it fades in.
        EXPECT_EQ(tipsShown.count(), 1);
        EXPECT_EQ(wizard->stepID(), QString::fromLatin1(c.tip));
        EXPECT_FALSE(first.objects().appSettings().showMixerOnBoarding());
        wizard->reset();
    }
}

// A saved mixer system opened while the mixer onboarding is pending asks for
// the mixer's Wi-Fi too, also on the mixer's offline simulation.
TEST_F(LobbyScreensTest, ASavedMixerSystemOpenedOfflineAsksForTheMixersWifi)
{
    // Both are Wm16 systems and the last one saved is the one that opens, so the dialog below
    // comes from opening a saved system and not from creating one.
    addMixerSystem(QStringLiteral("Stage"), "wm16");
    addMixerSystem(QStringLiteral("Bar"), "wm16");
    // Has to be set before load(), as the system opens and asks while the scene starts.
    settings().setShowMixerOnBoarding(true);
    Vorp::OnBoardingWizard::instance()->reset();
    load();
    QObject* mixerOnBoarding = window.find("mixerOnBoardingOverlay");
    ASSERT_TRUE(waitUntil([&] {
        return mixer().inOfflineMode() && visible(mixerOnBoarding) && !visible(window.find("loadingOverlay"));
    }));
    // The tip has to wait behind the dialog here as well, just as for a new system.
    EXPECT_FALSE(visible(window.find("onboardingBase")));
    EXPECT_FALSE(settings().showSystemOnBoarding());
    // Leaves the shared wizard without a step for whichever test runs next.
    Vorp::OnBoardingWizard::instance()->reset();
}

// "'name' already exits." when creating, saving or renaming onto a name in use.
TEST_F(LobbyScreensTest, NamesInUseAreRefused)
{
    // Saves a name to collide with and a system to edit and rename, then tries the three ways to
    // "Stage" in turn: creating, saving an edit and renaming.
    const int stage = addMixerSystem(QStringLiteral("Stage"), "wm16");
    const int bar = addMixerSystem(QStringLiteral("Bar"), "wm12");
    load();
    const int rows = systems->rowCount();
    systems->createNewSystem(QStringLiteral("Gig"));
    QMetaObject::invokeMethod(lobbyOverlay, "open");
    ASSERT_TRUE(waitUntil([&] { return visible(lobby); }));
    nameField->setProperty("text", QStringLiteral("Stage"));
    press(commit);
    EXPECT_TRUE(waitUntil([&] { return message("lobbyMessagePopup") == QStringLiteral("'Stage' already exits."); }));
    // The refused item is not added: the list is as long as before createNewSystem().
    EXPECT_EQ(systems->rowCount(), rows);
    // Closed before the next attempt, which expects the same words in the same popup and would
    // otherwise find them already there.
    QMetaObject::invokeMethod(window.find("lobbyMessagePopup"), "close");
    QMetaObject::invokeMethod(lobbyOverlay, "close");

    editRow(bar);
    nameField->setProperty("text", QStringLiteral("Stage"));
    press(commit);
    EXPECT_TRUE(waitUntil([&] { return message("lobbyMessagePopup") == QStringLiteral("'Stage' already exits."); }));
    // A refused save puts the row's own name back into the field, so page and model agree again.
    EXPECT_EQ(nameField->property("text").toString(), QStringLiteral("Bar"));
    EXPECT_EQ(systems->getIndexData(bar, LobbySystemListModel::NameRole).toString(), QStringLiteral("Bar"));
    QMetaObject::invokeMethod(window.find("lobbyMessagePopup"), "close");
    QMetaObject::invokeMethod(lobbyOverlay, "close");

    QObject* rename = window.find("renamePrompt");
    QMetaObject::invokeMethod(window.find("mySystemOverlay"), "open");
    QMetaObject::invokeMethod(mySystem, "selectRow", Q_ARG(QVariant, bar));
    QMetaObject::invokeMethod(mySystem, "rename");
    ASSERT_TRUE(waitUntil([&] { return visible(rename); }));
    QObject* input = child(rename, "systemNameInput");
    EXPECT_EQ(input->property("text").toString(), QStringLiteral("Bar"));
    input->setProperty("text", QStringLiteral("Stage"));
    QMetaObject::invokeMethod(rename, "actionButtonClicked");
    // The rename prompt reports in a popup of its own, separate from the lobby's, and stays open
    // under it so that the name can be corrected.
    EXPECT_TRUE(waitUntil([&] { return message("renameMessage") == QStringLiteral("'Stage' already exits."); }));
    EXPECT_TRUE(visible(rename));
    EXPECT_EQ(systems->getIndexData(stage, LobbySystemListModel::NameRole).toString(), QStringLiteral("Stage"));
}

// A taken or reserved name is refused where it is typed, saying why: the name
// prompt and the lobby page stay open and nothing is created or renamed.
TEST_F(LobbyScreensTest, TakenAndReservedNamesAreRefusedWhereTyped)
{
    const QString reserved = QStringLiteral("'default' is a name reserved by the application.");
    const int bar = addMixerSystem(QStringLiteral("Bar"), "wm12");
    load();
    const int rows = systems->rowCount();
    QMetaObject::invokeMethod(window.find("mySystemOverlay"), "open");
    ASSERT_TRUE(waitUntil([&] { return visible(mySystem); }));

    QObject* create = window.find("createPrompt");
    QMetaObject::invokeMethod(mySystem, "clickTile", Q_ARG(QVariant, 0));
    ASSERT_TRUE(waitUntil([&] { return visible(create); }));
    // The name to type is cut out of the expected message, between its quotes. For "'Bar' already
    // exits." the second quote is at index 4, so three characters are taken from index 1: "Bar".
    // For the reserved name the quote is at index 8, which gives the seven characters of
    // "default".
    for (const QString& problem : { QStringLiteral("'Bar' already exits."), reserved }) {
        child(create, "systemNameInput")->setProperty("text", problem.mid(1, problem.indexOf('\'', 1) - 1));
        QMetaObject::invokeMethod(create, "actionButtonClicked");
        EXPECT_TRUE(waitUntil([&] { return message("systemMessage") == problem; }));
        EXPECT_TRUE(visible(create));
        // A refused name must not lead on to the lobby, which is where an accepted one goes.
        EXPECT_FALSE(visible(lobbyOverlay));
        QMetaObject::invokeMethod(window.find("systemMessage"), "close");
        // The popup has to be gone before the next round, or its old title could still be read.
        ASSERT_TRUE(waitUntil([&] { return !visible(window.find("systemMessage")); }));
    }
    QMetaObject::invokeMethod(create, "close");

    QObject* rename = window.find("renamePrompt");
    QMetaObject::invokeMethod(mySystem, "selectRow", Q_ARG(QVariant, bar));
    QMetaObject::invokeMethod(mySystem, "rename");
    ASSERT_TRUE(waitUntil([&] { return visible(rename); }));
    child(rename, "systemNameInput")->setProperty("text", QStringLiteral("default"));
    QMetaObject::invokeMethod(rename, "actionButtonClicked");
    EXPECT_TRUE(waitUntil([&] { return message("renameMessage") == reserved; }));
    EXPECT_TRUE(visible(rename));
    QMetaObject::invokeMethod(rename, "close");
    QMetaObject::invokeMethod(window.find("mySystemOverlay"), "close");

    // "Save Changes" onto a reserved name reports no success.
    QSignalSpy saved(lobby, SIGNAL(saveClicked()));
    // The overlays opened so far have been closed; now the same rule is checked on an existing
    // system, with a spy on the signal that stands for a completed save.
    editRow(bar);
    nameField->setProperty("text", QStringLiteral("default"));
    press(commit);
    EXPECT_TRUE(waitUntil([&] { return message("lobbyMessagePopup") == reserved; }));
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_TRUE(visible(lobby));
    EXPECT_EQ(systems->getIndexData(bar, LobbySystemListModel::NameRole).toString(), QStringLiteral("Bar"));
    EXPECT_EQ(systems->rowCount(), rows);
}

// Editing the current Wm16 system under a connected Wm16: another model
// cannot be saved; without the mixer it can, after a warning.
TEST_F(LobbyScreensTest, PrimaryComponentUnderAConnectedMixer)
{
    // The mixer is connected before the system is saved, because that is what makes the new mixer
    // system the current one. The rule under test applies to the current system alone.
    mixer().setIsDisconnected(false);
    mixer().setWmModelString(QStringLiteral("wm16"));
    const int stage = addMixerSystem(QStringLiteral("Stage"), "wm16");
    ASSERT_EQ(systems->currentSystemIndex(), stage);
    load();
    // The mixer link reports no mixer as the scene starts; one comes back.
    mixer().setIsDisconnected(false);
    // Reconnecting must leave the current system as it was; the next line checks that before the
    // page is opened on it.
    mixer().setWmModelString(QStringLiteral("wm16"));
    ASSERT_EQ(systems->currentSystemIndex(), stage);
    editRow(stage);
    EXPECT_EQ(child(lobby, "lobbyTitle")->property("text").toString(), QStringLiteral("Editing a System"));
    EXPECT_EQ(child(lobby, "componentSelector")->property("currentIndex").toInt(), 2);
    EXPECT_TRUE(enabled(commit));
    // The current system's component arrows are off while it is edited.
    EXPECT_FALSE(child(lobby, "componentSelector")->property("arrowsEnabled").toBool());
    // Row 1 is the Wm12, which does not match the connected Wm16. The arrows are off, so the
    // choice is made through the selector's function.
    choose("componentSelector", 1);
    EXPECT_FALSE(enabled(commit));
    // The mismatch is told beside the button, not in a popup; the popup belongs to the case
    // without a mixer below.
    EXPECT_FALSE(visible(window.find("lobbyMessagePopup")));
    EXPECT_EQ(refusal(),
        QStringLiteral("The connected mixer is a TESSALY Wm16: the current system's primary component "
                       "must match it."));

    // The choice is left on the Wm12 and only the connection changes, which shows that the page
    // judges it again without another edit.
    mixer().setIsDisconnected(true);
    EXPECT_TRUE(enabled(commit));
    EXPECT_EQ(refusal(), QString());
    // The warning comes on choosing another component, before anything is saved.
    choose("componentSelector", 3);
    EXPECT_TRUE(waitUntil([&] {
        return message("lobbyMessagePopup")
            == QStringLiteral("Changing primary component will clear the stored settings.");
    }));

    // A new system is never the current one.
    QMetaObject::invokeMethod(window.find("lobbyMessagePopup"), "close");
    mixer().setIsDisconnected(false);
    // The connected Wm16 does not bind this item, so the Wm12 that was refused above can be saved
    // here.
    systems->createNewSystem(QStringLiteral("Other"));
    choose("componentSelector", 1);
    EXPECT_TRUE(enabled(commit));
}

// Editing the current system on the mixer's offline simulation keeps its
// model, and says so by the disabled button; going back to it allows saving.
TEST_F(LobbyScreensTest, PrimaryComponentOfTheSystemOpenOffline)
{
    // The second system is a Wm16, and as the last one saved it is the one the simulation opens;
    // the first leaves another model in the list.
    addMixerSystem(QStringLiteral("Stage"), "wm12");
    const int bar = addMixerSystem(QStringLiteral("Bar"), "wm16");
    load();
    // Offline mode and the current system are waited for together, since the refusal below needs
    // both.
    ASSERT_TRUE(waitUntil([&] { return mixer().inOfflineMode() && systems->currentSystemIndex() == bar; }));
    editRow(bar);
    EXPECT_TRUE(enabled(commit));
    EXPECT_EQ(refusal(), QString());
    // Here it is the simulation, not a connected mixer, that fixes the model, and the refusal has
    // wording of its own.
    choose("componentSelector", 1);
    EXPECT_FALSE(enabled(commit));
    EXPECT_EQ(refusal(),
        QStringLiteral("The current system is open offline on a simulated TESSALY Wm16: load another "
                       "system to change its primary component."));
    // Row 2 is the model the system was saved with, so button and text return to where they were
    // before the change.
    choose("componentSelector", 2);
    EXPECT_TRUE(enabled(commit));
    EXPECT_EQ(refusal(), QString());
}

// The page reads the editing item again on every change of it and whenever
// it is shown or hidden.
TEST_F(LobbyScreensTest, ReloadsFromTheEditingItem)
{
    const int stage = addMixerSystem(QStringLiteral("Stage"), "wm16");
    const int bar = addMixerSystem(QStringLiteral("Bar"), "wm12");
    load();
    editRow(stage);
    // Typed text lives on the page alone until it is committed, so closing the overlay has to
    // bring the saved name back.
    nameField->setProperty("text", QStringLiteral("typed"));
    QMetaObject::invokeMethod(lobbyOverlay, "close");
    ASSERT_TRUE(waitUntil([&] { return !visible(lobby); }));
    EXPECT_EQ(nameField->property("text").toString(), QStringLiteral("Stage"));
    // The page is hidden at this point and still follows: name and component are compared straight
    // after the call, without waiting.
    systems->setEditingLobbySystem(bar);
    EXPECT_EQ(nameField->property("text").toString(), QStringLiteral("Bar"));
    EXPECT_EQ(child(lobby, "componentSelector")->property("currentIndex").toInt(), 1);

    // Cancel on an existing system puts its values back.
    QMetaObject::invokeMethod(lobbyOverlay, "open");
    ASSERT_TRUE(waitUntil([&] { return visible(lobby); }));
    nameField->setProperty("text", QStringLiteral("typed"));
    press(child(lobby, "lobbyCancelButton"));
    // Cancel restores the field at once, while the overlay takes some time to close.
    EXPECT_EQ(nameField->property("text").toString(), QStringLiteral("Bar"));
    EXPECT_TRUE(waitUntil([&] { return !visible(lobbyOverlay); }));
}

// Which buttons of "My Systems" act on the selected tile.
TEST_F(LobbyScreensTest, MySystemsButtons)
{
    // A connected Wm16 gives the table something to conflict with: the Wm12 system cannot be
    // loaded under it, the loudspeaker-only one can.
    mixer().setIsDisconnected(false);
    mixer().setWmModelString(QStringLiteral("wm16"));
    const int stage = addMixerSystem(QStringLiteral("Stage"), "wm16");
    const int bar = addMixerSystem(QStringLiteral("Bar"), "wm12");
    const int speakers = addSpeakersOnly(QStringLiteral("Speakers"));
    // Saving the loudspeaker-only system made it the current one, so "Stage" is made current
    // again.
    systems->setCurrentLobbySystem(stage);
    ASSERT_EQ(systems->currentSystemIndex(), stage);
    load();
    QObject* overlay = window.find("mySystemOverlay");
    QMetaObject::invokeMethod(overlay, "open");
    ASSERT_TRUE(waitUntil([&] { return visible(mySystem); }));
    Vorp::ApplicationState& state = window.objects().applicationState();
    Vorp::LanbusDiscoveryThread& lanbus = window.objects().lanbusDiscoveryThread();

    // The last two columns are what is expected of the load and delete buttons. The current system
    // offers neither; a model that differs from the connected mixer can be deleted but not loaded;
    // discovery and Go Live hold back loading but not deleting, as the loudspeaker rows show.
    const struct
    {
        const char* name;
        int row;
        bool mixerConnected;
        bool discovery;
        bool goLive;
        bool load;
        bool remove;
    } rows[] = {
        { "the current system", stage, true, false, false, false, false },
        { "another model under a connected mixer", bar, true, false, false, false, true },
        { "another model without a mixer", bar, false, false, false, true, true },
        { "loudspeakers only", speakers, true, false, false, true, true },
        { "during LanBus discovery", speakers, true, true, false, false, true },
        { "in Go Live", speakers, true, false, true, false, true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Sets all three states in each round, so a row does not depend on what the row before it
        // left behind.
        mixer().setIsDisconnected(!row.mixerConnected);
        lanbus.setStartDiscovery(row.discovery);
        state.setAppMode(row.goLive ? Vorp::ApplicationState::GoLiveMode : Vorp::ApplicationState::SetupMode);
        QMetaObject::invokeMethod(mySystem, "selectRow", Q_ARG(QVariant, row.row));
        EXPECT_EQ(enabled(child(mySystem, "loadButton")), row.load);
        EXPECT_EQ(enabled(child(mySystem, "deleteButton")), row.remove);
        EXPECT_TRUE(enabled(child(mySystem, "duplicateButton")));
    }
    // The last row ends in Go Live, where loading is held back, so both states are put back before
    // the load button is pressed.
    lanbus.setStartDiscovery(false);
    state.setAppMode(Vorp::ApplicationState::SetupMode);

    // Load makes the selected system current and closes the screen.
    QMetaObject::invokeMethod(mySystem, "selectRow", Q_ARG(QVariant, speakers));
    press(child(mySystem, "loadButton"));
    EXPECT_EQ(systems->currentSystemIndex(), speakers);
    EXPECT_TRUE(waitUntil([&] { return !visible(overlay); }));
}

// 255 saved systems fill the list: no tile for a new one, no duplicate.
TEST_F(LobbyScreensTest, FullListRefusesMore)
{
    // Counts rows, the one for a new system included: the loop stops at 256 rows, which are 255
    // saved systems. Starting from rowCount() gives each added system a different number in its
    // name.
    for (int n = systems->rowCount(); n < 256; ++n) {
        systems->createNewSystem(QStringLiteral("System %1").arg(n));
        ASSERT_TRUE(systems->addSystemToExistingList());
    }
    ASSERT_EQ(systems->systemCount(), 256);
    load();
    QMetaObject::invokeMethod(window.find("mySystemOverlay"), "open");
    ASSERT_TRUE(waitUntil([&] { return visible(mySystem); }));
    EXPECT_FALSE(enabled(child(mySystem, "duplicateButton")));
    QVariant createTileEnabled;
    // Asks the screen's own function about tile 0, the one that creates a system.
    QMetaObject::invokeMethod(mySystem, "tileEnabled", Q_RETURN_ARG(QVariant, createTileEnabled), Q_ARG(QVariant, 0));
    EXPECT_FALSE(createTileEnabled.toBool());
}

// Each prompt of "My Systems" reaches the saved systems.
TEST_F(LobbyScreensTest, MySystemsPrompts)
{
    addMixerSystem(QStringLiteral("Stage"), "wm16");
    // This system is followed through the test: renamed, duplicated under its new name and then
    // deleted. Its row stays the same throughout, because the copy is added behind it.
    const int bar = addMixerSystem(QStringLiteral("Bar"), "wm12");
    load();
    // The last system made opens once the mixer's simulation announces its
    // type, a few turns of the event loop after the first frame.
    ASSERT_TRUE(waitUntil([&] { return systems->currentSystemIndex() == bar; }));
    QMetaObject::invokeMethod(window.find("mySystemOverlay"), "open");
    ASSERT_TRUE(waitUntil([&] { return visible(mySystem); }));

    // Create: the default name offered, the lobby opened on the new item.
    QObject* create = window.find("createPrompt");
    QMetaObject::invokeMethod(mySystem, "clickTile", Q_ARG(QVariant, 0));
    ASSERT_TRUE(waitUntil([&] { return visible(create); }));
    QObject* createInput = child(create, "systemNameInput");
    // The prompt offers the name the model proposes, so the two are compared with each other and
    // not with fixed words.
    EXPECT_EQ(createInput->property("text").toString(), systems->lobbySystemDefaultName());
    createInput->setProperty("text", QStringLiteral("Fresh"));
    QMetaObject::invokeMethod(create, "actionButtonClicked");
    EXPECT_TRUE(waitUntil([&] { return !visible(create) && visible(lobbyOverlay); }));
    ASSERT_NE(systems->editingLobbySystem(), nullptr);
    EXPECT_EQ(systems->editingLobbySystem()->systemName(), QStringLiteral("Fresh"));
    QMetaObject::invokeMethod(lobbyOverlay, "close");
    // Drops the item that was made but not committed, so that it plays no part in the steps that
    // follow.
    systems->cancelCreatedSystem();

    // Rename: the row and its folder take the new name.
    QObject* rename = window.find("renamePrompt");
    QMetaObject::invokeMethod(mySystem, "selectRow", Q_ARG(QVariant, bar));
    QMetaObject::invokeMethod(mySystem, "rename");
    ASSERT_TRUE(waitUntil([&] { return visible(rename); }));
    child(rename, "systemNameInput")->setProperty("text", QStringLiteral("Club"));
    QMetaObject::invokeMethod(rename, "actionButtonClicked");
    EXPECT_TRUE(waitUntil([&] { return !visible(rename); }));
    EXPECT_EQ(systems->getIndexData(bar, LobbySystemListModel::NameRole).toString(), QStringLiteral("Club"));
    // The new name must reach the disk too: the folder is found by the system's name.
    EXPECT_TRUE(QFileInfo::exists(LobbySystemListModel::systemFolder(QStringLiteral("Club"))));

    // Duplicate: asked by name, one row more.
    const int rows = systems->rowCount();
    QObject* duplicate = window.find("duplicatePrompt");
    QMetaObject::invokeMethod(mySystem, "duplicate");
    ASSERT_TRUE(waitUntil([&] { return visible(duplicate); }));
    EXPECT_EQ(duplicate->property("titleString").toString(), QStringLiteral("Do you want to duplicate Club?"));
    QMetaObject::invokeMethod(duplicate, "actionBtnClicked");
    EXPECT_EQ(systems->rowCount(), rows + 1);

    // Delete: asked by name, the row goes. The last system made is the one
    // in use: it opened on the simulation of its mixer.
    ASSERT_EQ(systems->currentSystemIndex(), bar);
    QObject* remove = window.find("deletePrompt");
    // Selects the original again, since duplicating moves the selection to the copy.
    QMetaObject::invokeMethod(mySystem, "selectRow", Q_ARG(QVariant, bar));
    QMetaObject::invokeMethod(mySystem, "remove");
    ASSERT_TRUE(waitUntil([&] { return visible(remove); }));
    // The longer text is for a system in use; for one that is not, the prompt speaks of the stored
    // settings alone, as DuplicatingSelectsTheCopy checks.
    EXPECT_EQ(remove->property("titleString").toString(),
        QStringLiteral("'Club' is currently in use. Deleting the system will clear the current settings and all the "
                       "stored settings. Do you want to delete 'Club'?"));
    QMetaObject::invokeMethod(remove, "actionBtnClicked");
    EXPECT_TRUE(waitUntil([&] { return !systems->lobbySystemExists(QStringLiteral("Club")); }));
    // One row was added by the copy and one removed here, which brings the count back to the one
    // taken before both.
    EXPECT_EQ(systems->rowCount(), rows);
}

// The copy made by Duplicate is the system every button then acts on; with
// no system selected no button offers anything.
TEST_F(LobbyScreensTest, DuplicatingSelectsTheCopy)
{
    // Loudspeaker-only systems can be loaded whatever mixer there is, and "Bar" is the current
    // one. The copy of "Stage" is therefore neither current nor tied to a mixer, and the buttons
    // can all be on for it.
    addSpeakersOnly(QStringLiteral("Stage"));
    const int bar = addSpeakersOnly(QStringLiteral("Bar"));
    load();
    ASSERT_TRUE(waitUntil([&] { return systems->currentSystemIndex() == bar; }));
    QMetaObject::invokeMethod(window.find("mySystemOverlay"), "open");
    ASSERT_TRUE(waitUntil([&] { return visible(mySystem); }));
    const char* const buttons[] = { "loadButton", "editButton", "renameButton", "duplicateButton", "deleteButton" };

    // Row 0 is the tile for a new system, so there is no saved system to act on.
    QMetaObject::invokeMethod(mySystem, "selectRow", Q_ARG(QVariant, 0));
    for (const char* button : buttons)
        EXPECT_FALSE(enabled(child(mySystem, button))) << button;

    QMetaObject::invokeMethod(mySystem, "selectRow", Q_ARG(QVariant, 1));
    press(child(mySystem, "duplicateButton"));
    QObject* duplicate = window.find("duplicatePrompt");
    ASSERT_TRUE(waitUntil([&] { return visible(duplicate); }));
    press(child(duplicate, "actionButton"));
    ASSERT_TRUE(waitUntil([&] { return !visible(duplicate); }));
    const int copy = systems->rowCount() - 1;
    // Without a role the model gives the name; the copy takes the original's name with " - Copy"
    // after it.
    ASSERT_EQ(systems->getIndexData(copy).toString(), QStringLiteral("Stage - Copy"));
    const QString copyName = QStringLiteral("Stage - Copy");

    QObject* grid = child(mySystem, "systemsGrid");
    // Looks the tile up again on each call, because the grid may replace its items while the list
    // changes.
    const auto tile = [&] { return grid->property("currentItem").value<QObject*>(); };
    // The row and the tile are waited for together: the screen can know the new row before the
    // grid has built its tile.
    ASSERT_TRUE(waitUntil([&] { return tile() != nullptr && mySystem->property("row").toInt() == copy; }));
    EXPECT_EQ(tile()->property("name").toString(), copyName);
    for (const char* button : buttons)
        EXPECT_TRUE(enabled(child(mySystem, button))) << button;

    // Every prompt names the copy.
    const struct
    {
        const char* button;
        const char* prompt;
        QString title;
    } prompts[] = {
        { "duplicateButton", "duplicatePrompt", QStringLiteral("Do you want to duplicate Stage - Copy?") },
        { "deleteButton", "deletePrompt",
            QStringLiteral("Deleting the system will clear all the stored settings. Do you want to delete "
                           "'Stage - Copy'?") },
    };
    for (const auto& p : prompts) {
        SCOPED_TRACE(p.button);
        QObject* prompt = window.find(p.prompt);
        // Goes through the button and not the prompt directly, so that it is the button's idea of
        // the selected system that is checked. Each prompt is then cancelled, which leaves the
        // copy in place for the next.
        press(child(mySystem, p.button));
        ASSERT_TRUE(waitUntil([&] { return visible(prompt); }));
        EXPECT_EQ(prompt->property("titleString").toString(), p.title);
        press(child(prompt, "cancelButton"));
        ASSERT_TRUE(waitUntil([&] { return !visible(prompt); }));
    }
    QObject* rename = window.find("renamePrompt");
    press(child(mySystem, "renameButton"));
    ASSERT_TRUE(waitUntil([&] { return visible(rename); }));
    EXPECT_EQ(child(rename, "systemNameInput")->property("text").toString(), copyName);
    press(child(rename, "cancelButton"));
    ASSERT_TRUE(waitUntil([&] { return !visible(rename); }));

    press(child(mySystem, "editButton"));
    ASSERT_TRUE(waitUntil([&] { return visible(lobby); }));
    ASSERT_NE(systems->editingLobbySystem(), nullptr);
    // Both the model's editing item and the page's field have to name the copy; either could be
    // left on the original.
    EXPECT_EQ(systems->editingLobbySystem()->systemName(), copyName);
    EXPECT_EQ(nameField->property("text").toString(), copyName);
}

// A saved system whose folder is a link to a folder elsewhere: Duplicate
// refuses with the reason and Delete takes the link alone, and every file
// behind the link survives both.
TEST_F(LobbyScreensTest, ALinkedSystemFolderIsNeverFollowed)
{
    const int linked = addSpeakersOnly(QStringLiteral("Linked"));
    const int stage = addSpeakersOnly(QStringLiteral("Stage"));
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    // One of the names lies in a subfolder, so that a walk which goes down through the link would
    // be noticed as well.
    const QStringList files
        = { QStringLiteral("speakers.json"), QStringLiteral("ch0"), QStringLiteral("notes/setlist.txt") };
    for (const QString& name : files) {
        const QString path = elsewhere.filePath(name);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        // Each file holds its own name as content, which lets allSurvive() tell an emptied or
        // replaced file from an untouched one. The file is closed at the end of each round, so its
        // content is written before the link is used.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(name.toUtf8()), name.toUtf8().size());
    }
    const QString link = LobbySystemListModel::systemFolder(QStringLiteral("Linked"));
    // The real folder has to go first, as a link cannot be made where something already exists.
    ASSERT_TRUE(QDir(link).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere.path(), link));
    // Reads through the target's own path, not through the link, so it still works once the link
    // has been deleted.
    const auto allSurvive = [&] {
        for (const QString& name : files) {
            QFile file(elsewhere.filePath(name));
            if (!file.open(QIODevice::ReadOnly) || file.readAll() != name.toUtf8())
                return false;
        }
        return true;
    };

    load();
    ASSERT_TRUE(waitUntil([&] { return systems->currentSystemIndex() == stage; }));
    QMetaObject::invokeMethod(window.find("mySystemOverlay"), "open");
    ASSERT_TRUE(waitUntil([&] { return visible(mySystem); }));
    QMetaObject::invokeMethod(mySystem, "selectRow", Q_ARG(QVariant, linked));

    const int rows = systems->rowCount();
    QObject* duplicate = window.find("duplicatePrompt");
    press(child(mySystem, "duplicateButton"));
    ASSERT_TRUE(waitUntil([&] { return visible(duplicate); }));
    press(child(duplicate, "actionButton"));
    ASSERT_TRUE(waitUntil([&] { return !message("systemMessage").isEmpty(); }));
    EXPECT_EQ(message("systemMessage"),
        QStringLiteral("'Linked' could not be duplicated: the folder 'Linked' is a link to another folder."));
    // The refusal must leave nothing half done: no row in the list and, as checked next, no folder
    // for the copy.
    EXPECT_EQ(systems->rowCount(), rows);
    EXPECT_FALSE(QFileInfo::exists(LobbySystemListModel::systemFolder(QStringLiteral("Linked - Copy"))));
    EXPECT_TRUE(allSurvive());
    press(child(window.find("systemMessage"), "actionButton"));

    QMetaObject::invokeMethod(mySystem, "selectRow", Q_ARG(QVariant, linked));
    QObject* remove = window.find("deletePrompt");
    press(child(mySystem, "deleteButton"));
    ASSERT_TRUE(waitUntil([&] { return visible(remove); }));
    press(child(remove, "actionButton"));
    ASSERT_TRUE(waitUntil([&] { return !systems->lobbySystemExists(QStringLiteral("Linked")); }));
    // Two checks, because exists() looks through a link to its target: it is also false for a link
    // whose target is gone, and isSymLink() rules that out.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(link));
    EXPECT_TRUE(allSurvive());
}

// The mixer button of a loudspeakers-only system asks to give it a mixer:
// the main window opens the lobby on it.
TEST_F(LobbyScreensTest, ModePopupMixerWithALoudspeakersOnlySystem)
{
    addMixerSystem(QStringLiteral("Stage"), "wm16");
    const int speakers = addSpeakersOnly(QStringLiteral("Speakers"));
    // The popup acts on the current system, so it has to be the loudspeaker-only one and not the
    // mixer system saved before it.
    ASSERT_EQ(systems->currentSystemIndex(), speakers);
    load();
    QObject* popup = window.find("landingPageModePopup");
    QSignalSpy asked(popup, SIGNAL(switchToMixerFromSpeakerOnly()));
    press(child(popup, "mixerModeButton"));
    EXPECT_EQ(asked.count(), 1);
    EXPECT_TRUE(waitUntil([&] { return visible(lobbyOverlay); }));
    // Compares the pointers: the lobby edits the current system's own item, not a new or copied
    // one.
    EXPECT_EQ(systems->editingLobbySystem(), systems->currentLobbySystem());
}

// The loudspeaker button during the loudspeaker onboarding: the Wi-Fi dialog
// with a mixer, the onboarding dialog without, the first tip once a network
// is known.
TEST_F(LobbyScreensTest, ModePopupLoudspeakerOnboarding)
{
    addMixerSystem(QStringLiteral("Stage"), "wm16");
    addMixerSystem(QStringLiteral("Bar"), "wm12");
    // The last system opens on its simulated mixer: its onboarding is not the subject here.
    settings().setShowMixerOnBoarding(false);
    load();
    QObject* popup = window.find("landingPageModePopup");
    QObject* speakerDialog = window.find("speakerOnBoardingDiag1");
    Vorp::OnBoardingWizard* wizard = Vorp::OnBoardingWizard::instance();

    // A mixer really connected, not its simulation.
    mixer().simulateWmType(Vorp::MixerConnect::SIMULATE_NONE);
    // The simulation ends some time after the call; going on earlier would leave the first case on
    // an offline mixer.
    ASSERT_TRUE(waitUntil([&] { return !mixer().inOfflineMode(); }));
    settings().setShowSpeakerOnBoarding(true);
    // An empty network name stands for no known network, which is what makes the button ask before
    // it gives a tip.
    settings().setSsid(QString());
    mixer().setIsDisconnected(false);
    press(child(popup, "speakerModeButton"));
    EXPECT_FALSE(window.objects().applicationState().inMixerMode());
    // The Wi-Fi screens are built when their overlay first opens.
    EXPECT_TRUE(waitUntil([&] { return visible(window.find("wapDialog")); }));
    QMetaObject::invokeMethod(window.find("wapOverlay"), "close");

    mixer().setIsDisconnected(true);
    // Put on a later page on purpose, so that finding "Page1" afterwards shows that the button
    // starts the dialog from the beginning.
    speakerDialog->setProperty("state", QStringLiteral("Page3"));
    press(child(popup, "speakerModeButton"));
    EXPECT_TRUE(waitUntil([&] { return visible(speakerDialog); }));
    EXPECT_EQ(speakerDialog->property("state").toString(), QStringLiteral("Page1"));
    QMetaObject::invokeMethod(window.find("speakerOnBoardingOverlay"), "close");

    // The wizard is cleared so that the step read below comes from this press. The mixer is still
    // disconnected: with a network known, the tip comes without either dialog.
    wizard->reset();
    settings().setSsid(QStringLiteral("Venue"));
    press(child(popup, "speakerModeButton"));
    EXPECT_EQ(wizard->stepID(), QStringLiteral("OB_DISCOVERED_SPEAKERS"));
    EXPECT_FALSE(settings().showSpeakerOnBoarding());
}

// The open system's loudspeaker file cannot be written: the main window says
// so once, with the system's reason, however often the autosave tries again;
// the save that succeeds takes the notice away.
TEST_F(LobbyScreensTest, ASaveThatFailsIsShownUntilTheFileIsWritten)
{
    // Loaded before the systems are made, unlike in the other tests: each case adds a system to
    // the running window, and that system becomes the open one.
    load();
    // mounted says whether a small file system is laid over the system's folder, readOnly how it
    // is mounted. The reason is looked for as a part of the notice, after its opening words with
    // the path.
    const struct
    {
        const char* name;
        bool mounted;
        bool readOnly;
        const char* reason;
    } cases[] = {
        { "a folder where the file should be", false, false, "directory" },
        { "a read-only file system", true, true, "Read-only file system" },
        { "a full file system", true, false, "No space left on device" },
    };
    int systemNumber = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new system for each case, "Gig 1" to "Gig 3", so that no case meets a file or folder
        // left by the one before.
        addSpeakersOnly(QStringLiteral("Gig %1").arg(++systemNumber));
        const QString folder = systems->systemPath();
        const QString file = folder + QStringLiteral("/speakers.json");
        std::unique_ptr<QuillonAppTest::SmallFileSystem> disk;
        if (c.mounted) {
            // Mounted over the folder itself, so the program writes to its usual path and meets
            // the failure there. It belongs to this round of the loop and is released at its end.
            disk = std::make_unique<QuillonAppTest::SmallFileSystem>(64 * 1024, c.readOnly, folder);
            // Skipping leaves the whole test, not just this case; the folder case does not need a
            // mount and has already run by then.
            if (!disk->mounted())
                GTEST_SKIP() << "no tmpfs can be mounted here: run the tests through scripts/netns-run";
            if (!c.readOnly)
                disk->fill();
        } else {
            // The saved file has to be removed first, as a folder cannot be made under a name that
            // is taken by a file.
            QFile::remove(file);
            ASSERT_TRUE(QDir().mkpath(file));
        }
        // Three failed attempts, of which the user should see one notice; the size check below is
        // what tells them apart.
        for (int attempt = 0; attempt < 3; ++attempt)
            autosave();
        ASSERT_TRUE(waitUntil([&] { return !fileNotices().isEmpty(); }));
        const QStringList shown = fileNotices();
        ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
        EXPECT_TRUE(shown.at(0).startsWith(QStringLiteral("Could not write ") + file)) << shown.at(0).toStdString();
        EXPECT_TRUE(shown.at(0).contains(QLatin1String(c.reason))) << shown.at(0).toStdString();

        // Undoes the obstacle by the means that made it: the folder is removed, the file system is
        // remounted writable, or its space is given back.
        if (!c.mounted)
            QDir(file).removeRecursively();
        else if (c.readOnly)
            ASSERT_TRUE(disk->remount(false));
        else
            disk->free();
        // Nothing but a save that succeeds clears the notice, so one more attempt is needed after
        // the obstacle has gone.
        autosave();
        EXPECT_TRUE(waitUntil([&] { return fileNotices().isEmpty(); }));
        // isFile() is false for a folder, so in the first case this also shows that a real file
        // has taken the folder's place.
        EXPECT_TRUE(QFileInfo(file).isFile());
    }
}
