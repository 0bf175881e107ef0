#include "BoundEqualiser.h"

#include "QmlScene.h"
#include "SceneInput.h"

#include "equaliser/PEQGraph.h"
#include "shell/ApplicationState.h"
#include "statevariables/SVBase.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtQml/QQmlPropertyMap>
#include <QtQml/qqml.h>
#include <QtQuick/QQuickItem>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using QuillonAppTest::click;
using QuillonAppTest::dragIn;
using QuillonAppTest::QmlScene;
using QuillonAppTest::send;

// What the equaliser controls read from the application state.
class AppStateDouble : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Vorp::EqModel* eqModel MEMBER eqModel NOTIFY eqModelChanged)
    Q_PROPERTY(bool inMixerMode MEMBER inMixerMode NOTIFY inMixerModeChanged)

public:
    // Enlarges small touch targets to at least 30, so 12 becomes 30 while 50 stays as it is.
    Q_INVOKABLE double scaleMouseArea(double dimension) const { return dimension < 30 ? 30 : dimension; }
    // Only records the requested page, so a test can check where a button leads without a real
    // page change.
    Q_INVOKABLE void setPageState(int state) { pageState = state; }

    // Assigning to these members from C++ emits nothing. A test that changes one while a scene is
    // loaded has to emit the matching signal itself, or the QML bindings keep the old value.
    Vorp::EqModel* eqModel = nullptr;
    bool inMixerMode = false;
    // -1 stands for no page requested yet.
    int pageState = -1;

signals:
    void eqModelChanged();
    void inMixerModeChanged();
};

// A loudspeaker's equaliser bound to an offline device, edited by the
// scene's equaliser controls.
class EqPanelTest : public QuillonAppTest::BoundEqualiser<4>
{
protected:
    // Everything the QML refers to by name is registered or set here, before a test body can load
    // a scene.
    EqPanelTest()
    {
        qmlRegisterType<Vorp::PEQGraph>("QvControls", 1, 0, "PEQGraph");
        qmlRegisterUncreatableType<Vorp::ApplicationState>("QvControls", 1, 0, "AppState", "enumerations only");
        locator.setEngine(&scene.engine());
        // The keys are inserted up front so that bindings find a value on first evaluation.
        // Controls raise mouseActive while they are held, and mouseActive() reads it back.
        mixerModel.insert(QStringLiteral("mouseActive"), false);
        mixerModel.insert(QStringLiteral("pressedSlidersCount"), 0);
        mixerModel.insert(QStringLiteral("enableMultiTouch"), true);
        scene.setContextProperty(QStringLiteral("mixerModel"), &mixerModel);
        scene.setContextProperty(QStringLiteral("appState"), &appState);
    }

    // Puts the imports in front of the given body, so tests write only the item itself. Returns
    // null if the text does not load, and otherwise waits for the first frame so that the items
    // are laid out before any mouse input.
    QObject* load(const QByteArray& body)
    {
        QObject* root = scene.loadText("import QtQuick 2.15\nimport \"controls\"\nimport \"panels\"\n" + body);
        if (root)
            scene.waitForFirstFrame();
        return root;
    }
    QObject* loadPanel()
    {
        // Set before loading, so the panel's first bindings already see the model and no change
        // signal is needed.
        appState.eqModel = &model;
        return load("PEQPanel { width: 1000; height: 700 }");
    }

    // Searches from the root of the loaded scene, so the result belongs to that scene and must not
    // be kept after another load.
    QQuickItem* item(const char* name) const
    {
        return QuillonAppTest::findItem(qobject_cast<QQuickItem*>(scene.root()), name);
    }
    QPointF centreOf(const char* name) const { return QuillonAppTest::centreOf(item(name)); }
    // Functions written in QML take and return QVariant when called through the meta-object
    // system. If no such function exists the result stays invalid, and its text is empty.
    QVariant call(QObject* object, const char* function, const QVariant& argument)
    {
        QVariant result;
        QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, argument));
        return result;
    }
    bool mouseActive() const { return mixerModel.value(QStringLiteral("mouseActive")).toBool(); }

    QQmlPropertyMap mixerModel;
    AppStateDouble appState;
    // Declared last so that it is destroyed first: the scene's bindings refer to mixerModel and
    // appState, which must outlive it.
    QmlScene scene;
};

