/*
 * Loads fader and gain controls from QML snippets into a scene and checks how values, handle
 * positions and models follow one another. Each test sets properties or sends input events, then
 * reads the result back from the QML items or the application's models. The fader tests depend on
 * two normalised values: the internal one follows the finger, while the external one places the
 * handle and gives the displayed value. A control must be loaded before items are looked up by
 * object name, and mixer mode decides whether a drag changes the external value itself.
 */
#include "SpeakerScreenFixture.h"

#include <QtTest/qtesttouch.h>

#include <ostream>

using Vorp::QmlEnums;
using Vorp::SpeakerModel;

namespace {

class FaderControlsTest : public QuillonAppTest::SpeakerScreenFixture
{
};

// One row of the table below: the fader's property values, then the expected display and handle
// place.
struct LawCase
{
    const char* name;
    int orientation;
    // The rows use 0 for a linear law, 1 for a power of ten and 2 for a reciprocal.
    int type;
    double minDisplay;
    double maxDisplay;
    double normExternal;
    double display;
    // Where the handle's centre sits along the travel, from the low end.
    double travelFraction;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of LawCase;
// failures then print the case name instead of raw bytes.
void PrintTo(const LawCase& c, std::ostream* os)
{
    *os << c.name;
}

class FaderLawTest : public FaderControlsTest, public testing::WithParamInterface<LawCase>
{
};

// A vertical fader's travel runs upwards when the display rises.
TEST_P(FaderLawTest, DisplayValueAndHandlePlace)
{
    const LawCase& c = GetParam();
    // The long side is 220 in either orientation, so one travel length serves every row. Ten
    // significant digits keep limits such as 1.30103 exact enough for the logarithmic law.
    QObject* fader = load(QStringLiteral("Fader { width: %1; height: %2; orientation: %3; type: %4\n"
                                         "  minDisplayVal: %5; maxDisplayVal: %6; normExternalVal: %7 }")
                              .arg(c.orientation ? 220 : 40)
                              .arg(c.orientation ? 40 : 220)
                              .arg(c.orientation)
                              .arg(c.type)
                              .arg(c.minDisplay, 0, 'g', 10)
                              .arg(c.maxDisplay, 0, 'g', 10)
                              .arg(c.normExternal, 0, 'g', 10)
                              .toUtf8());
    ASSERT_NE(fader, nullptr);
    // The tolerance covers expected values rounded to two decimals, such as 632.46.
    EXPECT_NEAR(real(fader, "displayVal"), c.display, 0.05);
    QQuickItem* handle = item("faderHandle");
    const double travel = 200; // 220 less the 20-pixel handle
    // Scene y grows downwards, so a vertical handle at the low end has y 200 and must be
    // subtracted to give 0.
    const double along = c.orientation ? handle->x() : travel - handle->y();
    EXPECT_NEAR(along / travel, c.travelFraction, 1e-9);
}

// Linear: -100 + 0.5 * 112 = -44. Logarithmic: 10 to the power 1.30103 + 0.5 * 3 gives 632.46.
// Inverse: 1 / 0.5 = 2, with the limits only clamping, and its handle still rises with the value
// although the minimum exceeds the maximum. The last argument turns each name into part of the
// test name, so names must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(Laws, FaderLawTest,
    testing::Values(LawCase { "LinearHalfWay", 0, 0, -100, 12, 0.5, -44, 0.5 },
        LawCase { "LinearTop", 0, 0, -100, 12, 1, 12, 1 }, LawCase { "LinearBottom", 0, 0, -100, 12, 0, -100, 0 },
        // A falling display range runs the travel downwards.
        LawCase { "LinearFallingRange", 0, 0, 12, -100, 0.25, -72, 0.75 },
        LawCase { "LinearHorizontal", 1, 0, 0, 1, 0.25, 0.25, 0.25 },
        // Frequency faders: 20 Hz to 20 kHz as base-10 logarithms.
        LawCase { "LogarithmicHalfWay", 1, 1, 1.30103, 4.30103, 0.5, 632.46, 0.5 },
        LawCase { "LogarithmicLow", 1, 1, 1.30103, 4.30103, 0, 20, 0 },
        LawCase { "InverseHalfWay", 0, 2, 10, 0.1, 0.5, 2, 0.5 },
        // 1/0 is clamped to the range rather than shown as infinity.
        LawCase { "InverseAtZero", 0, 2, 10, 0.1, 0, 10, 0 }, LawCase { "InverseAtTop", 0, 2, 10, 0.1, 1, 1, 1 }),
    [](const testing::TestParamInfo<LawCase>& info) { return info.param.name; });

TEST_F(FaderControlsTest, DragOutsideMixerModeWaitsForTheOwner)
{
    QObject* fader = load("Fader { width: 40; height: 220; minDisplayVal: -100; maxDisplayVal: 12 }");
    ASSERT_NE(fader, nullptr);
    QQuickItem* handle = item("faderHandle");
    // Taken once before the drag, so later offsets count from the press point even if the handle
    // moves.
    const QPoint start = centreOf(handle);

    mouse(QEvent::MouseButtonPress, start);
    EXPECT_TRUE(window.objects().mixerModel().mouseActive());
    // 50 of 200 pixels upwards is 0.25; only the internal value takes it, and the handle and
    // display stay at the external 0.
    mouse(QEvent::MouseMove, start - QPoint(0, 50));
    EXPECT_NEAR(real(fader, "normInternalVal"), 0.25, 1e-9);
    EXPECT_EQ(real(fader, "normExternalVal"), 0);
    EXPECT_EQ(handle->y(), 200);
    EXPECT_EQ(real(fader, "displayVal"), -100);
    // Past the end of the travel the value stays at the end.
    mouse(QEvent::MouseMove, start - QPoint(0, 400));
    EXPECT_NEAR(real(fader, "normInternalVal"), 1, 1e-9);
    mouse(QEvent::MouseButtonRelease, start - QPoint(0, 400));
    EXPECT_FALSE(window.objects().mixerModel().mouseActive());

    // The test plays the owner here: accepting 0.5 puts the handle at 200 - 100 = 100.
    fader->setProperty("normExternalVal", 0.5);
    EXPECT_EQ(handle->y(), 100);
    EXPECT_NEAR(real(fader, "displayVal"), -44, 1e-9);
}

TEST_F(FaderControlsTest, DragInMixerModeMovesTheHandle)
{
    window.objects().applicationState().setInMixerMode(true);
    QObject* fader = load("Fader { width: 220; height: 40; orientation: 1; maxDisplayVal: 10 }");
    ASSERT_NE(fader, nullptr);
    QQuickItem* handle = item("faderHandle");
    const QPoint start = centreOf(handle);

    mouse(QEvent::MouseButtonPress, start);
    // 150 / 200 = 0.75, which in mixer mode reaches the external value too, so the handle moves
    // and the display reads 0.75 * 10 = 7.5.
    mouse(QEvent::MouseMove, start + QPoint(150, 0));
    mouse(QEvent::MouseButtonRelease, start + QPoint(150, 0));
    EXPECT_NEAR(real(fader, "normInternalVal"), 0.75, 1e-9);
    EXPECT_NEAR(real(fader, "normExternalVal"), 0.75, 1e-9);
    EXPECT_EQ(handle->x(), 150);
    EXPECT_NEAR(real(fader, "displayVal"), 7.5, 1e-9);
}

// The centre-referenced travel of pan-like owners.
TEST_F(FaderControlsTest, CentreReferencedTravel)
{
    QObject* fader = load("Fader { width: 220; height: 40; orientation: 1; refToCenter: true }");
    ASSERT_NE(fader, nullptr);
    struct Case
    {
        // For 0.25 the handle centre is at 10 + 0.25 * 200 = 60, so the bar starts there and is
        // 110 - 60 = 50 wide. Above the middle it starts at the slot's centre instead.
        double value;
        double width;
        double start;
    };
    // The handle centre runs from 10 to 210; the slot's centre is at 110.
    for (const Case& c : { Case { 0.25, 50, 60 }, Case { 0.75, 50, 110 }, Case { 0.5, 0, 110 } }) {
        SCOPED_TRACE(c.value);
        fader->setProperty("normExternalVal", c.value);
        fader->setProperty("normInternalVal", c.value);
        QVariant width, start;
        // Functions written in QML return a QVariant, so the return argument must have that type
        // for the call to match.
        QMetaObject::invokeMethod(fader, "travelWidth", Q_RETURN_ARG(QVariant, width));
        QMetaObject::invokeMethod(fader, "travelStart", Q_RETURN_ARG(QVariant, start));
        EXPECT_NEAR(width.toDouble(), c.width, 1e-9);
        EXPECT_NEAR(start.toDouble(), c.start, 1e-9);
    }
}

class GainControlTest : public FaderControlsTest
{
protected:
    // Returns the wrapping Item, not the gain control; use control() for that, after this has run.
    QObject* loadControl()
    {
        return load("Item { width: 120; height: 400\n"
                    "  SignalGainControl { objectName: 'gain' } }");
    }

