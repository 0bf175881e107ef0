/*
 * Drives an equaliser graph on an 800 × 400 item and checks its knobs, the model and the scene
 * graph nodes it builds. A test fills a model, hands it to the graph, edits through knobs, graph
 * or model, and calls draw() before it reads nodes. Frequency 0 to 1 runs over the width and gain
 * 0 to 1 from bottom to top. For the eight-band model that is -24 to 24 dB, so 0 dB lies at y =
 * 200 and 1 dB is 400 / 48 pixels. A mixer channel has five knobs and its own gain grid.
 */
#include "GraphFixture.h"

#include "shell/ApplicationState.h"

#include "statevariables/SVBase.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtQuick/QSGFlatColorMaterial>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

using QuillonAppTest::GraphFixture;

QColor colourOf(const QSGGeometryNode* node)
{
    // The cast is unchecked. It holds for rectangles and curves alike because both use a flat
    // colour material; a node with another material must not come here.
    return static_cast<const QSGFlatColorMaterial*>(node->material())->color();
}

// The gain grid has a line at 0 dB too, so place and size do not suffice; the colour tells the
// line of the curves from it.
bool hasZeroDbLine(const std::vector<QSGSimpleRectNode*>& rectangles, double width, double height)
{
    for (const QSGSimpleRectNode* rectangle : rectangles)
        if (rectangle->rect() == QRectF(0, height / 2, width, 1) && rectangle->color() == QColor(0x33, 0xB5, 0xE5, 150))
            return true;
    return false;
}

// What a node tree draws, child by child: kind, placement, colour, vertices.
std::vector<QString> drawing(const QSGNode* root)
{
    // Takes direct children only, in drawing order, so the same nodes in another order give a
    // different result.
    std::vector<QString> children;
    for (const QSGNode* child = root->firstChild(); child != nullptr; child = child->nextSibling()) {
        const auto* node = static_cast<const QSGGeometryNode*>(child);
        const QSGGeometry* geometry = node->geometry();
        QString text = QStringLiteral("%1 %2 %3 %4 %5:")
                           .arg(dynamic_cast<const QSGSimpleRectNode*>(child) != nullptr ? "rect" : "curve")
                           .arg(colourOf(node).name(QColor::HexArgb))
                           .arg(geometry->drawingMode())
                           .arg(geometry->lineWidth())
                           .arg(geometry->vertexCount());
        // Nine significant digits tell any two different floats apart, so even the smallest move
        // of a vertex shows in the text.
        for (int i = 0; i < geometry->vertexCount(); ++i)
            text += QStringLiteral(" %1,%2")
                        .arg(geometry->vertexDataAsPoint2D()[i].x, 0, 'g', 9)
                        .arg(geometry->vertexDataAsPoint2D()[i].y, 0, 'g', 9);
        children.push_back(text);
    }
    return children;
}

class PEQGraphTest : public GraphFixture
{
protected:
    // Bands 0 .. 2 boosted, so their knobs show when the model is set.
    void showThreeBands()
    {
        // Gain 0.5 is 0 dB, so these are 9.6, -9.6 and 14.4 dB. A flat band would leave its knob
        // hidden.
        const double gains[] = { 0.7, 0.3, 0.8 };
        const double freqs[] = { 0.2, 0.45, 0.7 };
        for (int i = 0; i < 3; ++i) {
            model.setBandGain(i, gains[i]);
            model.setBandFreq(i, freqs[i]);
        }
        model.setIsBypassed(false);
        graph->setEqModel(&model);
    }
};

TEST_F(PEQGraphTest, KnobsFollowTheModel)
{
    showThreeBands();
    ASSERT_EQ(graph->knobs().size(), 8);
    EXPECT_EQ(graph->numActiveKnobs(), 3);
    EXPECT_EQ(graph->curBand(), 0);
    EXPECT_TRUE(knob(0)->property("isCurrent").toBool());
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(knob(i)->property("index").toInt(), i);
        EXPECT_EQ(knob(i)->z(), 100);
        EXPECT_EQ(knob(i)->parentItem(), graph.get());
        EXPECT_EQ(knob(i)->isVisible(), i < 3) << i;
    }
    EXPECT_NEAR(knob(1)->x(), 800 * model.getBandFreq(1), 1e-3);
    EXPECT_NEAR(knob(1)->y(), 400 * (1 - model.getBandGain(1)), 1e-3);
    graph->setVisibleRatio(1.5);
    EXPECT_EQ(knob(7)->property("visibleRatio").toDouble(), 1.5);

    // A device report of the selected band moves its knob.
    peq("B_1_Gain").setText("-6", TQ2::internalRequester, true);
    // The parameter name counts bands from 1, so B_1 is band 0. -6 dB is a gain of 0.375, which
    // puts the knob at y = 250.
    EXPECT_NEAR(knob(0)->y(), 400 * (1 - model.getBandGain(0)), 1e-3);
    EXPECT_EQ(graph->curInternalGain(), model.getBandGain(0));
}

