/*
 * Loads instrument screens one at a time from short QML bodies and drives them with mouse clicks.
 * SetUp puts two stub objects into the QML context, load() wraps a body in a root item, and the
 * tests then find items by name and read results back from the stubs or the items. The
 * parameterised suite checks that screens load and show their texts, while the plain tests cover
 * what clicks and edits do. load() has to come before item(), click() and shownTexts(), which work
 * on the loaded root.
 */
#include "QmlScene.h"
#include "SceneInput.h"

#include <QtQml/QQmlComponent>
#include <QtQuick/QQuickItem>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

using QuillonAppTest::findItem;

namespace {

// The earlier instrument screens, which no screen of the scene places: each
// loads with stand-ins for the objects it names and works on them.
class InstrumentScreensTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // What the menu adds, recorded as "type/item".
        mixerModel = make("QtObject { property var added: []\n"
                          "  function addInstrument(type, item) { added = added.concat([type + '/' + item]) } }");
        channel = make("QtObject { property string name: 'Lead'; property int monitor: 0\n"
                       "  property real gain: 0.5; property bool solo: false }");
        // Both names are set before a test calls load(), so a screen's bindings find them when
        // first evaluated. Only raw pointers are passed: the fixture's members keep ownership.
        scene.setContextProperty(QStringLiteral("mixerModel"), mixerModel.get());
        scene.setContextProperty(QStringLiteral("stubChannel"), channel.get());
    }

    // Builds an object from QML text and hands it to the caller. The import is put in front here,
    // so the text must not bring its own; text with errors gives a null pointer.
    std::unique_ptr<QObject> make(const QByteArray& qml)
    {
        QQmlComponent component(&scene.engine());
        component.setData("import QtQml 2.15\n" + qml, QUrl(QStringLiteral("qrc:/qml/Stub.qml")));
        return std::unique_ptr<QObject>(component.create());
    }

    // Returns the root item, or null when the text does not load or its root is no QQuickItem, so
    // callers assert on it before looking for items.
    QQuickItem* load(const QByteArray& body)
    {
        auto* root = qobject_cast<QQuickItem*>(scene.loadText(
            "import QtQuick 2.15\nimport \"Components\"\nimport \"Unplaced\"\nItem { width: 900; height: 700\n" + body
            + "\n}"));
        // The wait comes before any click, which is aimed at the centre of an item and needs it
        // laid out.
        if (root)
            scene.waitForFirstFrame();
        return root;
    }

    QQuickItem* item(const char* name) const { return findItem(qobject_cast<QQuickItem*>(scene.root()), name); }
    void click(QQuickItem* at) const { QuillonAppTest::click(scene.window(), QuillonAppTest::centreOf(at)); }

    QStringList shownTexts() const { return QuillonAppTest::shownTexts(qobject_cast<QQuickItem*>(scene.root())); }

    // Declared before the stubs and therefore destroyed after them, so the engine that created
    // them outlives them.
    QuillonAppTest::QmlScene scene;
    std::unique_ptr<QObject> mixerModel;
    std::unique_ptr<QObject> channel;
};

// One row of the suite: the body for load() and the texts that must then be on show. An empty
// list, as for Arrow, checks loading alone.
struct EarlierScreen
{
    // Becomes the end of the test's name, so it must be unique among the rows and made of letters,
    // digits or underscores.
    const char* name;
    const char* qml;
    std::vector<const char*> texts;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the type;
// without it a parameter is printed as raw bytes.
void PrintTo(const EarlierScreen& s, std::ostream* os)
{
    *os << s.name;
}

class InstrumentScreenTexts : public InstrumentScreensTest, public testing::WithParamInterface<EarlierScreen>
{
};

} // namespace

