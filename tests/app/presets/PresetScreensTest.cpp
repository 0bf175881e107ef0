/*
 * Loads small QML snippets of the preset screens into a scene and checks what they show and what
 * they pass on to the channel, the pair or the preset. The fixture registers stub objects and a
 * working Vorp::Preset as context properties before a test loads its snippet, so the QML finds
 * them by name. Tests then look items up by objectName, act through invoked signals, key events or
 * mouse clicks, and read the outcome from QML properties, signal spies or the stubs' records. The
 * stubs' members are written directly, which notifies no binding, so a change made after loading
 * needs its signal emitted by the test.
 */
#include "QmlScene.h"
#include "SceneInput.h"

#include "core/SystemFileWriter.h"
#include "presets/Preset.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtQml/QQmlPropertyMap>
#include <QtQuick/QQuickItem>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using QuillonAppTest::QmlScene;

namespace {

// The strip's channel as the preset screens use it.
class ChannelStub : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString inputName MEMBER inputName NOTIFY inputNameChanged)
    Q_PROPERTY(QString presetName MEMBER presetName NOTIFY presetNameChanged)
    Q_PROPERTY(QObject* preset MEMBER preset CONSTANT)
    Q_PROPERTY(bool showControls MEMBER showControls NOTIFY showControlsChanged)

public:
    // There is no change signal for this answer: a binding that calls it is not evaluated again
    // because paired changes. Set paired before the scene is loaded.
    Q_INVOKABLE bool isPaired() const { return paired; }
    // Assigning the member emits nothing by itself, so the signal is sent here, also when the
    // value stays the same.
    Q_INVOKABLE void setShowControls(bool show)
    {
        showControls = show;
        emit showControlsChanged();
    }
    // Both directions add to one counter, so steps tells how many arrow calls arrived, not which
    // way they went.
    Q_INVOKABLE void setPrevPreset() { ++steps; }
    Q_INVOKABLE void setNextPreset() { ++steps; }

    QString inputName;
    QString presetName;
    // Declared CONSTANT, so QML may read it once and keep it: it has to be set before loading. The
    // channel does not own it.
    QObject* preset = nullptr;
    bool showControls = false;
    bool paired = false;
    int steps = 0;

signals:
    void inputNameChanged();
    void presetNameChanged();
    void showControlsChanged();
    void stereoIndexChanged(int stereoIndex);
};

// Records recalls instead of carrying them out, which lets a test tell a recall through the pair
// from one through the channel's own preset.
class PairStub : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString inputName MEMBER inputName NOTIFY inputNameChanged)
    Q_PROPERTY(QString presetText MEMBER presetText NOTIFY presetTextChanged)

public:
    Q_INVOKABLE void loadPreset(const QString& name) { recalled.append(name); }

    QString inputName;
    QString presetText;
    QStringList recalled;

signals:
    void inputNameChanged();
    void presetTextChanged();
};

class AppStateStub : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool inMixerMode MEMBER inMixerMode CONSTANT)

public:
    // Returns the size unchanged, so mouse areas are as large as the QML asks for.
    Q_INVOKABLE double scaleMouseArea(double dimension) const { return dimension; }
    bool inMixerMode = true;
};

class PresetScreensTest : public ::testing::Test
{
protected:
    PresetScreensTest()
    {
        // The key is there before any QML reads it; a later insert under the same key updates the
        // bindings, as the pane test needs.
        mixerModel.insert(QStringLiteral("editMixer"), false);
        scene.setContextProperty(QStringLiteral("mixerModel"), &mixerModel);
        scene.setContextProperty(QStringLiteral("appState"), &appState);
        // Together with the user list this gives three rows: Piano 0, Synthesizer 1, Mine 2. The
        // selection test counts on that order, and on the channel's Synthesizer being in the
        // middle with a row on either side.
        preset.onFactoryPresetNameList(
            QStringLiteral("ch"), { QStringLiteral("Piano"), QStringLiteral("Synthesizer") });
        preset.onUserPresetNameList(QStringLiteral("ch"), { QStringLiteral("Mine") });
        channel.preset = &preset;
        channel.inputName = QStringLiteral("Direct Box");
        channel.presetName = QStringLiteral("Synthesizer");
        scene.setContextProperty(QStringLiteral("channel"), &channel);
        scene.setContextProperty(QStringLiteral("pair"), &pair);
    }

