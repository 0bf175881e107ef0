#pragma once

#include "BoundEqualiser.h"
#include "SceneContext.h"

#include "equaliser/PEQGraph.h"

#include <QtQml/QQmlEngine>
#include <QtQuick/QSGGeometryNode>
#include <QtQuick/QSGSimpleRectNode>

#include <memory>
#include <vector>

namespace QuillonAppTest {

// The graph with its drawing opened to tests: the software renderer draws
// no custom geometry offscreen, so tests read the node tree instead.
class DrawnGraph : public Vorp::PEQGraph
{
public:
    ~DrawnGraph() override { delete m_node; }

    QSGNode* draw()
    {
        m_node = updatePaintNode(m_node, nullptr);
        return m_node;
    }
    // A drawing into a node of its own, as after the scene dropped the old one.
    std::unique_ptr<QSGNode> drawFresh() { return std::unique_ptr<QSGNode>(updatePaintNode(nullptr, nullptr)); }
    QSGNode* node() const { return m_node; }
    std::vector<QSGSimpleRectNode*> rectangles() const { return children<QSGSimpleRectNode>(); }
    // The curves: geometry nodes that are no rectangles.
    std::vector<QSGGeometryNode*> geometries() const
    {
        std::vector<QSGGeometryNode*> curves;
        for (QSGGeometryNode* node : children<QSGGeometryNode>())
            if (dynamic_cast<QSGSimpleRectNode*>(node) == nullptr)
                curves.push_back(node);
        return curves;
    }

private:
    template <class Node> std::vector<Node*> children() const
    {
        std::vector<Node*> found;
        for (QSGNode* child = m_node != nullptr ? m_node->firstChild() : nullptr; child != nullptr;
             child = child->nextSibling())
            if (auto* node = dynamic_cast<Node*>(child))
                found.push_back(node);
        return found;
    }

    QSGNode* m_node = nullptr;
};

// A loudspeaker's equaliser bound to an offline device, shown by an 800 × 400
// graph that draws one column per pixel, with the stand-in knobs.
class GraphFixture : public BoundEqualiser<4>
{
protected:
    GraphFixture()
    {
        locator.setEngine(&engine);
        graph = std::make_unique<DrawnGraph>();
        graph->setSize(QSizeF(800, 400));
        graph->setHorizontalDivisions(800);
        graph->setProperty("curveColor", QColor(Qt::yellow));
        graph->setProperty("darkerColor", QColor(Qt::darkYellow));
        graph->setProperty("compCurveColor", QColor(Qt::cyan));
        graph->setPrimaryLineColor(QColor(Qt::gray));
    }
    ~GraphFixture() override { graph.reset(); }

    // A mixer channel's equaliser bound to a device of its own, so its
    // values can be read back.
    Vorp::EqModel* boundMixer()
    {
        mixer = std::make_unique<Vorp::EqModel>(1, nullptr);
        mixer->bindToDevice(&mixerLookup);
        mixerLookup.setDevice(createDevice("KWD312", "mixer"), false);
        return mixer.get();
    }

    QQuickItem* knob(int index) const { return graph->knobs().value(index); }
    static void drag(QQuickItem* knob, double x, double y)
    {
        QMetaObject::invokeMethod(
            knob, "knobmove", Q_ARG(int, knob->property("index").toInt()), Q_ARG(double, x), Q_ARG(double, y));
    }

    QQmlEngine engine;
    SceneContext context { engine };
    Vorp::SVLookup mixerLookup;
    std::unique_ptr<Vorp::EqModel> mixer;
    std::unique_ptr<DrawnGraph> graph;
};

} // namespace QuillonAppTest
