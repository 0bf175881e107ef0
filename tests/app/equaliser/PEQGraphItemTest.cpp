/*
 * Paints an equaliser graph item into a transparent image to check single pixels, and watches its
 * signals and its plotter for the rest. The fixture sets size, band count and filter types first
 * and completes the item last, since nothing is painted before completion. Values go in normalised
 * from 0 to 1: a frequency of 0.5 is column 200 of 400. Gain runs from -20 to 20 dB over the
 * item's 200 rows, so 1 dB is 5 pixels and 0 dB lies at row 100.
 */
#include "NormalisedValues.h"
#include "core/LogCapture.h"

#include "equaliser/PEQCurvePlotter.h"
#include "equaliser/PEQGraphItem.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using namespace Vorp;
using namespace EqualiserTest;

namespace {

constexpr int itemWidth = 400;
constexpr int itemHeight = 200;

// 672 levels of a room or target curve string, all at one level.
QString curveString(int fields, double db)
{
    QStringList levels;
    for (int i = 0; i < fields; ++i)
        levels.append(QString::number(db));
    return levels.join(' ');
}

// Compares channel by channel, alpha included, so a faint pixel does not match an opaque colour of
// the same hue. The tolerance takes up rounding in the painted colours.
bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// An item of 400 × 200 pixels (a plot of 400 × 100) set up as the scene does.
class PEQGraphItemTest : public testing::Test
{
protected:
    // An empty filter list does not match the band count, so no types are applied from it.
    void complete(int bands, const QList<int>& filters = {})
    {
        item.setWidth(itemWidth);
        item.setHeight(itemHeight);
        item.setBandCount(bands);
        item.setFilters(filters);
        item.componentCompleted();
    }
    void setPeak(int band, double hz, double db)
    {
        item.setValue(band, "freq", normFreq(hz), true);
        item.setValue(band, "q", normQ(0.7), true);
        item.setValue(band, "gain", normGain(db), true);
    }
    QImage paint()
    {
        QImage image(itemWidth, itemHeight, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels; the fill makes alpha 0 mean that nothing was
        // painted there.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        item.paint(&painter);
        return image;
    }
    // The rows of a column that hold any paint.
    static std::pair<int, int> paintedRows(const QImage& image, int x)
    {
        // Both stay -1 for a blank column. Gaps between the first and last painted row are not
        // reported.
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y).alpha() == 0)
                continue;
            if (top < 0)
                top = y;
            bottom = y;
        }
        return { top, bottom };
    }
    static int count(const QImage& image, const QColor& colour)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                n += near(image.pixelColor(x, y), colour, 2) ? 1 : 0;
        }
        return n;
    }

    PEQGraphItem item;
};

} // namespace

TEST_F(PEQGraphItemTest, BandsAreFilledAndTheResultantIsTwoPixelsWide)
{
    complete(2);
    const QColor line("#33B5E5");
    // Two flat bands: the resultant lies on the centre line, over the band lines.
    QImage image = paint();
    // A two pixel line centred on y = 100 covers rows 99 and 100 exactly; paint in row 98 or 101
    // would mean a wider or smoothed line.
    for (int x : { 5, 200, 390 }) {
        EXPECT_TRUE(near(image.pixelColor(x, 99), line)) << x;
        EXPECT_TRUE(near(image.pixelColor(x, 100), line)) << x;
        EXPECT_EQ(image.pixelColor(x, 98).alpha(), 0) << x;
        EXPECT_EQ(image.pixelColor(x, 101).alpha(), 0) << x;
    }

    setPeak(0, 1000, 12);
    image = paint();
    const int peak = int(std::lround(itemWidth * normFreq(1000)));
    EXPECT_NEAR(peak, 0.558 * itemWidth, 1);
    // About H · 12 / 20 above the centre line, H being the plot's height.
    const auto rows = paintedRows(image, peak);
    // 100 - 60 gives row 40; two rows of slack cover the line's own width and rounding.
    EXPECT_NEAR(rows.first, 100 - 100 * 12 / 20, 2);
    EXPECT_NEAR(rows.second, 100, 1);
    // Row 70 lies between the peak at 40 and the centre line, so it shows the half-transparent
    // fill of the band.
    EXPECT_TRUE(near(image.pixelColor(peak, 70), QColor(0x11, 0x49, 0x66, 127)));
    EXPECT_TRUE(near(image.pixelColor(peak, rows.first + 1), line));

    setPeak(0, 1000, -12);
    const auto dip = paintedRows(paint(), peak);
    EXPECT_NEAR(dip.first, 99, 1);
    EXPECT_NEAR(dip.second, 100 + 100 * 12 / 20, 2);
}

