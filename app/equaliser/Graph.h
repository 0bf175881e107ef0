#pragma once

#include <QtGui/QColor>
#include <QtQuick/QQuickItem>

#include <array>

class QSGNode;

namespace Vorp {

class ChildNodeWriter;

// A plotting surface drawn with the scene graph: a background and two axes,
// each linear or logarithmic, with three weights of grid lines. It converts
// between axis values, normalised values and item coordinates for the scene.
class Graph : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY borderColorChanged)
    Q_PROPERTY(QColor primaryLineColor READ primaryLineColor WRITE setPrimaryLineColor NOTIFY primaryLineColorChanged)
    Q_PROPERTY(bool showAxes READ showAxes WRITE setShowAxes NOTIFY showAxesChanged)
    Q_PROPERTY(bool showKnobs READ showKnobs WRITE setShowKnobs NOTIFY showKnobsChanged)
    Q_PROPERTY(int numBands READ numBands WRITE setNumBands NOTIFY numBandsChanged)

public:
    struct GraphAxis
    {
        bool logarithmic = false;
        float min = 0.0f;
        float max = 0.0f;
        // Grid values by line weight: 0.5, 1 and 2 pixels across the
        // horizontal axis, 1, 1 and 2 pixels across the vertical one.
        std::array<QList<float>, 3> lines;
    };

    explicit Graph(QQuickItem* parent = nullptr);
    ~Graph() override;

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    QColor primaryLineColor() const { return m_primaryLineColor; }
    void setPrimaryLineColor(const QColor& color);
    bool showAxes() const { return m_showAxes; }
    bool showKnobs() const { return m_showKnobs; }
    int numBands() const { return m_numBands; }
    void setNumBands(int count) { m_numBands = count; }

    const GraphAxis& horizontalAxis() const { return m_horizontal; }
    const GraphAxis& verticalAxis() const { return m_vertical; }

    Q_INVOKABLE float graphToScreenX(float graphX) const;
    Q_INVOKABLE float graphToScreenY(float graphY) const;
    Q_INVOKABLE double normValToScreenX(double val) const { return width() * val; }
    Q_INVOKABLE double normValToScreenY(double val) const { return height() * (1.0 - val); }
    Q_INVOKABLE float screenToGraphX(float screenX) const;
    Q_INVOKABLE float screenToGraphY(float screenY) const;
    Q_INVOKABLE float screenToNormValX(float screenX) const;
    Q_INVOKABLE float screenToNormValY(float screenY) const;

public slots:
    virtual void setShowKnobs(bool show) { m_showKnobs = show; }
    virtual void setShowAxes(bool show) { m_showAxes = show; }

signals:
    void colorChanged();
    void borderColorChanged();
    void primaryLineColorChanged();
    void horizontalDivisionsChanged();
    void showAxesChanged();
    void showKnobsChanged();
    void numBandsChanged();

protected:
    // Draws background and grid into node's children.
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    // The background and grid lines, when the axes are shown.
    void drawGrid(ChildNodeWriter& writer) const;

    GraphAxis m_horizontal;
    GraphAxis m_vertical;

private:
    int m_numBands = 0;
    QColor m_color;
    QColor m_primaryLineColor;
    QColor m_borderColor;
    bool m_showKnobs = false;
    bool m_showAxes = true;
};

} // namespace Vorp
