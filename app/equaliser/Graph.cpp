/*
 * Maps between axis values, normalised values and item pixels, and paints the background and grid
 * through a ChildNodeWriter. Screen y grows downwards while graph values grow upwards, so each
 * vertical conversion flips the direction. The divisions need a nonzero item size and an axis
 * whose ends differ.
 */
#include "Graph.h"

#include "ChildNodeWriter.h"

#include <QtQuick/QSGNode>

#include <algorithm>
#include <cmath>

namespace Vorp {

Graph::Graph(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Without this flag Qt Quick never calls updatePaintNode.
    setFlag(ItemHasContents, true);
}

Graph::~Graph() = default;

void Graph::setColor(const QColor& color)
{
    m_color = color;
    emit colorChanged();
}

void Graph::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    emit borderColorChanged();
}

void Graph::setPrimaryLineColor(const QColor& color)
{
    m_primaryLineColor = color;
    emit primaryLineColorChanged();
}

float Graph::graphToScreenX(float graphX) const
{
    const auto w = static_cast<float>(width());
    const GraphAxis& axis = m_horizontal;
    // A logarithmic axis needs min and graphX above 0. From 10 to 1000, the value 100 lands at
    // half the width.
    if (axis.logarithmic)
        return w * std::log10(graphX / axis.min) / std::log10(axis.max / axis.min);
    return w * (graphX - axis.min) / (axis.max - axis.min);
}

float Graph::graphToScreenY(float graphY) const
{
    // On an axis of −24 to 24 and a height of 480, 12 lands at y = 120.
    return static_cast<float>(height()) * (m_vertical.max - graphY) / (m_vertical.max - m_vertical.min);
}

float Graph::screenToGraphX(float screenX) const
{
    const float t = screenX / static_cast<float>(width());
    const GraphAxis& axis = m_horizontal;
    // Inverse of the logarithmic branch in graphToScreenX.
    if (axis.logarithmic)
        return axis.min * std::pow(10.0f, t * std::log10(axis.max / axis.min));
    return axis.min + (axis.max - axis.min) * t;
}

float Graph::screenToGraphY(float screenY) const
{
    const float b = 1.0f - screenY / static_cast<float>(height());
    return m_vertical.min + (m_vertical.max - m_vertical.min) * b;
}

float Graph::screenToNormValX(float screenX) const
{
    // Clamped, so a point outside the item gives the nearest end of 0..1.
    return std::clamp(screenX / static_cast<float>(width()), 0.0f, 1.0f);
}

float Graph::screenToNormValY(float screenY) const
{
    return std::clamp(1.0f - screenY / static_cast<float>(height()), 0.0f, 1.0f);
}

QSGNode* Graph::updatePaintNode(QSGNode* node, UpdatePaintNodeData*)
{
    // Null on the first paint; later calls get back the node returned here and reuse it.
    if (node == nullptr)
        node = new QSGNode;
    ChildNodeWriter writer(node);
    drawGrid(writer);
    writer.finish();
    return node;
}

void Graph::drawGrid(ChildNodeWriter& writer) const
{
    if (!m_showAxes)
        return;
    const QRectF bounds = boundingRect();
    // Written before the lines so that they lie on top of it.
    writer.rectangle(bounds, m_color);
    // A factor of 200 halves the brightness; only the heaviest lines use the full colour.
    const QColor darker = m_primaryLineColor.darker(200);
    const qreal horizontalWeights[] = { 0.5, 1.0, 2.0 };
    const qreal verticalWeights[] = { 1.0, 1.0, 2.0 };
    // Each line starts at its value and widens to the right, so it is not centred on it.
    for (std::size_t weight = 0; weight < 3; ++weight)
        for (float value : m_horizontal.lines[weight])
            writer.rectangle(QRectF(graphToScreenX(value), bounds.top(), horizontalWeights[weight], bounds.height()),
                weight == 2 ? m_primaryLineColor : darker);
    for (std::size_t weight = 0; weight < 3; ++weight)
        for (float value : m_vertical.lines[weight])
            writer.rectangle(QRectF(bounds.left(), graphToScreenY(value), bounds.width(), verticalWeights[weight]),
                weight == 2 ? m_primaryLineColor : darker);
}

} // namespace Vorp