TEST_F(PEQGraphTest, ATapNearTheZeroLineAddsTheNextBand)
{
    showThreeBands();
    // One decibel is 8.33 pixels, so the tap lands at y = 191.67: off the line, yet near enough to
    // add a knob, which then snaps to y = 200.
    const double oneDbUp = 200 - 400.0 / 48;
    QSignalSpy current(graph.get(), &Vorp::PEQGraph::curBandChanged);

    QQuickItem* added = graph->addKnobAtPos(300, oneDbUp);
    ASSERT_EQ(added, knob(3));
    EXPECT_EQ(graph->curBand(), 3);
    EXPECT_TRUE(added->isVisible());
    EXPECT_TRUE(added->property("isCurrent").toBool());
    EXPECT_FALSE(knob(0)->property("isCurrent").toBool());
    EXPECT_NEAR(added->x(), 300, 0.5);
    EXPECT_EQ(added->y(), 200);
    EXPECT_NEAR(model.getBandFreq(3), 300.0 / 800, 1e-3);
    EXPECT_EQ(model.getBandGain(3), 0.5);
    EXPECT_EQ(graph->numActiveKnobs(), 4);
    ASSERT_GE(current.count(), 1);
    EXPECT_EQ(current.last().at(0).toInt(), 3);

    // Two decibels, 16.67 pixels, are too far on either side: the result is null, and selection
    // and knob count stay.
    EXPECT_EQ(graph->addKnobAtPos(500, 200 - 2 * 400.0 / 48), nullptr);
    EXPECT_EQ(graph->addKnobAtPos(500, 200 + 2 * 400.0 / 48), nullptr);
    EXPECT_EQ(graph->numActiveKnobs(), 4);
    EXPECT_EQ(graph->curBand(), 3);
}

TEST_F(PEQGraphTest, EveryKnobInUseLeavesNothingToAdd)
{
    // 0.6 is 4.8 dB, enough to put a knob in use. The tap below is right on the zero line, so its
    // distance cannot be the reason for null.
    for (int i = 0; i < 8; ++i)
        model.setBandGain(i, 0.6);
    graph->setEqModel(&model);
    EXPECT_EQ(graph->numActiveKnobs(), 8);
    EXPECT_EQ(graph->addKnobAtPos(100, 200), nullptr);
}

TEST_F(PEQGraphTest, DraggingAKnobSetsTheCurrentBand)
{
    showThreeBands();
    graph->setCurBand(1);
    drag(knob(1), 600, 100);
    EXPECT_NEAR(model.getBandFreq(1), 0.75, 1e-3);
    EXPECT_NEAR(model.getBandGain(1), 0.75, 1e-3);

    // Less than a thousandth of the width and height sends nothing.
    QSignalSpy freq(&model, &Vorp::EqModel::bandFreqChanged);
    QSignalSpy gain(&model, &Vorp::EqModel::bandGainChanged);
    // The moves are 0.4 / 800 = 0.0005 and 0.3 / 400 = 0.00075.
    drag(knob(1), 600.4, 100.3);
    EXPECT_EQ(freq.count(), 0);
    EXPECT_EQ(gain.count(), 0);
    // Outside the item the values stop at its edges.
    drag(knob(1), 900, -50);
    // 900 / 800 and 450 / 400 exceed 1 and end at 1, with one signal for each value.
    EXPECT_EQ(freq.count(), 1);
    EXPECT_EQ(gain.count(), 1);
    EXPECT_NEAR(model.getBandFreq(1), 1.0, 1e-3);
    EXPECT_NEAR(model.getBandGain(1), 1.0, 1e-3);
    EXPECT_TRUE(sets().empty());
}

