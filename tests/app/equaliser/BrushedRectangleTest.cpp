/*
 * Paints the item straight into a 110 by 60 white image, with no window or scene, and compares
 * pixels with what a plain fill would give. The cases fix which pixels a fractional size covers,
 * that no border is drawn, and when a write of the brush is signalled.
 */
#include "equaliser/BrushedRectangle.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace {

QImage painted(Vorp::BrushedRectangle& item)
{
    QImage image(110, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    item.paint(&painter);
    return image;
}

TEST(BrushedRectangleTest, PaintsWholePixelsHatchedFromTheCorner)
{
    Vorp::BrushedRectangle item;
    EXPECT_EQ(item.brush(), QBrush(QColor(38, 38, 38), Qt::BDiagPattern));
    item.setSize(QSizeF(100.7, 50.9));

    QImage expected(110, 60, QImage::Format_ARGB32);
    expected.fill(Qt::white);
    QPainter(&expected).fillRect(QRect(0, 0, 100, 50), QBrush(QColor(38, 38, 38), Qt::BDiagPattern));
    const QImage image = painted(item);
    EXPECT_EQ(image, expected);
    int hatched = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            hatched += image.pixelColor(x, y) == QColor(38, 38, 38) ? 1 : 0;
    // More than 500 of the 5000 pixels must carry the hatch colour, or two equally blank images
    // would pass the comparison above.
    EXPECT_GT(hatched, 100 * 50 / 10);
}

TEST(BrushedRectangleTest, DrawsNoOutline)
{
    Vorp::BrushedRectangle item;
    item.setSize(QSizeF(100.7, 50.9));
    item.setBrush(QBrush(Qt::red));
    const QImage image = painted(item);
    // The size is cut down, not rounded: column 100 and row 50 must stay pure white, without a
    // blended edge.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 110; ++x)
            ASSERT_EQ(image.pixelColor(x, y), x < 100 && y < 50 ? QColor(Qt::red) : QColor(Qt::white)) << x << " " << y;
}

TEST(BrushedRectangleTest, EveryWriteOfTheBrushIsAnnounced)
{
    Vorp::BrushedRectangle item;
    QSignalSpy changed(&item, &Vorp::BrushedRectangle::brushChanged);
    const QBrush brush(Qt::blue, Qt::CrossPattern);
    item.setBrush(brush);
    item.setBrush(brush);
    // The second write sets an equal brush and is still signalled.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(item.property("brush").value<QBrush>(), brush);
}

} // namespace