    QObject* control() { return object("gain"); }
    QQuickItem* slider() { return item("gainSlider"); }
};

TEST_F(GainControlTest, FaderValueRoundsToHalves)
{
    ASSERT_NE(loadControl(), nullptr);
    struct Case
    {
        double in;
        double out;
    };
    // -12.25 is the telling case: doubled it is -24.5, and the tie goes up to -24, giving -12 and
    // not -12.5.
    for (const Case& c : { Case { 3.3, 3.5 }, Case { -0.2, 0 }, Case { 7.74, 7.5 }, Case { -12.25, -12 } }) {
        SCOPED_TRACE(c.in);
        control()->setProperty("faderValue", c.in);
        EXPECT_EQ(real(control(), "faderValue"), c.out);
    }
}

TEST_F(GainControlTest, ReportsNeverMoveAHeldFader)
{
    ASSERT_NE(loadControl(), nullptr);
    control()->setProperty("faderExternalValue", 0.3);
    EXPECT_NEAR(real(control(), "faderNormInternalVal"), 0.3, 1e-9);

    // Setting the property stands in for a finger on the slider; the report of 0.9 must then leave
    // the internal value at 0.3.
    slider()->setProperty("pressed", true);
    control()->setProperty("faderExternalValue", 0.9);
    EXPECT_NEAR(real(control(), "faderNormInternalVal"), 0.3, 1e-9);
    slider()->setProperty("pressed", false);
    control()->setProperty("faderExternalValue", 0.6);
    EXPECT_NEAR(real(control(), "faderNormInternalVal"), 0.6, 1e-9);
}

// Mute goes to the selected group type, else to the selected loudspeaker,
// and never anywhere in mixer mode.
TEST_F(GainControlTest, MuteFollowsTheSelection)
{
    SpeakerModel* left = placed(SpeakerModel::KWD312, QmlEnums::LeftMain);
    SpeakerModel* right = placed(SpeakerModel::KWD312, QmlEnums::RightMain);
    SpeakerModel* sub = placed(SpeakerModel::KWD318SB_W, QmlEnums::LeftSubs);
    ASSERT_TRUE(left && right && sub);
    // Live: the loudspeakers' values are reported back.
    model().setEditSpeakers(false);
    ASSERT_NE(loadControl(), nullptr);
    QQuickItem* mute = item("muteButton");

    model().setSelectedGroupType(QmlEnums::MainsLR);
    click(mute);
    EXPECT_TRUE(left->mute());
    EXPECT_TRUE(right->mute());
    EXPECT_FALSE(sub->mute());
    EXPECT_TRUE(mute->property("checked").toBool());

    // Selecting a loudspeaker replaces the group as the target, so the button now shows the
    // unmuted sub.
    model().setSelectedSpeaker(sub);
    EXPECT_FALSE(mute->property("checked").toBool());
    click(mute);
    EXPECT_TRUE(sub->mute());
    EXPECT_TRUE(left->mute());

    // A report from the loudspeaker moves the button and writes nothing back.
    sub->setMute(false);
    EXPECT_FALSE(mute->property("checked").toBool());

    window.objects().applicationState().setInMixerMode(true);
    click(mute);
    // The sub was unmuted before the click, so a click that got through would show as true.
    EXPECT_FALSE(sub->mute());
}

TEST_F(GainControlTest, PressMarksAGroupAsMoving)
{
    SpeakerModel* left = placed(SpeakerModel::KWD312, QmlEnums::LeftMain);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(loadControl(), nullptr);
    Vorp::GroupModel* group = model().groupOfType(QmlEnums::LeftMain);
    // Wrapped as a plain QObject pointer, the form in which QML holds object properties.
    control()->setProperty("selectedModel", QVariant::fromValue<QObject*>(group));
    control()->setProperty("faderExternalValue", 0.5);
    QQuickItem* handle = slider()->property("handle").value<QQuickItem*>();
    QTouchDevice* touch = QTest::createTouchDevice();

    // The temporary touch sequence sends its events when it is destroyed at the end of the
    // statement, so the checks below see the press. The typed null selects the QWindow overload.
    QTest::touchEvent(window.scene().window(), touch).press(0, centreOf(handle), static_cast<QWindow*>(nullptr));
    EXPECT_TRUE(group->isMoving());
    EXPECT_TRUE(window.objects().mixerModel().mouseActive());
    // The release reuses touch id 0 so that it ends the same touch point.
    QTest::touchEvent(window.scene().window(), touch).release(0, centreOf(handle), static_cast<QWindow*>(nullptr));
    EXPECT_FALSE(group->isMoving());
    EXPECT_FALSE(window.objects().mixerModel().mouseActive());
}

} // namespace