TEST_F(EqPanelTest, FineModeMovesTheTargetByAFifthOfTheFinger)
{
    // Two areas, each in its own 50 pixel parent, differ only in isBallisticsMode. Their parents'
    // positions are where the targets start.
    QObject* root = load("Item { width: 400; height: 300\n"
                         "  Item { x: 100; y: 50; width: 50; height: 50; BallisticsArea { objectName: \"normal\" } }\n"
                         "  Item { x: 100; y: 200; width: 50; height: 50\n"
                         "    BallisticsArea { objectName: \"fine\"; isBallisticsMode: true } } }");
    ASSERT_NE(root, nullptr);
    const struct
    {
        const char* area;
        double y;
        // The finger travels 100 pixels to the right. From a parent at x 100 that gives 100 + 100
        // * 1.0 = 200 in normal mode and 100 + 100 * 0.2 = 120 in fine mode.
        double scale;
        double x;
    } cases[] = { { "normal", 75, 1.0, 200 }, { "fine", 225, 0.2, 120 } };
    for (const auto& c : cases) {
        QQuickItem* area = item(c.area);
        // The last argument leaves the button down, because the scale has to be read while the
        // drag is still going on.
        dragIn(scene.window(), QPointF(125, c.y), QPointF(225, c.y), false);
        EXPECT_NEAR(area->property("targetx").toDouble(), c.x, 1e-9) << c.area;
        // There is no vertical movement, so the target keeps its parent's y: 75 - 25 = 50 and 225
        // - 25 = 200.
        EXPECT_NEAR(area->property("targety").toDouble(), c.y - 25, 1e-9) << c.area;
        EXPECT_EQ(area->property("scale").toDouble(), c.scale) << c.area;
        send(scene.window(), QEvent::MouseButtonRelease, QPointF(225, c.y));
        EXPECT_FALSE(area->property("isDragging").toBool());
        // Releasing puts the scale back to 1, for the fine area too, so the factor applies only
        // during a drag.
        EXPECT_EQ(area->property("scale").toDouble(), 1.0);
    }
}

TEST_F(EqPanelTest, AKnobSelectsOnPressAndReportsItsDragOncePerDelay)
{
    QObject* root = load("Item { width: 600; height: 500\n"
                         "  Knob { objectName: \"k\"; x: 100; y: 100; index: 2; moveDelay: 0 } }");
    ASSERT_NE(root, nullptr);
    QQuickItem* knob = item("k");
    EXPECT_EQ(knob->width(), 50); // a tenth of the parent's smaller side beats 30
    // The knob is a QML type without a C++ class, so its signals can only be named by their
    // signature text.
    QSignalSpy selected(knob, SIGNAL(knobSelect(int)));
    QSignalSpy moved(knob, SIGNAL(knobmove(int, double, double)));

    dragIn(scene.window(), QPointF(100, 100), QPointF(160, 80), false);
    EXPECT_TRUE(mouseActive());
    ASSERT_GE(selected.size(), 1);
    EXPECT_EQ(selected.first().at(0).toInt(), 2);
    EXPECT_TRUE(moved.isEmpty()); // held back until the timer runs out
    // Even a delay of 0 goes through a timer and needs a turn of the event loop. The moves of the
    // drag are then reported once, with the latest position.
    QCoreApplication::processEvents();
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.first().at(0).toInt(), 2);
    EXPECT_NEAR(moved.first().at(1).toDouble(), 160, 1e-9);
    EXPECT_NEAR(moved.first().at(2).toDouble(), 80, 1e-9);
    send(scene.window(), QEvent::MouseButtonRelease, QPointF(160, 80));
    EXPECT_FALSE(mouseActive());
}