TEST_F(PEQGraphTest, TheMixersHighPassStaysOnTheZeroLineBelowOneKilohertz)
{
    Vorp::EqModel* channel = boundMixer();
    channel->setBandFilterType(4, 0.3);
    channel->setBandGain(4, 0.5);
    graph->setEqModel(channel);
    ASSERT_EQ(graph->knobs().size(), 5);
    graph->setCurBand(4);
    // Column 790 is past 1 kHz and stops there, and row 20 does not reach the gain. Column 100
    // further down is below the limit and passes as 100 / 800 = 0.125.
    drag(knob(4), 790, 20);
    EXPECT_NEAR(channel->getBandFreq(4), channel->norm1kHz(), 2e-3);
    EXPECT_EQ(channel->getBandGain(4), 0.5);
    drag(knob(4), 100, 390);
    EXPECT_NEAR(channel->getBandFreq(4), 0.125, 1e-3);
    EXPECT_EQ(channel->getBandGain(4), 0.5);
}

TEST_F(PEQGraphTest, TheDeEsserKnobStaysOnItsSpan)
{
    Vorp::EqModel* channel = boundMixer();
    graph->setEqModel(channel);
    // The mixer's knobs are 0 to 4, and band 5 selects the de-esser. The drags below pass knob 0,
    // yet the current band decides that the de-esser's values change.
    graph->setCurBand(5);
    ASSERT_EQ(graph->curBand(), 5);
    struct Case
    {
        double x;
        double y;
        double freq;
        double threshold;
    };
    // On the full plot the third drag would be frequency 0.8125 and gain 0.25. It reads 0.5 for
    // both, as the de-esser covers only part of the plot; the first two drags give its ends.
    const Case cases[] = { { 0, 400, 0, 0 }, { 800, 0, 1, 1 }, { 800 * 0.8125, 300, 0.5, 0.5 } };
    for (const Case& c : cases) {
        drag(knob(0), c.x, c.y);
        EXPECT_NEAR(channel->getDSFreq(), c.freq, 1e-3) << c.x;
        EXPECT_NEAR(channel->getDSThreshold(), c.threshold, 1e-3) << c.x;
    }
    // Flattening the de-esser, band 5 of five knobs, touches no knob.
    graph->flattenCurBand();
    EXPECT_EQ(graph->curBand(), 5);
}

TEST_F(PEQGraphTest, TheGainGridFollowsTheModelsKind)
{
    showThreeBands();
    // Full width and a height of 1 leave out the background and the vertical lines.
    const auto horizontalLines = [this] {
        int lines = 0;
        for (const QSGSimpleRectNode* rectangle : graph->rectangles())
            lines += rectangle->rect().width() == 800 && rectangle->rect().height() == 1 ? 1 : 0;
        return lines;
    };
    graph->draw();
    // Nine lines every 6 dB, and the 0 dB line of the curves.
    EXPECT_EQ(horizontalLines(), 10);
    EXPECT_EQ(graph->verticalAxis().lines[1].front(), -24.0f);

    graph->setEqModel(boundMixer());
    graph->draw();
    EXPECT_EQ(graph->verticalAxis().lines[1], (QList<float> { -20, -10, 0, 10, 20 }));
    // Five lines every 10 dB, and the 0 dB line.
    EXPECT_EQ(horizontalLines(), 6);
    EXPECT_TRUE(graph->verticalAxis().lines[0].isEmpty());
    EXPECT_TRUE(graph->verticalAxis().lines[2].isEmpty());
}

TEST_F(PEQGraphTest, FlattenAllHidesEveryKnobAndFlattensEveryBand)
{
    showThreeBands();
    model.setBandFilterType(1, 0.1);
    graph->flattenAll();
    EXPECT_EQ(graph->curBand(), -1);
    EXPECT_EQ(graph->numActiveKnobs(), 0);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(knob(i)->y(), 200) << i;
        EXPECT_EQ(model.getBandGain(i), 0.5) << i;
        EXPECT_EQ(model.getBandFilterType(i), 0.0) << i;
        // Flattening spreads the bands evenly, each in the middle of its eighth: band 0 at 0.0625,
        // band 7 at 0.9375.
        EXPECT_NEAR(model.getBandFreq(i), (i + 0.5) / 8, 1e-3) << i;
    }

    // The model's own offline flatten reaches the knobs too.
    showThreeBands();
    // With band 2 selected, the -1 below is a change that came from the model alone.
    graph->setCurBand(2);
    model.setProperty("isFlattened", true);
    EXPECT_EQ(graph->numActiveKnobs(), 0);
    EXPECT_EQ(graph->curBand(), -1);
}

