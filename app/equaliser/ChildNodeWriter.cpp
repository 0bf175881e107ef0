/*
 * Walks the parent's old children with one cursor, m_next, while the caller asks for shapes in
 * drawing order. A request takes the child under the cursor when its type fits; otherwise that
 * child and those after it are deleted and a new node is appended. finish() deletes whatever the
 * cursor has not passed, so it comes last in a repaint.
 */
#include "ChildNodeWriter.h"

#include <QtGui/QColor>
#include <QtQuick/QSGFlatColorMaterial>
#include <QtQuick/QSGGeometryNode>
#include <QtQuick/QSGSimpleRectNode>

#include <typeinfo>

namespace Vorp {

ChildNodeWriter::ChildNodeWriter(QSGNode* parent)
    : m_parent(parent)
    , m_next(parent->firstChild())
{ }

template <class Node> Node* ChildNodeWriter::reuse()
{
    QSGNode* child = m_next;
    if (child == nullptr)
        return nullptr;
    // A QSGSimpleRectNode is itself a QSGGeometryNode, so a cast test would take a rectangle for a
    // curve node; only the exact type may be reused.
    if (typeid(*child) != typeid(Node)) {
        dropRemaining();
        return nullptr;
    }
    m_next = child->nextSibling();
    return static_cast<Node*>(child);
}

void ChildNodeWriter::rectangle(const QRectF& rect, const QColor& color)
{
    if (auto* node = reuse<QSGSimpleRectNode>()) {
        node->setRect(rect);
        node->setColor(color);
        return;
    }
    m_parent->appendChildNode(new QSGSimpleRectNode(rect, color));
}

QSGGeometryNode* ChildNodeWriter::flatGeometry(
    QSGGeometry::DrawingMode mode, int vertexCount, float lineWidth, const QColor& color, bool* reused)
{
    auto* node = reuse<QSGGeometryNode>();
    *reused = node != nullptr;
    if (node == nullptr) {
        node = new QSGGeometryNode;
        node->setGeometry(new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), vertexCount));
        // With this flag and OwnsMaterial the node frees both objects when dropRemaining() deletes
        // it.
        node->setFlag(QSGNode::OwnsGeometry);
        auto* material = new QSGFlatColorMaterial;
        material->setColor(color);
        material->setFlag(QSGMaterial::Blending);
        node->setMaterial(material);
        node->setFlag(QSGNode::OwnsMaterial);
        m_parent->appendChildNode(node);
    } else {
        auto* material = static_cast<QSGFlatColorMaterial*>(node->material());
        if (material->color() != color) {
            material->setColor(color);
            // The renderer takes up the new colour only once the material is marked dirty.
            node->markDirty(QSGNode::DirtyMaterial);
        }
        // Keeps the vertex buffer and its contents when the count is unchanged.
        node->geometry()->allocate(vertexCount);
    }
    QSGGeometry* geometry = node->geometry();
    geometry->setDrawingMode(mode);
    geometry->setLineWidth(lineWidth);
    return node;
}

void ChildNodeWriter::finish()
{
    dropRemaining();
}

void ChildNodeWriter::dropRemaining()
{
    while (m_next != nullptr) {
        QSGNode* child = m_next;
        // Read before the removal, which unlinks the child from its siblings.
        m_next = child->nextSibling();
        m_parent->removeChildNode(child);
        delete child;
    }
}

} // namespace Vorp