TEST_F(PEQGraphItemTest, NothingIsPaintedBeforeTheSceneCompletesTheItem)
{
    item.setWidth(itemWidth);
    item.setHeight(itemHeight);
    item.setBandCount(2);
    const QImage image = paint();
    EXPECT_EQ(count(image, Qt::transparent), itemWidth * itemHeight);
}

TEST_F(PEQGraphItemTest, RoomTargetAndFinalCurvesNeedFullStrings)
{
    complete(2);
    const QColor roomLine(153, 153, 153);
    const QColor target = QColor::fromRgbF(0.85, 0.72, 0.11);
    const QColor finalResultant = QColor::fromRgbF(0.56, 0.79, 0.23);
    const QString room672 = curveString(672, 6);
    const QString target672 = curveString(672, -6);
    // The limit lies between 624 and 625 fields: the shorter strings draw nothing. The third row
    // hides the room curve and still expects the final one at +6 dB, since flat bands leave the
    // room's level as it is.
    const struct
    {
        QString room;
        bool showRoom;
        QString target;
        bool finalVisible;
        bool roomDrawn;
        bool targetDrawn;
        bool finalDrawn;
    } cases[] = {
        { "", true, "", true, false, false, false },
        { room672, true, "", false, true, false, false },
        { room672, false, target672, true, false, true, true },
        { curveString(624, 6), true, curveString(624, -6), true, false, false, false },
        { curveString(625, 6), true, curveString(625, -6), false, true, true, false },
    };
    // One item serves the whole table, so each row sets the four properties again; a value left
    // out would carry over from the row before.
    for (const auto& c : cases) {
        item.setRoomCurveString(c.room);
        item.setShowRoomCurve(c.showRoom);
        item.setTargetCurveString(c.target);
        item.setFinalResultantVisible(c.finalVisible);
        const QImage image = paint();
        const QString what = QString("room %1 shown %2, target %3, final %4")
                                 .arg(c.room.count(' '))
                                 .arg(c.showRoom)
                                 .arg(c.target.count(' '))
                                 .arg(c.finalVisible);
        // +6 dB is drawn 30 pixels above the centre line, -6 dB 30 below.
        EXPECT_EQ(near(image.pixelColor(200, 69), roomLine), c.roomDrawn) << what.toStdString();
        EXPECT_EQ(near(image.pixelColor(200, 130), target), c.targetDrawn) << what.toStdString();
        EXPECT_EQ(near(image.pixelColor(200, 70), finalResultant), c.finalDrawn) << what.toStdString();
    }
}

TEST_F(PEQGraphItemTest, RoomCurveFieldsThatAreNoNumbersReadAsZeroAndTheFillEndsAtTwentyKilohertz)
{
    complete(1);
    QString room = curveString(672, 6);
    room.replace(0, 1, "x");
    QStringList fields = room.split(' ');
    // Even fields become empty and odd ones nan. The join keeps an empty field as two spaces in a
    // row.
    for (int i = 300; i < 320; ++i)
        fields[i] = i % 2 ? "nan" : "";
    item.setRoomCurveString(fields.join(' '));
    item.setShowRoomCurve(true);
    const QImage image = paint();
    const QColor roomLine(153, 153, 153);
    EXPECT_TRUE(near(image.pixelColor(100, 69), roomLine));
    EXPECT_GT(image.pixelColor(100, 85).alpha(), 100);
    // Fields 300 to 319 (190 to 250 Hz, columns 129 to 144) lie on the centre line.
    EXPECT_EQ(paintedRows(image, 136).first, 99);
    // 20 kHz is at column 395; the fill stops there.
    EXPECT_GT(image.pixelColor(392, 85).alpha(), 100);
    EXPECT_EQ(image.pixelColor(398, 85).alpha(), 0);
}

