/*
 * Checks the 31-band list model through its setters, roles and signals, with a fresh model in each
 * test. Gains go in by band number, 0 to 30, and must read back the same through gainAt() and
 * data(). In the first two tests a QAbstractItemModelTester watches the model and aborts the run
 * on a breach of the item model rules.
 */
#include "mixer/GraphicEQModel.h"

#include <QtGui/QColor>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace Vorp;

TEST(GraphicEQModelTest, BandsTakeGainsOnlyInsideTheirRange)
{
    GraphicEQModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy flat(&model, &GraphicEQModel::isFlatChanged);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The rows run in order on one model, so flatAfter builds up: the first stored gain ends the
    // flat state and the later ones keep it ended.
    const struct
    {
        int band;
        double gain;
        bool stored;
        bool flatAfter;
    } cases[] = {
        { 31, 0.5, false, true },
        { -1, 0.5, false, true },
        { 0, 0.5, true, false },
        { 30, -3.0, true, false },
        { 15, 12.0, true, false },
    };
    for (const auto& c : cases) {
        flat.clear();
        changed.clear();
        model.setGainAtBar(c.band, c.gain);
        // A stored gain sends isFlatChanged even when the answer stays the same, as for bands 30
        // and 15.
        EXPECT_EQ(flat.count(), c.stored ? 1 : 0) << c.band;
        ASSERT_EQ(changed.count(), c.stored ? 1 : 0) << c.band;
        if (c.stored) {
            EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), c.band);
            EXPECT_EQ(model.gainAt(c.band), c.gain);
            EXPECT_EQ(model.data(model.index(c.band), GraphicEQModel::GainRole).toDouble(), c.gain);
        }
        // A refused band reads back as 0, so gainAt() has to accept -1 and 31 too.
        EXPECT_EQ(model.gainAt(c.band), c.stored ? c.gain : 0.0) << c.band;
        EXPECT_EQ(model.isFlat(), c.flatAfter) << c.band;
    }
    EXPECT_EQ(model.rowCount(), 31);

    flat.clear();
    model.flattenAll();
    EXPECT_TRUE(model.isFlat());
    EXPECT_EQ(model.gainAt(30), 0.0);
    EXPECT_GE(flat.count(), 1);

    model.setGainAtBar(3, 0.0);
    EXPECT_TRUE(model.isFlat());
}

TEST(GraphicEQModelTest, BarColoursRunFromRedToVioletAndRowsStayThirtyOne)
{
    GraphicEQModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QHash<int, QByteArray> roles = model.roleNames();
    EXPECT_EQ(roles.value(257), QByteArray("gain"));
    EXPECT_EQ(roles.value(258), QByteArray("barcolor"));
    const auto colour
        = [&](int band) { return model.data(model.index(band), GraphicEQModel::BarColorRole).value<QColor>(); };
    EXPECT_EQ(colour(0), QColor(190, 61, 55));
    EXPECT_EQ(colour(15), QColor(52, 130, 42));
    EXPECT_EQ(colour(30), QColor(197, 30, 94));
    // Row 31 is one past the end, so index() returns an invalid index and data() must answer with
    // an empty QVariant.
    EXPECT_FALSE(model.data(model.index(31), GraphicEQModel::BarColorRole).isValid());

    // Announcing rows that never come would leave every view of the bands
    // out of step with them: requests are refused.
    const struct
    {
        int row;
        int count;
    } requests[] = { { 0, 1 }, { 30, 1 }, { 0, 31 }, { 30, 2 }, { -1, 1 }, { 3, 0 } };
    for (const auto& r : requests) {
        EXPECT_FALSE(model.insertRows(r.row, r.count)) << r.row << "+" << r.count;
        EXPECT_FALSE(model.removeRows(r.row, r.count)) << r.row << "+" << r.count;
    }
    EXPECT_EQ(model.rowCount(), 31);
}

// The two flags announce themselves differently: setIsBypassed() changes its flag without a
// signal, while setDoDraw() signals even for the value it already has, hence the counts 0 and 2.
TEST(GraphicEQModelTest, FlagsAsKept)
{
    GraphicEQModel model;
    QSignalSpy bypassed(&model, &GraphicEQModel::bypassedChanged);
    QSignalSpy draw(&model, &GraphicEQModel::doDrawChanged);
    model.setIsBypassed(true);
    EXPECT_TRUE(model.isBypassed());
    EXPECT_EQ(bypassed.count(), 0);
    model.setDoDraw(true);
    model.setDoDraw(true);
    EXPECT_TRUE(model.doDraw());
    EXPECT_EQ(draw.count(), 2);
}
