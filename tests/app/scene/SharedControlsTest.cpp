/*
 * Tests the shared QML controls by loading small pieces of QML into a scene, sending touches,
 * clicks and property writes, and reading the outcome back through properties found by name. The
 * tests and the controls share mixerModel, whose pressedSlidersCount and enableMultiTouch show how
 * the sliders coordinate their presses. Context properties are set before the QML is loaded, and
 * most tests wait for the first frame before they touch anything. Names of QML properties and
 * signals are plain strings here, so renaming one in a control breaks these tests only when they
 * run.
 */
#include "QmlScene.h"
#include "SceneChecks.h"

#include <QtQml/QQmlPropertyMap>
#include <QtQuick/QQuickItem>
#include <QtTest/QSignalSpy>
#include <QtTest/qtestsystem.h>
#include <QtTest/qtesttouch.h>

#include <gtest/gtest.h>

#include <algorithm>

using QuillonAppTest::QmlScene;
using QuillonAppTest::waitUntil;

namespace {

// Touch points given in window coordinates; the window is the sequence's own.
QWindow* const inWindow = nullptr;

// What the controls read from the application state: a finger-sized target
// is never smaller than 30 pixels here.
class AppStateDouble : public QObject
{
    Q_OBJECT

public:
    // Q_INVOKABLE lets QML call it: 12 gives 30, while 30 and 45 come back unchanged.
    Q_INVOKABLE double scaleMouseArea(double dimension) const { return dimension < 30 ? 30 : dimension; }
};

// A scene with the mixer model's press coordination and the application state.
class ControlsTest : public ::testing::Test
{
protected:
    // Each test gets a fixture of its own, so each starts with no slider held and multi-touch
    // allowed. Both values have to exist before load(), whose bindings read them.
    ControlsTest()
    {
        mixerModel.insert(QStringLiteral("pressedSlidersCount"), 0);
        mixerModel.insert(QStringLiteral("enableMultiTouch"), true);
        scene.setContextProperty(QStringLiteral("mixerModel"), &mixerModel);
        scene.setContextProperty(QStringLiteral("appState"), &appState);
    }

    // Puts the imports before body, which has to supply the root object and may begin with further
    // imports of its own. Returns null when the text does not load. Otherwise it waits for a
    // frame, so that positions are settled before a test maps or clicks them.
    QObject* load(const char* body)
    {
        QObject* root = scene.loadText(QByteArray("import QtQuick 2.15\n"
                                                  "import \"CustomControls\"\n"
                                                  "import \"controls\"\n"
                                                  "import \"Components\"\n")
            + body);
        if (root)
            scene.waitForFirstFrame();
        return root;
    }

    // Searches the whole object tree below the root and gives null when nothing has that name, as
    // after an item was deleted.
    QQuickItem* item(const char* name) const { return scene.root()->findChild<QQuickItem*>(QString::fromLatin1(name)); }

    int pressedCount() const { return mixerModel.value(QStringLiteral("pressedSlidersCount")).toInt(); }
    bool multiTouch() const { return mixerModel.value(QStringLiteral("enableMultiTouch")).toBool(); }

    QPoint centreOf(QQuickItem* target) const
    {
        // Scene coordinates serve as window coordinates here, which is what the touch and click
        // calls take.
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }

    // mixerModel and appState are declared before scene, so they are destroyed after it: the
    // bindings in the scene refer to both until it goes.
    QQmlPropertyMap mixerModel;
    AppStateDouble appState;
    QmlScene scene;
};

// Lays out three sliders, each 300 by 40 with a gap of 20 between them, so that a finger on one
// cannot touch the next. The first two take part in multi-touch and "solo" does not.
class CustomSliderTest : public ControlsTest
{
protected:
    CustomSliderTest()
    {
        // The touch sequences of QTest need a registered device to send their points from.
        touch = QTest::createTouchDevice();
        load("Item { width: 400; height: 200\n"
             "  CustomSlider { objectName: 'first'; y: 0; width: 300; height: 40 }\n"
             "  CustomSlider { objectName: 'second'; y: 60; width: 300; height: 40; value: 0.5 }\n"
             "  CustomSlider { objectName: 'solo'; y: 120; width: 300; height: 40; enableMultiTouch: false }\n"
             "}");
    }