TEST_F(PEQGraphTest, FlatteningTheCurrentBandMovesTheSelection)
{
    showThreeBands();
    graph->setCurBand(1);
    QSignalSpy current(graph.get(), &Vorp::PEQGraph::curBandChanged);
    graph->flattenCurBand();
    EXPECT_FALSE(knob(1)->isVisible());
    EXPECT_EQ(model.getBandGain(1), 0.5);
    EXPECT_EQ(graph->curBand(), 0);
    ASSERT_GE(current.count(), 1);
    EXPECT_EQ(current.last().at(0).toInt(), 0);
    // 8 is one past the last band and -1 lies before the first; both are ignored, so two knobs
    // remain.
    graph->flattenBand(8);
    graph->flattenBand(-1);
    EXPECT_EQ(graph->numActiveKnobs(), 2);
}

TEST_F(PEQGraphTest, CurvesAreDrawnPerVisibleBandWithTheCompositeAndTheZeroLine)
{
    showThreeBands();
    graph->setCurBand(1);
    graph->draw();
    // The current band comes after the others and so is drawn over them.
    const std::vector<QSGGeometryNode*> nodes = graph->geometries();
    // Fill and line of bands 0 and 2, then of the current band 1, then the composite.
    ASSERT_EQ(nodes.size(), 7u);
    for (std::size_t i = 0; i < 6; i += 2) {
        // A fill has two vertices at each of the 801 columns from 0 to 800, while a line has 800
        // points.
        EXPECT_EQ(nodes[i]->geometry()->vertexCount(), 2 * 801) << i;
        EXPECT_EQ(nodes[i]->geometry()->drawingMode(), QSGGeometry::DrawTriangleStrip);
        EXPECT_EQ(nodes[i + 1]->geometry()->vertexCount(), 800) << i;
        EXPECT_EQ(nodes[i + 1]->geometry()->drawingMode(), QSGGeometry::DrawLineStrip);
        EXPECT_EQ(nodes[i + 1]->geometry()->lineWidth(), 2.0f);
    }
    QColor fill = QColor(Qt::darkYellow);
    fill.setAlpha(90);
    EXPECT_EQ(colourOf(nodes[0]), fill);
    EXPECT_EQ(colourOf(nodes[1]), QColor(Qt::darkYellow));
    EXPECT_EQ(colourOf(nodes[5]), QColor(Qt::yellow));
    QColor composite = QColor(Qt::cyan);
    composite.setAlpha(150);
    EXPECT_EQ(colourOf(nodes[6]), composite);
    EXPECT_EQ(nodes[6]->geometry()->vertexCount(), 800);
    EXPECT_TRUE(hasZeroDbLine(graph->rectangles(), 800, 400));

    // The boost of band 0 at its own frequency: above the 0 dB line, by its gain.
    const auto* points = nodes[1]->geometry()->vertexDataAsPoint2D();
    // Band 0 at 0.2 is column 160; its 9.6 dB are 80 pixels, so the line passes y = 120 there.
    const auto column = static_cast<int>(std::lround(800 * model.getBandFreq(0)));
    const double gainDb = -24 + 48 * model.getBandGain(0);
    EXPECT_NEAR(points[column].y, 200 - 400 * gainDb / 48, 1.0);
    EXPECT_NEAR(points[column].x, column, 1e-3);
    // The composite sums the three bands there.
    const auto* sum = nodes[6]->geometry()->vertexDataAsPoint2D();
    // A row holds the levels of the eight bands in decibels at 0 to 7 and their sum at 8.
    const auto& row = graph->curves()[static_cast<std::size_t>(column)];
    EXPECT_NEAR(row[8], row[0] + row[1] + row[2], 1e-4);
    EXPECT_NEAR(sum[column].y, 200 - 400 * row[8] / 48, 1e-3);
}