TEST_F(PEQGraphItemTest, ControlPointsChangeOnceOnTheUserInterfaceThreadAndNotWhilePainting)
{
    item.setWidth(itemWidth);
    item.setHeight(itemHeight);
    // The spy is in place before the band count is set, so a count of 1 also shows that the
    // setters emit nothing before completion.
    QSignalSpy points(&item, &PEQGraphItem::controlPointsChanged);
    item.setBandCount(3);
    item.setFilters({ 0, 0, PEQGraphItem::HighPass2 });
    item.componentCompleted();
    ASSERT_EQ(points.count(), 1);
    EXPECT_EQ(points.at(0).at(0).toList().size(), 3);

    points.clear();
    item.setValue(0, "freq", 0.5, true);
    ASSERT_EQ(points.count(), 1);
    const QVariantList list = points.at(0).at(0).toList();
    EXPECT_NEAR(list.at(0).toPointF().x(), 200, 1e-6);
    EXPECT_EQ(item.controlPoints(), list);

    points.clear();
    // Q moves no point and the frequency repeats its present value, so neither emits, nor does a
    // paint.
    item.setValue(0, "q", 0.9, true);
    item.setValue(0, "freq", 0.5, true);
    paint();
    EXPECT_EQ(points.count(), 0);

    // Hidden points emit nothing, but their values are kept: the frequency of 0.2 shows later as x
    // = 80 (0.2 · 400).
    item.setTouchPointsVisible(false);
    item.setValue(1, "freq", 0.2, true);
    EXPECT_EQ(points.count(), 0);
    item.setTouchPointsVisible(true);
    item.setValue(1, "gain", 0.75, true);
    // Showing the points and changing the gain emit one signal between them. A gain of 0.75 is y =
    // 50, (1 - 0.75) · 200.
    ASSERT_EQ(points.count(), 1);
    EXPECT_NEAR(item.controlPoints().at(1).toPointF().x(), 80, 1e-6);
    EXPECT_NEAR(item.controlPoints().at(1).toPointF().y(), 50, 1e-9);
}

TEST_F(PEQGraphItemTest, CompletionAppliesTheFilterTypesAndASecondOneStartsOver)
{
    complete(3, { PEQGraphItem::LowShlef, PEQGraphItem::Peaking, PEQGraphItem::LowPass2 });
    PEQCurvePlotter* plotter = item.plotter();
    EXPECT_EQ(plotter->band(0).type, PEQGraphItem::LowShlef);
    EXPECT_EQ(plotter->band(2).type, PEQGraphItem::LowPass2);
    EXPECT_DOUBLE_EQ(plotter->band(2).gain, 0.04);
    EXPECT_DOUBLE_EQ(plotter->band(0).gain, 0);
    EXPECT_EQ(plotter->boundRectangle(), QRectF(0, 0, itemWidth, itemHeight / 2));
    ASSERT_EQ(plotter->curves().size(), 4);

    // Types that do not match the band count are not applied.
    item.setBandCount(2);
    // Three filter types are still set for two bands, so band 0 goes back from low shelf to
    // peaking.
    item.componentCompleted();
    EXPECT_EQ(plotter->curves().size(), 3);
    EXPECT_EQ(plotter->band(0).type, PEQGraphItem::Peaking);
    EXPECT_EQ(item.controlPoints().size(), 2);
}

