#pragma once

#include <QtQuick/QSGGeometry>

class QColor;
class QRectF;
class QSGGeometryNode;
class QSGNode;

namespace Vorp {

// Writes a node's children in drawing order for one repaint. A child left
// from the last repaint is reused when it is of the kind asked for, so
// drawing the same picture again allocates nothing and the renderer sees
// only changed geometry and colours; finish drops the children not written.
class ChildNodeWriter
{
public:
    explicit ChildNodeWriter(QSGNode* parent);
    ChildNodeWriter(const ChildNodeWriter&) = delete;
    ChildNodeWriter& operator=(const ChildNodeWriter&) = delete;

    // A rectangle of one colour.
    void rectangle(const QRectF& rect, const QColor& color);
    // A blended flat-colour geometry node of vertexCount points. A reused
    // one keeps the vertices it had when their count is unchanged; the
    // caller fills them and marks the geometry dirty when they change.
    QSGGeometryNode* flatGeometry(
        QSGGeometry::DrawingMode mode, int vertexCount, float lineWidth, const QColor& color, bool* reused);
    void finish();

private:
    // The next old child when it is exactly of type Node, else null (and
    // every old child from there on is dropped).
    template <class Node> Node* reuse();
    void dropRemaining();

    QSGNode* m_parent;
    QSGNode* m_next;
};

} // namespace Vorp
