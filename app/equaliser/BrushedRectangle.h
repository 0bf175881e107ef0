#pragma once

#include <QtGui/QBrush>
#include <QtQuick/QQuickPaintedItem>

namespace Vorp {

// Fills its whole area with a brush and no outline; the scene uses it as a
// hatched overlay.
class BrushedRectangle : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QBrush brush READ brush WRITE setBrush NOTIFY brushChanged)

public:
    explicit BrushedRectangle(QQuickItem* parent = nullptr);
    ~BrushedRectangle() override;

    QBrush brush() const { return m_brush; }
    // Announces every write; repainting is left to the scene.
    void setBrush(const QBrush& brush);

    void paint(QPainter* painter) override;

signals:
    void brushChanged();

private:
    QBrush m_brush { QColor(38, 38, 38), Qt::BDiagPattern };
};

} // namespace Vorp