TEST_P(InstrumentScreenTexts, LoadsAndShowsItsTexts)
{
    const EarlierScreen& s = GetParam();
    ASSERT_NE(load(s.qml), nullptr);
    const QStringList texts = shownTexts();
    // Order and further texts are not checked, only that each expected one is there.
    for (const char* expected : s.texts)
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected)))
            << expected << " not in " << texts.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, InstrumentScreenTexts,
    testing::Values(
        EarlierScreen { "Pane", "InstrumentPane { }",
            { "DRUM KIT", "ELECTRIC GUITARS", "ACOUSTIC GUITARS", "ELECTRIC BASSES", "ACOUSTIC BASSES",
                "MANDOLIN FAMILY", "STRINGS", "VOCALS", "KEYBOARDS", "BRASS", "WOODWINDS", "DJ", "OTHERS" } },
        EarlierScreen { "Tile", "InstrumentPaneItem { title: 'VOCALS' }", { "VOCALS" } },
        EarlierScreen { "Menu", "InstrumentMenu { type: 'vocal'; subTypes: ['male vocal', 'female vocal'] }",
            { "Add male vocal", "Add female vocal" } },
        EarlierScreen { "Strip", "InstrumentChannel { height: 600; channel: stubChannel }",
            { "Lead", "NO MON", "AUX1", "AUX2", "AUX3", "AUX4", "SOLO" } },
        EarlierScreen { "Arrow", "InstrumentExpand { }", {} }),
    [](const testing::TestParamInfo<EarlierScreen>& info) { return info.param.name; });

TEST_F(InstrumentScreensTest, AFamilyOpensItsMenuWhoseEntryAddsTheInstrument)
{
    ASSERT_NE(load("InstrumentPane { }"), nullptr);
    QQuickItem* menu = item("instrumentMenu");
    EXPECT_FALSE(menu->isVisible());
    click(item("paneItem0"));
    ASSERT_TRUE(menu->isVisible());
    const QStringList texts = shownTexts();
    for (const char* entry : { "Add acoustic kit", "Add kick", "Add snare", "Add overhead", "Add tom", "Add hi hat" })
        EXPECT_TRUE(texts.contains(QLatin1String(entry))) << entry;

    click(findItem(menu, "menuEntry1"));
    // The whole list is compared, so a click that added the instrument twice would fail as well.
    EXPECT_EQ(mixerModel->property("added").toStringList(), QStringList { QStringLiteral("drum kit/kick") });
    EXPECT_FALSE(menu->isVisible());

    // Another family offers its own sub-types.
    click(item("paneItem7"));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("Add male vocal")));
    // The menu opened for the drum kit is used again here, so entries left over from that family
    // would show.
    EXPECT_FALSE(shownTexts().contains(QStringLiteral("Add kick")));
}

TEST_F(InstrumentScreensTest, TheStripEditsItsChannel)
{
    ASSERT_NE(load("InstrumentChannel { height: 600; channel: stubChannel }"), nullptr);
    // The stub starts with monitor 0 and solo off, so the values read back can only come from
    // these clicks.
    click(item("monitor3"));
    EXPECT_EQ(channel->property("monitor").toInt(), 3);
    click(item("soloButton"));
    EXPECT_TRUE(channel->property("solo").toBool());
    EXPECT_DOUBLE_EQ(item("fader")->property("value").toDouble(), 0.5);

    // The name field takes what a strip name may hold.
    struct Case
    {
        const char* name;
        bool acceptable;
    };
    // The length limit is tested from both sides: 20 characters pass and 21 do not. A space and an
    // apostrophe are allowed, a caret and a tab are refused.
    const Case cases[] = {
        { "Lead 2", true },
        { "Bob's mic", true },
        { "12345678901234567890", true },
        { "123456789012345678901", false },
        { "a^b", false },
        { "tab\tname", false },
    };
    QQuickItem* field = item("nameField");
    for (const Case& c : cases) {
        // The text is set directly instead of typed, so a refused name shows in acceptableInput.
        field->setProperty("text", QString::fromUtf8(c.name));
        EXPECT_EQ(field->property("acceptableInput").toBool(), c.acceptable) << c.name;
    }
}

TEST_F(InstrumentScreensTest, TheArrowFlipsOnAClick)
{
    // The name is given here because item() needs one to find the arrow.
    ASSERT_NE(load("InstrumentExpand { objectName: 'arrow' }"), nullptr);
    QQuickItem* arrow = item("arrow");
    click(arrow);
    EXPECT_TRUE(arrow->property("expanded").toBool());
    click(arrow);
    EXPECT_FALSE(arrow->property("expanded").toBool());
}