TEST_F(PEQGraphItemTest, PropertiesNotifyOnlyOnChangeAndRefuseBandsThatCannotBeDrawn)
{
    QSignalSpy bandCounts(&item, &PEQGraphItem::bandCountChanged);
    QSignalSpy indices(&item, &PEQGraphItem::currentBandIndexChanged);
    item.setBandCount(5);
    item.setBandCount(5);
    // The item starts at index 0, so only the change to 2 emits.
    item.setCurrentBandIndex(0);
    item.setCurrentBandIndex(2);
    EXPECT_EQ(bandCounts.count(), 1);
    EXPECT_EQ(indices.count(), 1);

    // The capture has to exist before the refused call to hold its message. A refusal leaves the
    // count at 5; 19 is still accepted.
    QuillonAppTest::LogCapture log;
    item.setBandCount(20);
    EXPECT_EQ(item.bandCount(), 5);
    EXPECT_TRUE(log.contains("20 bands"));
    item.setBandCount(19);
    EXPECT_EQ(item.bandCount(), 19);
}

TEST_F(PEQGraphItemTest, ValuesForBandsOutsideTheCountAreIgnoredAndResizesRecomputeEveryBand)
{
    complete(2);
    QSignalSpy curves(item.plotter(), &PEQCurvePlotter::curvesChanged);
    item.setValue(2, "gain", 1, true);
    item.setValue(-1, "gain", 1, true);
    EXPECT_EQ(curves.count(), 0);
    item.setHeight(300);
    // One signal for each of the two bands.
    EXPECT_EQ(curves.count(), 2);
    EXPECT_EQ(item.plotter()->boundRectangle(), QRectF(0, 0, itemWidth, 150));
}

TEST_F(PEQGraphItemTest, ADragIsRelayedAsNormalisedFrequencyAndGain)
{
    complete(2, { PEQGraphItem::Peaking, PEQGraphItem::HighPass2 });
    // Set before the points move, so that their reports are due as soon as events are processed
    // and the test need not wait.
    item.plotter()->setCoalescingInterval(0);
    QSignalSpy frequencies(&item, &PEQGraphItem::newFrequency);
    QSignalSpy gains(&item, &PEQGraphItem::newGain);
    item.setControlPoint(1, itemWidth, 0);
    item.setControlPoint(0, 100, 50);
    QCoreApplication::processEvents();
    // Two points moved but one report comes out, that of band 0: 100 / 400 = 0.25 and 1 - 50 / 200
    // = 0.75.
    ASSERT_EQ(frequencies.count(), 1);
    ASSERT_EQ(gains.count(), 1);
    EXPECT_NEAR(frequencies.at(0).at(0).toDouble(), 0.25, 1e-6);
    EXPECT_NEAR(gains.at(0).at(0).toDouble(), 0.75, 1e-6);
}

TEST_F(PEQGraphItemTest, AShelfWhoseSlopeHasNoRealDesignDrawsNothingAndReportsNothing)
{
    complete(2, { PEQGraphItem::LowShlef, PEQGraphItem::Peaking });
    // 0.8 is +12 dB, the gain of the design checked below; with a slope of 40 its coefficients are
    // not numbers.
    item.setValue(0, "gain", 0.8, true);
    item.setValue(0, "slope", 40, true);
    EXPECT_TRUE(std::isnan(PEQCurvePlotter::designBiquad(1000, 12, 40, 72000, "Low Shelf VORP").b0));
    // Its design holds non-numbers, which the curve gives as no level at all.
    for (float v : item.plotter()->curves().at(0))
        ASSERT_TRUE(std::isnan(v) || v == 0) << v;
    QuillonAppTest::LogCapture log;
    const QImage image = paint();
    EXPECT_TRUE(QuillonAppTest::LogCapture::lines().isEmpty());
    // Only the centre line is drawn.
    EXPECT_EQ(paintedRows(image, 50), std::make_pair(99, 100));
}