TEST_F(PEQGraphTest, RedrawingAfterAnEditDrawsWhatAFirstDrawingWould)
{
    showThreeBands();
    graph->draw();
    // The edits add up: each starts from what the ones before left, so their order matters. Active
    // again undoes bypassed, and the high-pass edit needs the mixer channel of the entry before
    // it.
    const std::vector<std::pair<const char*, std::function<void()>>> edits {
        { "nothing", [] {} },
        { "gain of band 1", [this] { model.setBandGain(1, 0.1); } },
        { "band 2 a shelf", [this] { model.setBandFilterType(2, 0.1); } },
        { "Q of band 0", [this] { model.setBandQ(0, 0.6); } },
        { "another current band", [this] { graph->setCurBand(2); } },
        { "a band added", [this] { graph->addKnobAtPos(500, 200); } },
        { "band 0 flattened", [this] { graph->flattenBand(0); } },
        { "bypassed", [this] { model.setIsBypassed(true); } },
        { "active again", [this] { model.setIsBypassed(false); } },
        { "colours", [this] { graph->setProperty("darkerColor", QColor(Qt::red)); } },
        { "wider", [this] { graph->setWidth(1000); } },
        { "more columns", [this] { graph->setHorizontalDivisions(1000); } },
        { "a mixer channel", [this] { graph->setEqModel(boundMixer()); } },
        { "its high-pass", [this] { mixer->setBandFilterType(4, 0.3), mixer->setBandFreq(4, 0.4); } },
        { "the loudspeaker again", [this] { graph->setEqModel(&model); } },
        { "flattened", [this] { graph->flattenAll(); } },
        { "no axes", [this] { graph->setShowAxes(false); } },
    };
    for (const auto& [name, edit] : edits) {
        edit();
        // The drawing is kept as text, not as nodes, so it stays valid when the tree is drawn
        // again and can be compared with a fresh tree that lives only for the comparison.
        const std::vector<QString> redrawn = drawing(graph->draw());
        EXPECT_EQ(redrawn, drawing(graph->drawFresh().get())) << name;
        // Drawn again into the kept tree, so the next edit redraws over what
        // this one left.
        graph->draw();
        // The band levels kept between drawings are those of the model now.
        Vorp::EqModel& shown = *graph->eqModel();
        const int bands = shown.isMixerEq() ? 5 : 8;
        const int divisions = graph->horizontalDivisions();
        // The order counts: coefficients are prepared first, then a column is evaluated, and
        // bandLevel gives the levels of that column.
        for (int band = 0; band < bands; ++band)
            shown.prepareBandCoefficients(band);
        // The curves hold one row more than there are divisions, hence the inclusive end. Steps of
        // 7 check 115 of 801 columns. An empty drawing is skipped.
        for (int column = 0; column <= divisions && !redrawn.empty(); column += 7) {
            shown.evaluateResponse(column, divisions);
            const auto& row = graph->curves()[static_cast<std::size_t>(column)];
            for (int band = 0; band < bands; ++band) {
                if (!graph->knobIsVisible(band))
                    continue;
                // bandLevel times 20 is in decibels and is held at the lower end of the axis: with
                // -24 there, a level of -1.5 gives -30 and is kept as -24.
                ASSERT_EQ(row[static_cast<std::size_t>(band)],
                    std::max(20 * shown.bandLevel(band), graph->verticalAxis().min))
                    << name << " band " << band << " column " << column;
            }
        }
    }
}

TEST_F(PEQGraphTest, ABypassedModelDrawsAFlatCompositeAndItsBands)
{
    showThreeBands();
    model.setIsBypassed(true);
    EXPECT_TRUE(graph->isBypassed());
    EXPECT_TRUE(knob(0)->property("isBypassed").toBool());
    graph->draw();
    const std::vector<QSGGeometryNode*> nodes = graph->geometries();
    ASSERT_EQ(nodes.size(), 7u);
    const QSGGeometry* composite = nodes.back()->geometry();
    for (int i = 0; i < composite->vertexCount(); ++i)
        ASSERT_EQ(composite->vertexDataAsPoint2D()[i].y, 200.0f) << i;
    bool bandDrawn = false;
    // Band 0 is current and drawn last of the bands, so node 1 is the line of band 1, whose cut of
    // 9.6 dB reaches about 80 pixels below the centre.
    const QSGGeometry* band = nodes[1]->geometry();
    for (int i = 0; i < band->vertexCount(); ++i)
        bandDrawn = bandDrawn || std::fabs(band->vertexDataAsPoint2D()[i].y - 200) > 1;
    EXPECT_TRUE(bandDrawn);
}

TEST_F(PEQGraphTest, AnUnboundModelDrawsTheGridOnly)
{
    // This model is destroyed at the end of the test, before the fixture's graph, which then has
    // null as its model.
    Vorp::EqModel unbound(4, nullptr);
    graph->setEqModel(&unbound);
    graph->draw();
    EXPECT_TRUE(graph->geometries().empty());
    // Background, 28 frequency lines, 9 gain lines.
    EXPECT_EQ(graph->rectangles().size(), 38u);
    EXPECT_FALSE(hasZeroDbLine(graph->rectangles(), 800, 400));
    // Without axes the background goes as well, not only the lines.
    graph->setShowAxes(false);
    graph->draw();
    EXPECT_TRUE(graph->rectangles().empty());
}