    // The centre of a slider's handle in window coordinates.
    QPoint handleOf(const char* name) const
    {
        // The handle moves with the value, so its place is asked for again at each touch rather
        // than remembered.
        auto* handle = item(name)->property("handle").value<QQuickItem*>();
        return centreOf(handle);
    }

    bool pressed(const char* name) const { return item(name)->property("pressed").toBool(); }

    // The window holds touch moves back until its next frame.
    void deliverMoves()
    {
        // The spy exists before the update is asked for, so the frame cannot be missed. The result
        // of the wait is not checked: if no frame came within two seconds, the value checks that
        // follow would tell.
        QSignalSpy swapped(scene.window(), &QQuickWindow::frameSwapped);
        scene.window()->update();
        swapped.wait(2000);
    }

    QTouchDevice* touch = nullptr;
};

TEST_F(CustomSliderTest, TwoSlidersHeldAtOnceAreCounted)
{
    // A touch sequence sends its event when the temporary object goes at the end of the statement,
    // so each statement is one event.
    QTest::touchEvent(scene.window(), touch).press(0, handleOf("first"), inWindow);
    // An event describes all fingers on the screen, so the one already down is listed as
    // stationary.
    QTest::touchEvent(scene.window(), touch).stationary(0).press(1, handleOf("second"), inWindow);
    EXPECT_TRUE(pressed("first"));
    EXPECT_TRUE(pressed("second"));
    EXPECT_EQ(pressedCount(), 2);

    // Lifting the first finger while the second stays down takes back one press: the count goes 2,
    // 1, 0.
    QTest::touchEvent(scene.window(), touch).release(0, handleOf("first"), inWindow).stationary(1);
    EXPECT_EQ(pressedCount(), 1);
    QTest::touchEvent(scene.window(), touch).release(1, handleOf("second"), inWindow);
    EXPECT_EQ(pressedCount(), 0);
    EXPECT_TRUE(multiTouch());
}

TEST_F(CustomSliderTest, SliderWithoutMultiTouchIsRefusedWhileAnotherIsHeld)
{
    // mouseReleased is declared in QML and has no C++ member to point to, hence the string form of
    // the spy.
    QSignalSpy released(item("solo"), SIGNAL(mouseReleased()));
    QTest::touchEvent(scene.window(), touch).press(0, handleOf("first"), inWindow);
    QTest::touchEvent(scene.window(), touch).stationary(0).press(1, handleOf("solo"), inWindow);
    EXPECT_FALSE(pressed("solo"));
    // The refused press must not be counted, so the count stays at the one slider held.
    EXPECT_EQ(pressedCount(), 1);

    // A refused touch still reports its release.
    QTest::touchEvent(scene.window(), touch).stationary(0).release(1, handleOf("solo"), inWindow);
    EXPECT_EQ(released.count(), 1);
    QTest::touchEvent(scene.window(), touch).release(0, handleOf("first"), inWindow);
    EXPECT_EQ(pressedCount(), 0);
}

// The reverse of the refusal above: "first" itself allows multi-touch, but holding "solo" clears
// the shared flag, and that alone makes "first" refuse its press.
TEST_F(CustomSliderTest, HeldSliderWithoutMultiTouchBlocksEveryOther)
{
    QTest::touchEvent(scene.window(), touch).press(0, handleOf("solo"), inWindow);
    EXPECT_TRUE(pressed("solo"));
    EXPECT_FALSE(multiTouch());
    QTest::touchEvent(scene.window(), touch).stationary(0).press(1, handleOf("first"), inWindow);
    EXPECT_FALSE(pressed("first"));
    EXPECT_EQ(pressedCount(), 1);

    // The refused finger is lifted before the holding one. Were its release counted too, the count
    // would end below 0.
    QTest::touchEvent(scene.window(), touch).stationary(0).release(1, handleOf("first"), inWindow);
    QTest::touchEvent(scene.window(), touch).release(0, handleOf("solo"), inWindow);
    EXPECT_EQ(pressedCount(), 0);
    EXPECT_TRUE(multiTouch());
}

TEST_F(CustomSliderTest, DraggingTheHandleSetsTheValueAndTheTrackDoesNothing)
{
    QQuickItem* first = item("first");
    // At 250 of 300 the point lies far from the handle, which rests at the left end while the
    // value is 0.
    const QPoint onTrack = first->mapToScene(QPointF(250, 20)).toPoint();
    QTest::touchEvent(scene.window(), touch).press(0, onTrack, inWindow);
    // A move of 30 pixels is made as well, so that a drag along the track is covered and not just
    // a tap.
    QTest::touchEvent(scene.window(), touch).move(0, onTrack - QPoint(30, 0), inWindow);
    deliverMoves();
    QTest::touchEvent(scene.window(), touch).release(0, onTrack - QPoint(30, 0), inWindow);
    EXPECT_EQ(first->property("value").toDouble(), 0.0);
    EXPECT_EQ(pressedCount(), 0);

    QTest::touchEvent(scene.window(), touch).press(0, handleOf("first"), inWindow);
    // 150 is the middle of the 300 wide slider, hence the expected 0.5. The next target, 305, lies
    // 5 pixels past its right edge.
    QTest::touchEvent(scene.window(), touch).move(0, first->mapToScene(QPointF(150, 25)).toPoint(), inWindow);
    deliverMoves();
    EXPECT_DOUBLE_EQ(first->property("value").toDouble(), 0.5);
    // Past the end the value stays at the end.
    QTest::touchEvent(scene.window(), touch).move(0, first->mapToScene(QPointF(305, 25)).toPoint(), inWindow);
    deliverMoves();
    EXPECT_DOUBLE_EQ(first->property("value").toDouble(), 1.0);
    QTest::touchEvent(scene.window(), touch).release(0, first->mapToScene(QPointF(305, 25)).toPoint(), inWindow);
}

TEST_F(CustomSliderTest, SliderThatGoesWhileHeldGivesItsPressBack)
{
    // The order matters, because both rounds use the same slider: once it is destroyed,
    // item("solo") finds nothing.
    for (const char* how : { "hidden", "destroyed" }) {
        SCOPED_TRACE(how);
        QQuickItem* solo = item("solo");
        ASSERT_NE(solo, nullptr);
        QTest::touchEvent(scene.window(), touch).press(0, handleOf("solo"), inWindow);
        ASSERT_TRUE(pressed("solo"));
        if (QByteArray(how) == "hidden") {
            solo->setVisible(false);
            EXPECT_FALSE(pressed("solo"));
        } else {
            // From here on solo dangles, so the code below touches it only in the "hidden" round.
            delete solo;
        }
        // No release has been sent yet: the slider has to hand back its press and the shared flag
        // by itself as it goes.
        EXPECT_EQ(pressedCount(), 0);
        EXPECT_TRUE(multiTouch());
        // The finger is lifted at a point clear of the sliders. This ends the touch, so that the
        // next round's press counts as a new one.
        QTest::touchEvent(scene.window(), touch).release(0, QPoint(390, 190), inWindow);
        if (QByteArray(how) == "hidden")
            solo->setVisible(true);
    }
}

// A level of 1.2 lights the lamp, and when the timer fires at 1.2 it stays lit and the timer runs
// on. At 0.5 the lamp is still lit until the timer fires once more. The interval of 1 ms keeps the
// waits short.
TEST_F(ControlsTest, MeterLampHoldsRedUntilATimerFindsTheLevelBelowOne)
{
    QObject* meter = load("Meter { clipHoldInterval: 1 }");
    ASSERT_NE(meter, nullptr);
    auto* timer = meter->findChild<QObject*>(QStringLiteral("clipTimer"));
    ASSERT_NE(timer, nullptr);
    QSignalSpy expired(timer, SIGNAL(triggered()));

    meter->setProperty("level", 1.2);
    EXPECT_TRUE(meter->property("clipped").toBool());
    // Still clipping when the timer fires: it starts again.
    ASSERT_TRUE(expired.wait(1000));
    EXPECT_TRUE(meter->property("clipped").toBool());
    EXPECT_TRUE(timer->property("running").toBool());

    meter->setProperty("level", 0.5);
    // No events are handled between setting the level and this check, so the timer cannot have
    // fired: the drop alone must not clear the lamp.
    EXPECT_TRUE(meter->property("clipped").toBool());
    ASSERT_TRUE(expired.wait(1000));
    EXPECT_FALSE(meter->property("clipped").toBool());
}

// The parameter is the control's fullyMVC property.
class ComboBoxTest : public ControlsTest, public ::testing::WithParamInterface<bool>
{
};

// Clicking the second row selects index 1 and signals one change in both modes. The shown text
// differs: it follows to "Mid" without fullyMVC and stays at "Low" with it.
TEST_P(ComboBoxTest, OpensAndTakesTheClickedRow)
{
    const bool fullyMVC = GetParam();
    QObject* root
        = load(QByteArray("Item { width: 200; height: 300\n"
                          "  property alias combo: combo\n"
                          "  StyledComboBox { id: combo; width: 100; height: 25; model: ['Low', 'Mid', 'High'];"
                          " fullyMVC: ")
            + (fullyMVC ? "true" : "false") + " } }");
    ASSERT_NE(root, nullptr);
    auto* combo = root->property("combo").value<QObject*>();
    EXPECT_EQ(combo->property("selectedItem").toString(), QStringLiteral("Low"));
    // Made after loading, so changes while the control sets itself up are not counted.
    QSignalSpy changed(combo, SIGNAL(currentIndexChanged()));

    scene.click(QPoint(50, 12));
    EXPECT_EQ(combo->property("state").toString(), QStringLiteral("dropDown"));
    const double rowHeight = combo->property("rowHeight").toDouble();
    auto* comboItem = qobject_cast<QQuickItem*>(combo);
    // The closed box is 25 high, followed by a gap of 2 and three rows. Waiting for the full
    // height makes sure the row is there before it is clicked.
    EXPECT_TRUE(waitUntil([&] { return comboItem->childrenRect().height() >= 25 + 2 + 3 * rowHeight; }));

    // One and a half rows below the start of the list is the middle of the second row: with rows
    // of 20, y is 25 + 2 + 30 = 57, in a row from 47 to 67.
    scene.click(QPoint(50, int(25 + 2 + rowHeight * 1.5)));
    EXPECT_EQ(combo->property("state").toString(), QString());
    EXPECT_EQ(combo->property("selectedIndex").toInt(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(combo->property("selectedItem").toString(), fullyMVC ? QStringLiteral("Low") : QStringLiteral("Mid"));
}

INSTANTIATE_TEST_SUITE_P(ShownText, ComboBoxTest, ::testing::Values(false, true));

// The small dial and pan of a zoom control only draw the value; they must
// show it where the enlarged control that takes the input has it.
TEST_F(ControlsTest, ZoomControlFacesShowTheValueAsTheHeldControl)
{
    ASSERT_NE(load("Row { DialZoom { objectName: 'dial' } PanZoom { objectName: 'pan' } }"), nullptr);
    // The position is (value - from) / (to - from), held between 0 and 1. For 0.2 to 0.6 and a
    // value of 0.5 that is 0.3 / 0.4 = 0.75; -3 in the range from -1 to 1 falls below it and gives
    // 0.
    const struct
    {
        double from, to, value;
        double position; // along the range, clamped
    } cases[] = {
        { 0, 1, 0, 0 },
        { 0, 1, 0.25, 0.25 },
        { 0, 1, 1, 1 },
        { 0, 1, 1.5, 1 },
        { -1, 1, 0, 0.5 },
        { -1, 1, -3, 0 },
        { 0.2, 0.6, 0.5, 0.75 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        for (const char* name : { "dial", "pan" }) {
            // The same two controls go through all cases, so a face that failed to follow a change
            // of range would show here.
            QQuickItem* zoom = item(name);
            zoom->setProperty("from", c.from);
            zoom->setProperty("to", c.to);
            zoom->setProperty("value", c.value);
        }
        // The dial turns from -140 to 140 degrees, so position 0 is -140, 0.5 is 0 and 0.75 is 70.
        // The tolerance allows for rounding.
        EXPECT_NEAR(item("dialFace")->property("angle").toDouble(), -140 + 280 * c.position, 1e-9);
        EXPECT_NEAR(
            item("dialFace")->property("angle").toDouble(), item("zoomedDial")->property("angle").toDouble(), 1e-9);
        EXPECT_NEAR(item("panFace")->property("position").toDouble(), c.position, 1e-9);
        EXPECT_NEAR(
            item("panFace")->property("position").toDouble(), item("zoomedPan")->property("position").toDouble(), 1e-9);
    }
}

TEST_F(ControlsTest, TextButtonStatesAndToggling)
{
    QObject* button = load("TextButton { width: 120; height: 40; buttonText: 'Mute' }");
    ASSERT_NE(button, nullptr);
    // A button that is up is "off" and one that is down is "on". Being disabled outweighs both, so
    // the last two rows look the same.
    const struct
    {
        bool enabled;
        bool buttonUp;
        const char* state;
        const char* textColor;
        const char* backgroundColor;
    } rows[] = {
        { true, true, "off", "#3791b8", "#00000000" },
        { true, false, "on", "#ffffff", "#2d5a6d" },
        { false, true, "disabled", "#4d4d4d", "#2d2d2d" },
        { false, false, "disabled", "#4d4d4d", "#2d2d2d" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        button->setProperty("enabled", row.enabled);
        button->setProperty("buttonUp", row.buttonUp);
        EXPECT_EQ(button->property("state").toString(), QString::fromLatin1(row.state));
        EXPECT_EQ(button->property("textColor").value<QColor>(), QColor(QString::fromLatin1(row.textColor)));
        EXPECT_EQ(
            button->property("backgroundColor").value<QColor>(), QColor(QString::fromLatin1(row.backgroundColor)));
    }

    // The last row left the button disabled and down, so both properties are set back before the
    // clicks.
    button->setProperty("enabled", true);
    button->setProperty("buttonUp", true);
    QSignalSpy clicked(button, SIGNAL(btnClicked()));
    scene.click(QPoint(60, 20));
    EXPECT_EQ(button->property("state").toString(), QStringLiteral("on"));
    scene.click(QPoint(60, 20));
    EXPECT_EQ(button->property("state").toString(), QStringLiteral("off"));
    // Without toggle a click is still signalled but leaves the state alone. The three clicks so
    // far end in "on", "off" and "off", and the fourth, on the disabled button, is not signalled.
    button->setProperty("toggle", false);
    scene.click(QPoint(60, 20));
    EXPECT_EQ(button->property("state").toString(), QStringLiteral("off"));
    EXPECT_EQ(clicked.count(), 3);
    button->setProperty("enabled", false);
    scene.click(QPoint(60, 20));
    EXPECT_EQ(clicked.count(), 3);
}

// A dash and its gap take 8, so 20 holds two whole cells (20 / 8 = 2.5), each widened to 10 with
// its dash (10 - 4) / 2 = 3 in. On the 17 high sides two cells of 8.5 put the dashes at 2.25 and
// 10.75. The far sides lie one line width in, at y 16 and x 19.
TEST_F(ControlsTest, DottedBorderCentresWholeDashesOnEverySide)
{
    QObject* border = load("DottedBorder { width: 20; height: 17; lineLength: 4; lineSpacing: 4; lineWidth: 1 }");
    ASSERT_NE(border, nullptr);
    QList<QRectF> dashes;
    for (QQuickItem* child : qobject_cast<QQuickItem*>(border)->childItems()) {
        // Child items that are not rectangles, such as a repeater, draw no dash and are passed
        // over.
        if (child->inherits("QQuickRectangle"))
            dashes.append(QRectF(child->x(), child->y(), child->width(), child->height()));
    }
    // 20 wide: two cells of 10, dashes at 3 and 13; 17 high: two cells of 8.5.
    const QList<QRectF> expected = {
        { 3, 0, 4, 1 },
        { 13, 0, 4, 1 },
        { 3, 16, 4, 1 },
        { 13, 16, 4, 1 },
        { 0, 2.25, 1, 4 },
        { 0, 10.75, 1, 4 },
        { 19, 2.25, 1, 4 },
        { 19, 10.75, 1, 4 },
    };
    // Both lists are sorted by x and then y, so the order in which the control creates its dashes
    // does not matter.
    const auto byPlace
        = [](const QRectF& a, const QRectF& b) { return std::make_pair(a.x(), a.y()) < std::make_pair(b.x(), b.y()); };
    QList<QRectF> sorted = expected;
    std::sort(dashes.begin(), dashes.end(), byPlace);
    std::sort(sorted.begin(), sorted.end(), byPlace);
    EXPECT_EQ(dashes, sorted);
}

// With an interval of a minute the timer cannot run out during the first part, so its running
// property shows just what open, close and a new message do to it.
TEST_F(ControlsTest, NotificationClosesAfterItsIntervalAndRestartsOnANewMessage)
{
    QObject* root = load("Item { width: 300; height: 200\n"
                         "  property alias note: note\n"
                         "  Notification { id: note; closeInterval: 60000 } }");
    ASSERT_NE(root, nullptr);
    auto* note = root->property("note").value<QObject*>();
    auto* timer = note->findChild<QObject*>(QStringLiteral("closeTimer"));
    ASSERT_NE(timer, nullptr);

    QMetaObject::invokeMethod(note, "open");
    EXPECT_TRUE(timer->property("running").toBool());
    // A new message starts the wait again: the stopped timer runs once more.
    QMetaObject::invokeMethod(timer, "stop");
    // The name has to match the property in the QML letter for letter: setProperty() with an
    // unknown name adds a dynamic property, and the timer would not start.
    note->setProperty("notificationMessgae", QStringLiteral("Preset saved"));
    EXPECT_TRUE(timer->property("running").toBool());

    QMetaObject::invokeMethod(note, "close");
    // Closing may take a moment, so the test waits until the notification is gone before it looks
    // at the timer.
    EXPECT_TRUE(waitUntil([&] { return !note->property("visible").toBool(); }));
    EXPECT_FALSE(timer->property("running").toBool());
    // A message set while the notification is closed must not start the timer.
    note->setProperty("notificationMessgae", QStringLiteral("Closed"));
    EXPECT_FALSE(timer->property("running").toBool());

    // Now short enough to run out: the notification has to close without being told to.
    note->setProperty("closeInterval", 1);
    QSignalSpy closed(note, SIGNAL(closed()));
    QMetaObject::invokeMethod(note, "open");
    ASSERT_TRUE(closed.wait(2000));
}

// Every shared control loads and draws without a QML warning with its
// defaults, as a screen first places it.
TEST(SharedControlsLoadTest, EveryControlLoadsClean)
{
    // Each entry is the root object of a scene of its own. Popups, notifications and some other
    // controls sit in an Item with a size, which gives them room to lay themselves out.
    const char* const controls[] = {
        "CustomCheckBox { txt: 'Phantom'; isChecked: true }",
        "CustomListView { width: 200; height: 150; model: ['One', 'Two'] }",
        "DialControl { width: 60; height: 60; from: 0; to: 1; value: 0.5 }",
        "DialZoom { units: 'dB' }",
        "ImageButton { text: 'OK'; checkable: true }",
        "Meter { level: 0.5 }",
        "Meter { orientation: Qt.Horizontal; level: 0.7 }",
        "Item { width: 400; height: 300; PopupBase { text: 'Save?'; visible: true } }",
        "Item { width: 400; height: 300; StyledMessageBox { text: 'Done'; okVis: true; visible: true } }",
        "Item { width: 300; height: 100; Notification { visible: true } }",
        "PanControl {}",
        "PanZoom {}",
        "Toggle { checked: true }",
        "ToggleButton {}",
        "TouchPointControl { width: 30; height: 30; touchPointID: 2 }",
        "ValueDisplay { text: '-12.5' }",
        "Item { width: 200; height: 40; ElidingTextInput { userText: 'Kick' } }",
        "CheckedItem { width: 200; height: 30; txt: 'Main L'; isChecked: true }",
        "Item { width: 200; height: 40; VYDMenuItem { text: 'Copy' } }",
        "Item { width: 200; height: 40; VYDMenuItem { text: 'Paste'; menuItemEnabled: false; isCollapsed: true } }",
        "StyledComboBox { width: 120; height: 25; model: ['A', 'B']; colorTheme: 'white' }",
        "CustomSlider { width: 40; height: 200; orientation: Qt.Vertical; value: 0.3 }",
        "DottedBorder {}",
    };
    // Shared by all the scenes and declared outside the loop, so that both objects outlive each
    // scene that binds to them.
    QQmlPropertyMap mixerModel;
    mixerModel.insert(QStringLiteral("pressedSlidersCount"), 0);
    mixerModel.insert(QStringLiteral("enableMultiTouch"), true);
    AppStateDouble appState;
    for (const char* control : controls) {
        SCOPED_TRACE(control);
        QmlScene scene;
        scene.setContextProperty(QStringLiteral("mixerModel"), &mixerModel);
        scene.setContextProperty(QStringLiteral("appState"), &appState);
        QObject* root = scene.loadText(QByteArray("import QtQuick 2.15\nimport \"CustomControls\"\n"
                                                  "import \"controls\"\nimport \"menus\"\nimport \"Components\"\n")
            + control);
        // A control that does not load ends the test here, and the trace names it; one that loads
        // without drawing a frame lets the rest go on.
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(scene.waitForFirstFrame());
    }
}

} // namespace

// The help prompt's message and button keep clear of the frame of its black
// panel, which is inset from the popup's edge, at the size the Wi-Fi dialog
// gives it.
TEST_F(ControlsTest, HelpPromptKeepsItsContentOnItsPanel)
{
    // The body opens with an import, which works because load() places it directly after its own
    // imports.
    QObject* root = load("import \"Popups\"\nItem { width: 900; height: 600\n"
                         "  HelpPromptPopup { objectName: 'help'; width: 482; height: 180; visible: true\n"
                         "    helpMessage: 'Wi-Fi Security \\n\\nPlease check your Wi-Fi router or ask your network"
                         " administrator.'; okString: 'OK' } }");
    ASSERT_NE(root, nullptr);
    // Looked for as a plain QObject, because a popup of Qt Quick Controls is not an item and
    // item() would not find it.
    QObject* help = root->findChild<QObject*>(QStringLiteral("help"));
    ASSERT_NE(help, nullptr);
    auto* background = help->property("background").value<QQuickItem*>();
    auto* content = help->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(background && content);
    // The measurement relies on the panel being the background's one child; another child would
    // make the choice of the first one unsure.
    ASSERT_EQ(background->childItems().size(), 1);
    QQuickItem* panel = background->childItems().first();
    const qreal clearance = 8;
    // Shrinks the panel by 8 on each side: one from (10, 10) to (470, 170) leaves (18, 18) to
    // (462, 162) for the content.
    const QRectF inside = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()))
                              .adjusted(clearance, clearance, -clearance, -clearance);
    for (const char* name : { "helpText", "okButton" }) {
        auto* part = content->findChild<QQuickItem*>(QString::fromLatin1(name));
        ASSERT_NE(part, nullptr) << name;
        // A text can be taller than its item, so contentHeight is used to catch lines that run
        // over the bottom.
        const qreal height = name == QByteArray("helpText") ? part->property("contentHeight").toReal() : part->height();
        EXPECT_TRUE(inside.contains(part->mapRectToScene(QRectF(0, 0, part->width(), height)))) << name;
    }
}

#include "SharedControlsTest.moc"
