/*
 * Paints an equaliser's band curves and their resultant, with optional room, target and combined
 * curves on top. Band values and control point moves go to the plotter, which hands back finished
 * curves through its curvesChanged signal; these are stored and a repaint is requested. Each
 * repaint request first brings the control point list up to date and then schedules painting.
 * Nothing is painted until componentCompleted() has set up the plotter's bands and at least one
 * curve has arrived. The last curve in the stored list is the resultant, and those before it
 * belong to single bands.
 */
#include "PEQGraphItem.h"

#include "DisplayFrequencyTable.h"
#include "PEQCurvePlotter.h"

#include <QtCore/QDebug>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace Vorp {

namespace {

const QColor curveColor(QStringLiteral("#33B5E5"));
const QColor bandFillColor(0x11, 0x49, 0x66, 127);
const QColor roomFillColor = QColor::fromRgbF(0.69, 0.69, 0.69, 147 / 255.0);
const QColor roomLineColor = QColor::fromRgbF(0.6, 0.6, 0.6);
const QColor targetLineColor = QColor::fromRgbF(0.85, 0.72, 0.11);
const QColor finalResultantColor = QColor::fromRgbF(0.56, 0.79, 0.23);

// A curve string needs a level for every display frequency up to 20 kHz.
constexpr int minCurveFields = DisplayFrequencyTable::index20kHz + 2;
// Differences up to this size count as rounding, so they don't cause a change signal.
constexpr double maxControlPointDrift = 1e-12;

// Bevel joins cut corners off, so steep kinks in a curve don't grow long mitre spikes.
QPen solidPen(const QColor& color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Non-numbers (a shelf whose slope has no real design) draw nothing.
void addPoint(QPainterPath& path, qreal x, qreal y)
{
    // A skipped point leaves no gap: the next finite one is joined straight to the one before.
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    // Tests elementCount() because isEmpty() is also true for a path holding only a moveTo, and
    // the caller's start point would then be replaced.
    if (path.elementCount() == 0)
        path.moveTo(x, y);
    else
        path.lineTo(x, y);
}

// Levels in dB split at single spaces; a field that is not a number reads as 0.
QVector<double> curveLevels(const QString& curve)
{
    QVector<double> levels;
    // Empty fields are kept and read as 0, so "3  5" with two spaces gives 3, 0, 5 and shifts the
    // later levels by one index.
    for (const QStringRef& field : curve.splitRef(QLatin1Char(' '))) {
        bool ok = false;
        const double level = field.toDouble(&ok);
        levels.append(ok && std::isfinite(level) ? level : 0.0);
    }
    return levels;
}

} // namespace

PEQGraphItem::PEQGraphItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , m_plotter(new PEQCurvePlotter(this, 10))
{
    setPerformanceHint(QQuickPaintedItem::FastFBOResizing);
    connect(m_plotter, &PEQCurvePlotter::curvesChanged, this, &PEQGraphItem::onCurvesChanged);
    connect(m_plotter, &PEQCurvePlotter::newFrequency, this, &PEQGraphItem::newFrequency);
    connect(m_plotter, &PEQCurvePlotter::newGain, this, &PEQGraphItem::newGain);
    connect(this, &QQuickItem::widthChanged, this, &PEQGraphItem::dimensionsChanged);
    connect(this, &QQuickItem::heightChanged, this, &PEQGraphItem::dimensionsChanged);
}

PEQGraphItem::~PEQGraphItem() = default;

void PEQGraphItem::setBandCount(int count)
{
    // A count equal to maxBands is refused too. A refused count leaves the previous one in place.
    if (count < 0 || count >= PEQCurvePlotter::maxBands) {
        qWarning().noquote() << "Equaliser curves: refused" << count << "bands, at most"
                             << PEQCurvePlotter::maxBands - 1 << "are drawn";
        return;
    }
    if (count == m_bandCount)
        return;
    m_bandCount = count;
    emit bandCountChanged(count);
}

void PEQGraphItem::setCurrentBandIndex(int index)
{
    if (index == m_currentBandIndex)
        return;
    m_currentBandIndex = index;
    emit currentBandIndexChanged(index);
}

void PEQGraphItem::setShowRoomCurve(bool show)
{
    m_showRoomCurve = show;
    repaint();
}

void PEQGraphItem::setRoomCurveString(const QString& curve)
{
    m_roomCurveString = curve;
    repaint();
}

void PEQGraphItem::setTargetCurveString(const QString& curve)
{
    m_targetCurveString = curve;
    repaint();
}

void PEQGraphItem::setFinalResultantVisible(bool visible)
{
    m_finalResultantVisible = visible;
    repaint();
}

void PEQGraphItem::componentCompleted()
{
    // While this is false, curves arriving during the setup below are stored but neither painted
    // nor used for control points.
    m_ready = false;
    m_controlPoints.clear();
    m_plotter->initBands(m_bandCount);
    // The filter types are applied only when there is exactly one per band; otherwise the bands
    // stay as initBands() left them.
    if (m_filters.size() == m_bandCount) {
        for (int i = 0; i < m_bandCount; ++i) {
            m_plotter->onValueChanged(i, QStringLiteral("type"), m_filters[i], true);
            if (m_filters[i] == LowPass2 || m_filters[i] == HighPass2)
                m_plotter->onValueChanged(i, QStringLiteral("gain"), 0.501, true);
        }
    }
    // The plotter works in the upper half of the item, so the bottom of its rectangle is the
    // centre line used for drawing: an item 200 high gives a rectangle 100 high and a centre at y
    // = 100.
    m_plotter->setBoundRectangle(QRectF(0, 0, width(), height() / 2));
    m_ready = true;
    repaint();
}

void PEQGraphItem::dimensionsChanged()
{
    m_plotter->setBoundRectangle(QRectF(0, 0, width(), height() / 2));
}

void PEQGraphItem::boundingRectChanged()
{
    if (width() > 0 && height() > 0)
        dimensionsChanged();
}

void PEQGraphItem::onCurvesChanged(QList<QMap<float, float>>& m)
{
    m_curves = m;
    repaint();
}

void PEQGraphItem::setValue(int band, QString param, double val, bool fromDevice)
{
    // Values for bands outside 0 to m_bandCount - 1 are dropped silently.
    if (band >= 0 && band < m_bandCount)
        m_plotter->onValueChanged(band, param, val, fromDevice);
}

void PEQGraphItem::setControlPoint(int pointID, int x, int y)
{
    m_plotter->moveControlPoint(pointID, x, y);
}

void PEQGraphItem::repaint()
{
    // Done here and not in paint(), which may run on the render thread, while this step emits a
    // signal.
    if (m_ready && !m_curves.isEmpty())
        updateControlPoints();
    update();
}

// Compares the plotter's points with the stored ones and emits one signal however many moved. The
// list only grows here; componentCompleted() empties it. While touch points are hidden it keeps
// its old contents.
void PEQGraphItem::updateControlPoints()
{
    if (!m_touchPointsVisible)
        return;
    bool changed = false;
    for (int band = 0; band < m_plotter->bandCount(); ++band) {
        const QPointF point = m_plotter->controlPointFor(band);
        if (band >= m_controlPoints.size()) {
            m_controlPoints.append(point);
            changed = true;
            continue;
        }
        const QPointF stored = m_controlPoints[band].toPointF();
        if (std::abs(stored.x() - point.x()) > maxControlPointDrift
            || std::abs(stored.y() - point.y()) > maxControlPointDrift) {
            m_controlPoints[band] = point;
            changed = true;
        }
    }
    if (changed)
        emit controlPointsChanged(m_controlPoints);
}

void PEQGraphItem::paint(QPainter* painter)
{
    if (!m_ready || m_curves.isEmpty())
        return;
    drawBandCurves(painter);
    drawRoomAndTargetCurves(painter);
}

// Curve keys are x positions and values are heights above the centre line. As y grows downwards, a
// value of 30 with the centre at 100 is drawn at y = 70.
void PEQGraphItem::drawBandCurves(QPainter* painter) const
{
    painter->setBrush(Qt::transparent);
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal centre = height() / 2;
    for (int i = 0; i < m_curves.size(); ++i) {
        const QMap<float, float>& curve = m_curves[i];
        // An empty map has no last entry, so std::prev() below must not be reached.
        if (curve.isEmpty())
            continue;
        const bool resultant = i == m_curves.size() - 1;
        QPainterPath path;
        auto last = std::prev(curve.cend());
        if (!resultant)
            path.moveTo(0, centre);
        // The last entry isn't plotted; for a band it only gives the x where the outline returns
        // to the centre line.
        for (auto it = curve.cbegin(); it != last; ++it)
            addPoint(path, it.key(), centre - it.value());
        if (resultant) {
            painter->strokePath(path, solidPen(curveColor, 2));
            continue;
        }
        path.lineTo(last.key(), centre);
        // Stroked before the path is closed, so the closing edge along the centre line is filled
        // against but gets no line.
        painter->strokePath(path, solidPen(curveColor, 1));
        path.closeSubpath();
        painter->fillPath(path, bandFillColor);
    }
}

// Relies on paint() having checked that m_curves isn't empty. Later curves cover earlier ones:
// room, then target, then the combined curve.
void PEQGraphItem::drawRoomAndTargetCurves(QPainter* painter) const
{
    const qreal centre = height() / 2;
    const auto& frequencies = DisplayFrequencyTable::frequencies();
    constexpr int first = DisplayFrequencyTable::index20Hz;
    constexpr int last = DisplayFrequencyTable::index20kHz;
    // The curves end on the centre line at the 20 kHz column.
    const qreal endX = m_plotter->frequencyToX(20000);
    const auto pointAt = [&](const QVector<double>& levels, int i) {
        return QPointF(m_plotter->frequencyToX(frequencies[i]), m_plotter->gainToY(-levels[i]));
    };

    // Parsed even when the room curve is hidden, because the combined curve below also needs its
    // levels.
    const QVector<double> room = m_roomCurveString.isEmpty() ? QVector<double>() : curveLevels(m_roomCurveString);
    if (m_showRoomCurve && room.size() >= minCurveFields) {
        QPainterPath path(QPointF(0, centre));
        for (int i = first; i <= last; ++i)
            path.lineTo(pointAt(room, i));
        path.lineTo(endX, centre);
        path.closeSubpath();
        painter->setBrush(roomFillColor);
        painter->setPen(solidPen(roomLineColor, 2));
        painter->setRenderHint(QPainter::Antialiasing);
        painter->drawPath(path);
    }

    if (!m_targetCurveString.isEmpty()) {
        const QVector<double> target = curveLevels(m_targetCurveString);
        if (target.size() >= minCurveFields) {
            // Starts on the curve itself at 20 Hz, not on the centre line at the left edge, so the
            // loop begins one index later.
            QPainterPath path(QPointF(m_plotter->frequencyToX(20), m_plotter->gainToY(-target[first])));
            for (int i = first + 1; i <= last; ++i)
                path.lineTo(pointAt(target, i));
            path.lineTo(endX, centre);
            painter->setPen(solidPen(targetLineColor, 3));
            painter->setRenderHint(QPainter::Antialiasing);
            painter->drawPath(path);
        }
    }

    const QMap<float, float>& resultant = m_curves.last();
    if (m_finalResultantVisible && room.size() >= minCurveFields && !resultant.isEmpty()) {
        QPainterPath path(QPointF(0, centre));
        for (int i = first; i <= last; ++i) {
            const QPointF point = pointAt(room, i);
            // Takes the first resultant entry strictly right of the point: with keys 48, 50 and
            // 52, x = 50 uses the value at 52. Beyond the last key the lift is 0.
            const auto above = resultant.upperBound(static_cast<float>(point.x()));
            const qreal lift = above == resultant.cend() ? 0 : above.value();
            // Subtracting raises the point: a room point at y = 80 with a lift of 15 lands at y =
            // 65.
            addPoint(path, point.x(), point.y() - lift);
        }
        path.lineTo(std::prev(resultant.cend()).key(), centre);
        painter->setPen(solidPen(finalResultantColor, 3));
        painter->setRenderHint(QPainter::Antialiasing);
        painter->drawPath(path);
    }
}

} // namespace Vorp
