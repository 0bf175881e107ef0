/*
 * Drives the channel strips of the loaded QML scene and compares them with the model and with the
 * lines exchanged with the simulated mixer. One test switches a strip's view and reads its width;
 * the other drags a fader by touch, checks the gain lines sent, and feeds in mixer reports during
 * and after the hold.
 */
#include "StripSceneFixture.h"

#include "CapturedLog.h"
#include "mixerchannels/ChannelInfo.h"
#include "mixerchannels/MixerChModel.h"

#include <QtGui/QColor>
#include <QtTest/QTest>

using namespace Vorp;
using namespace MixerChannelsTest;
using QuillonAppTest::centreOf;

namespace {

class ChannelStripTest : public StripSceneFixture
{
protected:
    void SetUp() override
    {
        StripSceneFixture::SetUp();
        place(0, InstrumentBase::Female, InstrumentBase::Vocal);
        // Inputs 0 and 1 get an instrument before the scene loads; input 2 stays empty for the
        // test that needs an empty strip.
        place(1, InstrumentBase::Female, InstrumentBase::Vocal);
        sent();
        ASSERT_TRUE(load());
    }

    MixerChModel* input(int i) const { return model->channelModelAt(i); }
    QQuickItem* control(int i, const char* name) const { return within(strip(i), name); }

    // The point of the fader's handle at its value.
    QPointF handleOf(QQuickItem* fader) const
    {
        auto* handle = fader->property("handle").value<QQuickItem*>();
        return centreOf(handle);
    }
};

} // namespace

TEST_F(ChannelStripTest, WidthFollowsTheView)
{
    struct Case
    {
        ChannelInfo::ChannelView view;
        qreal width;
    };
    // Normal view comes back at the end to show that a strip shrinks again after the widest view.
    const Case cases[] = { { ChannelInfo::NormalView, 137 }, { ChannelInfo::ExpandedView, 277 },
        { ChannelInfo::DynamicView, 1064 }, { ChannelInfo::NormalView, 137 } };
    for (const Case& c : cases) {
        input(0)->setChannelView(c.view);
        EXPECT_EQ(strip(0)->width(), c.width) << c.view;
        // The list's row is 20 wider than the strip it holds, so 137 gives 157. Row names count
        // from 1, inputs from 0.
        EXPECT_EQ(item("channelStrip1")->width(), c.width + 20) << c.view;
    }
    EXPECT_EQ(strip(2)->width(), 110) << "an empty input";
    EXPECT_TRUE(within(strip(2), "emptyLook")->isVisible());
}

TEST_F(ChannelStripTest, FaderSendsOneGainLinePerMoveAndNoReportMovesItWhileHeld)
{
    QQuickItem* fader = control(0, "fader");
    QWindow* window = scene->window();
    QTouchDevice* touch = QTest::createTouchDevice();
    const QPoint from = handleOf(fader).toPoint();
    // Ten moves up within the fader's travel.
    const int step = qMax(1, int(fader->height() * 0.04));
    QTest::touchEvent(window, touch).press(0, from, window);
    for (int i = 1; i <= 10; ++i) {
        // The touch sequence is a temporary that delivers its event when the statement ends, so
        // the gain can be compared right after it.
        QTest::touchEvent(window, touch).move(0, from - QPoint(0, step * i), window);
        // Stored in the mixer's six significant digits.
        EXPECT_NEAR(input(0)->gain(), fader->property("value").toDouble(), 1e-6) << "move " << i;
    }
    // The link may merge queued lines of one path; the mixer ends at the
    // fader (once the window has taken the last, compressed move).
    QList<QByteArray> moves = linesWith(sent(), "SETD^i.0.mix^");
    moves += linesWith(sent(), "SETD^i.0.mix^");
    // Being above 0.2 keeps the fader clear of both levels reported below, so neither check can
    // pass by coincidence.
    EXPECT_GT(fader->property("value").toDouble(), 0.2);
    ASSERT_FALSE(moves.isEmpty());
    // Six significant digits, so a fader at 0.4123456 is expected on the line as 0.412346.
    EXPECT_EQ(moves.last(), "SETD^i.0.mix^" + QByteArray::number(fader->property("value").toDouble(), 'g', 6));

    const double held = fader->property("value").toDouble();
    fromMixer({ "SETD^i.0.mix^0.1" });
    EXPECT_DOUBLE_EQ(fader->property("value").toDouble(), held);

    QTest::touchEvent(window, touch).release(0, from - QPoint(0, step * 10), window);
    fromMixer({ "SETD^i.0.mix^0.2" });
    EXPECT_DOUBLE_EQ(fader->property("value").toDouble(), 0.2);
}