    // Gives null when the snippet does not load, so callers assert on the result before they use
    // find(), which needs a root.
    QObject* load(const QByteArray& body)
    {
        QObject* root = scene.loadText("import QtQuick 2.15\nimport \"Popups\"\nimport \"Components\"\n"
                                       "import \"controls\"\n"
            + body);
        if (root)
            scene.waitForFirstFrame();
        return root;
    }

    // Searches the object tree at any depth and gives the first match, or null. It follows QObject
    // parents, not visual ones, so view delegates may be out of its reach.
    QObject* find(const char* name) const { return scene.root()->findChild<QObject*>(QString::fromLatin1(name)); }
    // Emits the signal directly, past the mouse, the geometry and the enabled state. The handlers
    // run before it returns, so results can be read at once; press() is for where the item must
    // really be hit.
    static void click(QObject* target) { QMetaObject::invokeMethod(target, "clicked"); }
    static QRectF sceneRect(QObject* object) { return QuillonAppTest::sceneRectOf(qobject_cast<QQuickItem*>(object)); }
    // Keys as typed into the focused item. (QTest's own keys expect a widget application.)
    void type(const char* keys) const
    {
        for (const char* key = keys; *key != '\0'; ++key) {
            // Qt's key codes for letters are those of the capitals, so 'a' goes out as key 65 with
            // the text "a". The text is what a field inserts, hence no Shift is needed for
            // capitals.
            const QChar ch = QLatin1Char(*key);
            for (QEvent::Type kind : { QEvent::KeyPress, QEvent::KeyRelease }) {
                QKeyEvent event(kind, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
                QGuiApplication::sendEvent(scene.window(), &event);
            }
        }
    }
    // A real click at the item's centre.
    void press(const char* name) const
    {
        auto* item = qobject_cast<QQuickItem*>(find(name));
        // Ends only this helper when the item is missing; the calling test goes on with the
        // failure recorded.
        ASSERT_NE(item, nullptr) << name;
        scene.click(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    QQmlPropertyMap mixerModel;
    AppStateStub appState;
    Vorp::SystemFileWriter files;
    Vorp::Preset preset { files, nullptr, QStringLiteral("ch") };
    ChannelStub channel;
    PairStub pair;
    // Declared last and so destroyed first: the QML is gone before the objects its bindings refer
    // to. In the same way files stands before preset, which is constructed with it.
    QmlScene scene;
};

TEST_F(PresetScreensTest, TheSaveWindowTakesOnlyShortNamesOfLettersFiguresAndSpaces)
{
    ASSERT_TRUE(load("Item { width: 600; height: 400\n"
                     "  PresetSaveWindow { objectName: 'window'; width: 450; height: 250;"
                     "    dialogTitle: 'Save channel preset' }\n"
                     "}"));
    QMetaObject::invokeMethod(find("window"), "open");
    QObject* field = find("presetTextField");
    QObject* save = find("savePresetButton");
    ASSERT_TRUE(field && save);
    // The typed keys go to the item with the focus, so typing has to wait until the opened window
    // has given it to the field.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->property("activeFocus").toBool(); }));
    QObject* problem = find("saveProblem");
    ASSERT_NE(problem, nullptr);
    // A dropped character says why until the next edit.
    const QString rule = QStringLiteral(" cannot be part of a preset name: letters, figures and spaces only");
    // In "a-b" the hyphen is dropped, but the accepted 'b' is already the next edit and clears the
    // reason; in "Vox^" the dropped character comes last and its reason stays. Of 21 letters 20
    // are kept, without a reason. Spaces alone may be typed but not saved.
    const struct
    {
        const char* typed;
        QString text;
        bool canSave;
        QString problem;
    } cases[] = {
        { "My Preset 1", QStringLiteral("My Preset 1"), true, QString() },
        { "a-b", QStringLiteral("ab"), true, QString() },
        { "Vox^", QStringLiteral("Vox"), true, QStringLiteral("\"^\"") + rule },
        { "Vox/", QStringLiteral("Vox"), true, QStringLiteral("\"/\"") + rule },
        { "abcdefghijklmnopqrstu", QStringLiteral("abcdefghijklmnopqrst"), true, QString() },
        { "   ", QStringLiteral("   "), false, QString() },
        { "", QString(), false, QString() },
    };
    for (const auto& c : cases) {
        // Typing appends, so each case starts from an empty field. Emptying it is also an edit and
        // takes away the reason left by the case before.
        field->setProperty("text", QString());
        type(c.typed);
        EXPECT_EQ(field->property("text").toString(), c.text) << c.typed;
        EXPECT_EQ(save->property("enabled").toBool(), c.canSave) << c.typed;
        EXPECT_EQ(problem->property("text").toString(), c.problem) << c.typed;
        EXPECT_EQ(problem->property("visible").toBool(), !c.problem.isEmpty()) << c.typed;
        if (!c.problem.isEmpty()) {
            // Every line of the reason shows between the field and the
            // buttons, none behind them.
            const QRectF reason = sceneRect(problem);
            EXPECT_GE(reason.top(), sceneRect(field).bottom()) << c.typed;
            EXPECT_LE(reason.bottom(), sceneRect(save).top()) << c.typed;
            // contentHeight is what the wrapped text needs, the item's height what it was given;
            // one pixel is left for rounding.
            EXPECT_LE(problem->property("contentHeight").toDouble(), reason.height() + 1) << c.typed;
        }
    }
    // Cancel closes and the name goes.
    field->setProperty("text", QStringLiteral("Kept"));
    click(find("cancelButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !find("window")->property("visible").toBool(); }));
    EXPECT_TRUE(field->property("text").toString().isEmpty());
}

// A save that fails leaves the window open with the reason, which goes with
// the next edit; a save that succeeds closes it as its host decides.
TEST_F(PresetScreensTest, TheSaveWindowStaysOpenWithTheReasonOfAFailedSave)
{
    // The stub answers savePreset() with a message, empty for success. The window's save() makes
    // of it the bool on which the host's handler closes, so the window does not close itself.
    ASSERT_TRUE(load("Item { width: 600; height: 400\n"
                     "  QtObject { id: stub; property string answer: 'Could not save preset: File too large'\n"
                     "    property var names: []\n"
                     "    function savePreset(name) { names.push(name); return answer } }\n"
                     "  PresetSaveWindow { id: window; objectName: 'window'; width: 450; height: 250\n"
                     "    Connections { target: window.savePresetButton\n"
                     "      function onClicked() { if (window.save(stub)) window.close() } } }\n"
                     "  property alias stub: stub\n"
                     "}"));
    QObject* window = find("window");
    QMetaObject::invokeMethod(window, "open");
    QObject* field = find("presetTextField");
    QObject* problem = find("saveProblem");
    ASSERT_TRUE(field && problem);
    field->setProperty("text", QStringLiteral("Mine"));
    click(find("savePresetButton"));
    EXPECT_TRUE(window->property("visible").toBool());
    EXPECT_EQ(problem->property("text").toString(), QStringLiteral("Could not save preset: File too large"));
    EXPECT_TRUE(problem->property("visible").toBool());
    field->setProperty("text", QStringLiteral("Mine 2"));
    EXPECT_FALSE(problem->property("visible").toBool());

    // The stub is reached through the root's alias, as it has an id but no objectName.
    QObject* stub = scene.root()->property("stub").value<QObject*>();
    stub->setProperty("answer", QString());
    click(find("savePresetButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->property("visible").toBool(); }));
    // Both names are listed: the failed attempt had reached savePreset() too and was not held back
    // by the window.
    EXPECT_EQ(stub->property("names").toStringList(), (QStringList { "Mine", "Mine 2" }));
}

TEST_F(PresetScreensTest, ThePopupNamesNoPresetWithoutASelectionAndLoadsTheSelectedOne)
{
    ASSERT_TRUE(load("Item { width: 300; height: 600\n"
                     "  PresetPopup { objectName: 'popup'; width: 240; height: 560;"
                     "    presetListModel: ['Piano', 'Synthesizer']; currentIndex: -1 }\n"
                     "}"));
    QObject* popup = find("popup");
    QMetaObject::invokeMethod(popup, "open");
    // The button is looked up anew on each poll because it may not exist until the popup has
    // opened. Its width must be above zero, as press() works out the centre from the size.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return find("loadButton") && find("loadButton")->property("width").toDouble() > 0; }));
    EXPECT_EQ(popup->property("selectedPresetName").toString(), QStringLiteral("No Preset"));
    EXPECT_TRUE(find("factoryButton")->property("checked").toBool());
    popup->setProperty("currentIndex", 0);
    // The arrows stop at the ends: up from row 0 stays at 0, and two steps down in a list of two
    // go to 1 and stay there.
    press("upArrow");
    EXPECT_EQ(popup->property("currentIndex").toInt(), 0);
    press("downArrow");
    press("downArrow");
    EXPECT_EQ(popup->property("currentIndex").toInt(), 1);
    EXPECT_EQ(popup->property("selectedPresetName").toString(), QStringLiteral("Synthesizer"));

    // The signals are declared in QML and have no C++ member to point to, so the spy takes them by
    // their text.
    QSignalSpy user(popup, SIGNAL(userButtonClicked()));
    press("userButton");
    EXPECT_EQ(user.count(), 1);
    EXPECT_FALSE(find("factoryButton")->property("checked").toBool());
    QSignalSpy loaded(popup, SIGNAL(loadLabelClicked()));
    press("loadButton");
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }));
}

// The strip's preset list is narrow: names that differ only at their end
// are shown whole, not cut to the same label.
TEST_F(PresetScreensTest, ThePopupShowsLongNamesWhole)
{
    ASSERT_TRUE(
        load("Item { width: 300; height: 600\n"
             "  PresetPopup { objectName: 'popup'; width: 250; height: 500;"
             "    presetListModel: ['Female Vocal 1', 'Female Vocal 2', 'Male Vocal 1', 'Acoustic Guitar Bright'] }\n"
             "}"));
    QMetaObject::invokeMethod(find("popup"), "open");
    QList<QQuickItem*> rows;
    // The view makes its rows over time, so each poll walks the visual tree afresh, level by
    // level, and collects the visible labels. Pointers from an earlier poll are dropped. A missing
    // list puts one null in the queue, which is skipped, and the poll goes on.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        rows.clear();
        QList<QQuickItem*> items { qobject_cast<QQuickItem*>(find("chPresetListView")) };
        while (!items.isEmpty()) {
            QQuickItem* item = items.takeFirst();
            if (item && item->objectName() == QLatin1String("rowText") && item->isVisible())
                rows << item;
            if (item)
                items += item->childItems();
        }
        return rows.size() == 4;
    }));
    for (QQuickItem* row : rows) {
        const QString name = row->property("text").toString();
        EXPECT_FALSE(row->property("truncated").toBool()) << name.toStdString();
        EXPECT_LE(row->property("paintedWidth").toDouble(), row->width() + 1) << name.toStdString();
        EXPECT_LE(row->property("paintedHeight").toDouble(), row->height() + 1) << name.toStdString();
    }
}

TEST_F(PresetScreensTest, TheSelectionRecallsTheHighlightedPresetAlsoAtTheTop)
{
    // PresetSelection is handed no model: it finds the channel under the name mixerChannel on the
    // root, and in the paired test the pair as pairModel.
    ASSERT_TRUE(load("Item { width: 137; height: 600; property var mixerChannel: channel\n"
                     "  PresetSelection { anchors.fill: parent }\n"
                     "}"));
    QObject* list = find("presetList");
    EXPECT_EQ(list->property("count").toInt(), 3);
    // The highlight follows the channel's preset and input type.
    EXPECT_EQ(list->property("currentIndex").toInt(), 1);
    EXPECT_EQ(find("inputTypeList")->property("currentIndex").toInt(), 3);

    QSignalSpy recalls(&preset, &Vorp::Preset::presetNameChanged);
    // From row 1 the first step recalls Piano at row 0, and the second recalls it again though the
    // row cannot change: two recalls, not one. The three steps down go to rows 1, 2 and 2, so the
    // last recall is Mine.
    click(find("presetUp"));
    click(find("presetUp"));
    EXPECT_EQ(list->property("currentIndex").toInt(), 0);
    ASSERT_EQ(recalls.count(), 2);
    EXPECT_EQ(recalls.at(1).at(0).toString(), QStringLiteral("Piano"));
    click(find("presetDown"));
    click(find("presetDown"));
    click(find("presetDown"));
    EXPECT_EQ(recalls.last().at(0).toString(), QStringLiteral("Mine"));

    channel.inputName = QStringLiteral("Microphone");
    // The line above wrote the member directly, so the list learns of the new input type only
    // through this signal.
    emit channel.inputNameChanged();
    EXPECT_EQ(find("inputTypeList")->property("currentIndex").toInt(), 6);
}

TEST_F(PresetScreensTest, APairedSelectionRecallsAndNamesThroughThePair)
{
    channel.paired = true;
    // The channel keeps Direct Box, which is row 3, so row 6 below can only come from the pair.
    pair.inputName = QStringLiteral("Microphone");
    ASSERT_TRUE(
        load("Item { width: 137; height: 600; property var mixerChannel: channel; property var pairModel: pair\n"
             "  PresetSelection { anchors.fill: parent }\n"
             "}"));
    EXPECT_EQ(find("inputTypeList")->property("currentIndex").toInt(), 6);
    QObject* list = find("presetList");
    list->setProperty("currentIndex", 0);
    click(find("presetUp"));
    EXPECT_EQ(pair.recalled, QStringList { QStringLiteral("Piano") });
    // The recall went to the pair alone; the channel's own preset was not touched.
    EXPECT_TRUE(preset.presetName().isEmpty());
}

TEST_F(PresetScreensTest, ThePaneShowsThePresetAndPassesItsArrowsAndHandleToTheChannel)
{
    // The second pane has no model and shows the fallback text. The popup is not examined further:
    // its part is that the snippet loads with it.
    ASSERT_TRUE(load("Item { width: 120; height: 80\n"
                     "  Item { anchors.fill: parent; PresetPane { objectName: 'pane'; model: channel } }\n"
                     "  Item { anchors.fill: parent; PresetPane { objectName: 'bare' } }\n"
                     "  LoadPresetPopup { listViewModel: ['Piano'] }\n"
                     "}"));
    EXPECT_EQ(find("pane")->property("presetName").toString(), QStringLiteral("Synthesizer"));
    EXPECT_EQ(find("bare")->property("presetName").toString(), QStringLiteral("PRESET"));
    EXPECT_TRUE(find("pane")->property("handleVisible").toBool());
    mixerModel.insert(QStringLiteral("editMixer"), true);
    EXPECT_FALSE(find("pane")->property("handleVisible").toBool());
    // Both panes are of one type, so a button's name can occur twice. find() takes the first
    // match, and the counter reaches 2 only if that is the pane with the channel, which therefore
    // stands first.
    click(find("previousPreset"));
    click(find("nextPreset"));
    EXPECT_EQ(channel.steps, 2);
}

} // namespace

#include "PresetScreensTest.moc"