TEST_F(EqPanelTest, KnobLabelsNameTheMixersHighPassAndDeEsser)
{
    QObject* root = load("Item { width: 300; height: 300; Knob { objectName: \"k\" } }");
    ASSERT_NE(root, nullptr);
    QQuickItem* knob = item("k");
    const struct
    {
        bool mixer;
        int index;
        const char* label;
    } cases[] = { { false, 4, "5" }, { true, 3, "4" }, { true, 4, "HPF" }, { true, 5, "DS" } };
    // A label is normally the index plus one, so index 4 reads 5. In mixer mode index 4 becomes
    // HPF and index 5 becomes DS, while index 3 still reads 4.
    for (const auto& c : cases) {
        appState.inMixerMode = c.mixer;
        emit appState.inMixerModeChanged();
        knob->setProperty("index", c.index);
        QVariant label;
        QMetaObject::invokeMethod(knob, "label", Q_RETURN_ARG(QVariant, label));
        EXPECT_EQ(label.toString(), QString::fromLatin1(c.label)) << c.index;
    }
}

TEST_F(EqPanelTest, TheQSliderHandlesCloseInAsQRises)
{
    QObject* root = load("Item { width: 200; height: 40\n"
                         "  EqQSlider { objectName: \"q\"; width: 200; height: 40; handleWidth: 20; normVal: 0.25 } }");
    ASSERT_NE(root, nullptr);
    QQuickItem* slider = item("q");
    QQuickItem* left = item("leftHandle");
    QQuickItem* right = item("rightHandle");
    // Left range 0 .. 80, right range 106 .. 180.
    EXPECT_NEAR(left->x(), 20, 1e-9);
    // The handles are mirrored: the left one sits at 0.25 * 80 = 20 and the right one at 106 +
    // 0.75 * 74 = 161.5. At a value of 1 they meet in the middle, at 80 and 106.
    EXPECT_NEAR(right->x(), 0.75 * 74 + 106, 1e-9);
    slider->setProperty("normVal", 1.0);
    EXPECT_NEAR(left->x(), 80, 1e-9);
    EXPECT_NEAR(right->x(), 106, 1e-9);

    // Dragging the right handle outwards lowers Q.
    dragIn(scene.window(), QPointF(116, 20), QPointF(160, 20), false);
    EXPECT_TRUE(mouseActive());
    const double normVal = slider->property("normVal").toDouble();
    EXPECT_LT(normVal, 1.0);
    // The value is checked against where the handle really ended up, not against the pointer. A
    // handle at 150 would mean 1 - 44 / 74, about 0.405.
    EXPECT_NEAR(normVal, 1 - (right->x() - 106) / 74, 1e-9);
    send(scene.window(), QEvent::MouseButtonRelease, QPointF(160, 20));
    EXPECT_FALSE(mouseActive());
}

TEST_F(EqPanelTest, ReadoutTexts)
{
    QObject* panel = loadPanel();
    ASSERT_NE(panel, nullptr);
    const struct
    {
        double hz;
        // The unit is chosen before rounding, so 999.6 still reads 1000 Hz. From 1000 Hz on there
        // is one decimal, and from 10000 Hz on there are two, which is why 9999 reads 10.0 kHz.
        const char* text;
    } frequencies[] = { { 20, "20 Hz" }, { 999.6, "1000 Hz" }, { 1000, "1.0 kHz" }, { 1234, "1.2 kHz" },
        { 9999, "10.0 kHz" }, { 12345, "12.35 kHz" }, { 20000, "20.00 kHz" } };
    for (const auto& c : frequencies)
        EXPECT_EQ(call(panel, "freqReadoutText", c.hz).toString(), QString::fromUtf8(c.text)) << c.hz;
    // The loudspeaker's gain spans -24 .. 24 dB; zero never shows as -0.0.
    const struct
    {
        double v;
        // 0.4999999 comes to about -0.000005 dB, which would round to -0.0, and the panel has to
        // drop that sign.
        const char* text;
    } gains[] = { { 0, "-24.0 dB" }, { 0.5, "0.0 dB" }, { 0.4999999, "0.0 dB" }, { 1, "24.0 dB" } };
    for (const auto& c : gains)
        EXPECT_EQ(call(panel, "gainReadoutText", c.v).toString(), QString::fromUtf8(c.text)) << c.v;
    // The stored ratio is the inverse of the one shown: 1 / 0.01 = 100.
    EXPECT_EQ(call(panel, "ratioReadoutText", 0.01).toString(), QStringLiteral("100:1"));
}