TEST_F(PEQGraphTest, ResizingKeepsTheChangedFlag)
{
    showThreeBands();
    // A knob that answers a move with an edit, as a full knob may.
    QObject::connect(knob(0), &QQuickItem::xChanged, [this] { state.setModelDirty(); });
    // The width goes from 800 to 900 and 1000, which moves knob 0 to about 180 and 200 and runs
    // the handler above. The flag must come out as it went in, whether it was set or not.
    for (bool dirty : { false, true }) {
        state.setDirty(dirty);
        graph->setWidth(graph->width() + 100);
        EXPECT_NEAR(knob(0)->x(), graph->width() * model.getBandFreq(0), 1e-3);
        EXPECT_EQ(state.modelDirty(), dirty);
    }
}

TEST_F(PEQGraphTest, AWideGraphDrawsEveryColumn)
{
    graph->setSize(QSizeF(2000, 400));
    graph->setHorizontalDivisions(2000);
    Vorp::EqModel* channel = boundMixer();
    channel->setBandFilterType(4, 0.3);
    channel->setBandFreq(4, 0.4);
    channel->setBandGain(0, 0.8);
    graph->setEqModel(channel);
    graph->setCurBand(4);
    graph->draw();
    const std::vector<QSGGeometryNode*> nodes = graph->geometries();
    // Fill and line of band 0 and of the high-pass, then the composite. Band 4 is current, so node
    // 0 is the fill of band 0.
    ASSERT_EQ(nodes.size(), 5u);
    EXPECT_EQ(nodes[0]->geometry()->vertexCount(), 2 * 2001);
    // The high-pass cuts the lowest column and leaves the highest.
    const auto& rows = graph->curves();
    EXPECT_LT(rows.front()[4], -10);
    EXPECT_NEAR(rows.back()[4], 0, 0.05);
}

TEST_F(PEQGraphTest, DivisionsSetBeforeTheModelSizeTheCurves)
{
    // 800 divisions make 801 columns, both ends included. The rows exist before a model is set,
    // and setting one keeps their number.
    EXPECT_EQ(graph->curves().size(), 801u);
    showThreeBands();
    EXPECT_EQ(graph->curves().size(), 801u);
    graph->draw();
    EXPECT_EQ(graph->geometries().size(), 7u);
}

TEST_F(PEQGraphTest, KnobsOfAnotherBandCountAreDestroyed)
{
    graph->setEqModel(&model);
    // A QPointer turns null when its object is destroyed, so the old knobs can be asked about
    // later without touching freed memory.
    QList<QPointer<QQuickItem>> eight;
    for (QQuickItem* item : graph->knobs())
        eight.append(item);
    graph->setEqModel(boundMixer());
    ASSERT_EQ(graph->knobs().size(), 5);
    QList<QPointer<QQuickItem>> five;
    for (QQuickItem* item : graph->knobs())
        five.append(item);
    Vorp::EqModel other(4, nullptr);
    graph->setEqModel(&other);
    ASSERT_EQ(graph->knobs().size(), 8);
    // The old knobs are deleted through posted events. No event loop runs here, so the pending
    // deletions are carried out by hand; the null receiver stands for every object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto& old : eight + five)
        EXPECT_TRUE(old.isNull());
    for (QQuickItem* item : graph->knobs())
        EXPECT_EQ(item->parentItem(), graph.get());
}

TEST_F(PEQGraphTest, WithoutAModelTheInternalOneIsShown)
{
    showThreeBands();
    // Null brings in an internal model without knobs, so even a tap on the zero line adds none.
    graph->setEqModel(nullptr);
    ASSERT_NE(graph->eqModel(), nullptr);
    EXPECT_EQ(graph->eqModel()->numKnobs(), 0);
    EXPECT_EQ(graph->curBand(), -1);
    EXPECT_EQ(graph->addKnobAtPos(100, 200), nullptr);

    // Deleting the shown model differs from passing null: the graph is left with no model, not
    // with the internal one. Drawing, flattening and setting a gain must all cope with that.
    auto* shown = new Vorp::EqModel(4, nullptr);
    graph->setEqModel(shown);
    delete shown;
    EXPECT_EQ(graph->eqModel(), nullptr);
    graph->draw();
    EXPECT_TRUE(graph->geometries().empty());
    graph->flattenAll();
    graph->setCurNormGain(0.7);
}

} // namespace
