#pragma once

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtQuick/QQuickPaintedItem>

class QPainter;

namespace Vorp {

class PEQCurvePlotter;

// The mixer channel equaliser's curves as a painted scene item: forwards the
// channel model's normalised values to its plotter, paints the band curves
// and their resultant (and optionally room and target curves), keeps the
// control points the scene's touch points follow and relays a drag's
// normalised frequency and gain.
class PEQGraphItem : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QList<int> filters READ filters WRITE setFilters)
    Q_PROPERTY(QStringList bandColors READ bandColors WRITE setBandColors)
    Q_PROPERTY(int bandCount READ bandCount WRITE setBandCount NOTIFY bandCountChanged)
    Q_PROPERTY(int currentBandIndex READ currentBandIndex WRITE setCurrentBandIndex NOTIFY currentBandIndexChanged)
    Q_PROPERTY(QVariantList controlPoints READ controlPoints NOTIFY controlPointsChanged)
    Q_PROPERTY(bool showRoomCurve READ showRoomCurve WRITE setShowRoomCurve)
    Q_PROPERTY(QString roomCurveString READ roomCurveString WRITE setRoomCurveString)
    Q_PROPERTY(QString targetCurveString READ targetCurveString WRITE setTargetCurveString)
    Q_PROPERTY(bool finalResultantVisible READ finalResultantVisible WRITE setFinalResultantVisible)

public:
    enum FilterType
    {
        Peaking = 0,
        LowShlef = 1,
        HighShelf = 2,
        LowPass2 = 3,
        HighPass2 = 4
    };
    Q_ENUM(FilterType)

    explicit PEQGraphItem(QQuickItem* parent = nullptr);
    ~PEQGraphItem() override;

    QList<int> filters() const { return m_filters; }
    QStringList bandColors() const { return m_bandColors; }
    void setBandColors(const QStringList& colors) { m_bandColors = colors; }
    int bandCount() const { return m_bandCount; }
    // Refuses (and logs) more bands than can be drawn.
    void setBandCount(int count);
    int currentBandIndex() const { return m_currentBandIndex; }
    void setCurrentBandIndex(int index);
    QVariantList controlPoints() const { return m_controlPoints; }
    bool showRoomCurve() const { return m_showRoomCurve; }
    void setShowRoomCurve(bool show);
    QString roomCurveString() const { return m_roomCurveString; }
    void setRoomCurveString(const QString& curve);
    QString targetCurveString() const { return m_targetCurveString; }
    void setTargetCurveString(const QString& curve);
    bool finalResultantVisible() const { return m_finalResultantVisible; }
    void setFinalResultantVisible(bool visible);

    PEQCurvePlotter* plotter() const { return m_plotter; }

    // Moves band pointID's touch point to item pixels (x, y), y from the top.
    Q_INVOKABLE void setControlPoint(int pointID, int x, int y);

    // Reads the curves and properties only: it may run on the render thread.
    void paint(QPainter* painter) override;

signals:
    void currentBandIndexChanged(int newIndex);
    // The control points in plot pixels, y above the centre line; the scene's touch points follow them.
    void controlPointsChanged(QVariantList a);
    void bandCountChanged(int c);
    // A drag's normalised frequency and gain; the scene writes them to the channel model.
    void newFrequency(double val);
    void newGain(double val);

public slots:
    // Call once the properties are set; calling it again starts over.
    void componentCompleted();
    void setTouchPointsVisible(bool v) { m_touchPointsVisible = v; }
    void dimensionsChanged();
    void onCurvesChanged(QList<QMap<float, float>>& m);
    void boundingRectChanged();
    void setValue(int band, QString param, double val, bool fromDevice);
    void setFilters(QList<int> filters) { m_filters = filters; }

private:
    // Refreshes the control points on this (the user-interface) thread, then schedules a repaint.
    void repaint();
    void updateControlPoints();
    void drawBandCurves(QPainter* painter) const;
    void drawRoomAndTargetCurves(QPainter* painter) const;

    PEQCurvePlotter* m_plotter;
    QList<int> m_filters;
    QStringList m_bandColors;
    int m_bandCount = 0;
    int m_currentBandIndex = 0;
    QVariantList m_controlPoints;
    bool m_showRoomCurve = false;
    QString m_roomCurveString;
    QString m_targetCurveString;
    bool m_finalResultantVisible = false;
    bool m_touchPointsVisible = true;
    bool m_ready = false;
    QList<QMap<float, float>> m_curves;
};

} // namespace Vorp
