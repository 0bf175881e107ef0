#include "BrushedRectangle.h"

#include <QtGui/QPainter>

namespace Vorp {

BrushedRectangle::BrushedRectangle(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{ }

BrushedRectangle::~BrushedRectangle() = default;

void BrushedRectangle::setBrush(const QBrush& brush)
{
    m_brush = brush;
    emit brushChanged();
}

void BrushedRectangle::paint(QPainter* painter)
{
    painter->setBrush(m_brush);
    painter->setPen(Qt::NoPen);
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRectF bounds = boundingRect();
    // Whole pixels only: a fraction on the right and bottom stays unpainted.
    painter->drawRoundedRect(
        QRectF(0, 0, static_cast<int>(bounds.width()), static_cast<int>(bounds.height())), 0, 0, Qt::AbsoluteSize);
}

} // namespace Vorp