// The widest values stay inside their boxes: a readout that spills past its
// box runs into the fader beside it.
TEST_F(EqPanelTest, TheWidestReadoutsFitTheirBoxes)
{
    model.setIsBypassed(false);
    ASSERT_NE(loadPanel(), nullptr);
    click(scene.window(), centreOf("bandButton0"));
    ASSERT_EQ(model.selectedBand(), 0);
    // Set only after the click: selecting band 0 while it was flat would have moved its frequency
    // to its slot. A gain of 0.01 is -23.52 dB, so the readout needs a sign and two digits before
    // the point.
    model.setBandGain(0, 0.01);
    model.setBandFreq(0, 0.99);
    for (const char* name : { "gainReadout", "freqReadout", "qReadout" }) {
        QQuickItem* readout = item(name);
        ASSERT_NE(readout, nullptr) << name;
        // The texts may arrive a little after the model changes. Measuring an empty readout would
        // pass without proving anything.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !readout->property("text").toString().isEmpty(); })) << name;
        EXPECT_LE(readout->property("contentWidth").toDouble(), readout->parentItem()->width())
            << name << " " << readout->property("text").toString().toStdString();
    }
}

// A flat equaliser has no band to choose: the band controls wait for one,
// the gain handle at 0 dB. Once a band is in use, the panel opens on it with
// a value in every box.
TEST_F(EqPanelTest, ThePanelOpensOnTheFirstBandInUse)
{
    model.setIsBypassed(false);
    ASSERT_NE(loadPanel(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.selectedBand(), -1);
    EXPECT_FALSE(item("gainFader")->isEnabled());
    EXPECT_FALSE(item("freqFader")->isEnabled());
    EXPECT_FALSE(item("filterType")->isEnabled());
    EXPECT_DOUBLE_EQ(item("gainFader")->property("value").toDouble(), 0.5);

    model.setBandGain(1, 0.7);
    // Going through null makes the panel see a different model twice. Handing it the same pointer
    // again would leave its bindings unchanged, and it would not open afresh.
    appState.eqModel = nullptr;
    emit appState.eqModelChanged();
    appState.eqModel = &model;
    emit appState.eqModelChanged();
    // Band 1 is the only one whose gain is not one half, so it is the first band in use.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.selectedBand() == 1; }));
    EXPECT_TRUE(item("gainFader")->isEnabled());
    EXPECT_TRUE(item("freqFader")->isEnabled());
    EXPECT_NEAR(item("gainFader")->property("value").toDouble(), model.getBandGain(1), 1e-6);
    for (const char* name : { "gainReadout", "freqReadout", "qReadout" })
        EXPECT_FALSE(item(name)->property("text").toString().isEmpty()) << name;
    EXPECT_EQ(item("filterType")->property("selectedItem").toString(), QStringLiteral("PARAMETRIC EQ"));
}

TEST_F(EqPanelTest, TheFilterTypeFollowsTheDropDownAndTheDevice)
{
    model.setBandGain(0, 0.7);
    ASSERT_NE(loadPanel(), nullptr);
    click(scene.window(), centreOf("bandButton0"));
    QQuickItem* filterType = item("filterType");
    QQuickItem* qSlider = item("qSlider");

    // The drop-down's index is the filter type in tenths, so index 2 arrives in the model as 0.2.
    // The Q slider works only for the parametric type, index 0.
    filterType->setProperty("selectedIndex", 2);
    EXPECT_NEAR(model.getBandFilterType(0), 0.2, 1e-9);
    EXPECT_FALSE(qSlider->isEnabled());
    filterType->setProperty("selectedIndex", 0);
    EXPECT_NEAR(model.getBandFilterType(0), 0.0, 1e-9);
    EXPECT_TRUE(qSlider->isEnabled());

    // The device reports a low shelf for the band.
    peq("B_1_Type").setPosition(1.0 / 6, TQ2::internalRequester, true);
    EXPECT_EQ(filterType->property("selectedIndex").toInt(), 1);
    EXPECT_EQ(filterType->property("selectedItem").toString(), QStringLiteral("LO SHELF"));
    EXPECT_FALSE(qSlider->isEnabled());
}

TEST_F(EqPanelTest, FlattenAndOnOffReachTheModel)
{
    // Gives one band some gain and switches the equaliser on, so that both buttons have something
    // to change.
    model.setBandGain(0, 0.7);
    model.setIsBypassed(false);
    ASSERT_NE(loadPanel(), nullptr);
    QQuickItem* flatten = item("flattenButton");
    QQuickItem* onOff = item("onOffSwitch");
    EXPECT_EQ(flatten->property("text").toString(), QStringLiteral("FLATTEN"));
    EXPECT_EQ(onOff->property("text").toString(), QStringLiteral("ON"));

    click(scene.window(), centreOf("onOffSwitch"));
    // The switch shows the opposite of the model's flag: ON means not bypassed. Two clicks lead
    // back to the start.
    EXPECT_TRUE(model.property("isBypassed").toBool());
    EXPECT_EQ(onOff->property("text").toString(), QStringLiteral("OFF"));
    click(scene.window(), centreOf("onOffSwitch"));
    EXPECT_FALSE(model.property("isBypassed").toBool());
    EXPECT_EQ(onOff->property("text").toString(), QStringLiteral("ON"));

    // Offline the model flattens at once and clears the request again.
    click(scene.window(), centreOf("flattenButton"));
    EXPECT_TRUE(model.isFlat());
    EXPECT_EQ(model.selectedBand(), -1);
    EXPECT_EQ(item("peqGraph")->property("numActiveKnobs").toInt(), 0);
    EXPECT_EQ(flatten->property("text").toString(), QStringLiteral("FLATTEN"));
}

TEST_F(EqPanelTest, OnlyAPressNearTheZeroLineAddsABand)
{
    ASSERT_NE(loadPanel(), nullptr);
    QQuickItem* graph = item("peqGraph");
    const int before = graph->property("numActiveKnobs").toInt();
    // The loudspeaker's graph spans 48 dB.
    const double dbPixels = graph->height() / 48;
    const QPointF zeroLine = graph->mapToScene(QPointF(graph->width() * 0.4, graph->height() / 2));

    // Two dB away is too far: no band is added, none is selected, and the press must not leave
    // mouseActive set.
    click(scene.window(), zeroLine + QPointF(0, 2 * dbPixels));
    EXPECT_EQ(graph->property("numActiveKnobs").toInt(), before);
    EXPECT_EQ(model.selectedBand(), -1);
    EXPECT_FALSE(mouseActive());

    click(scene.window(), zeroLine + QPointF(0, 0.5 * dbPixels));
    EXPECT_EQ(graph->property("numActiveKnobs").toInt(), before + 1);
    // Bands are counted from 0, so the added band's index equals the number that were active
    // before it.
    EXPECT_EQ(model.selectedBand(), before);
}

TEST_F(EqPanelTest, TheCloseButtonReturnsToTheLoudspeakers)
{
    ASSERT_NE(loadPanel(), nullptr);
    click(scene.window(), centreOf("closeButton"));
    EXPECT_EQ(appState.pageState, Vorp::ApplicationState::Speakers);
}

} // namespace

#include "EqPanelTest.moc"
