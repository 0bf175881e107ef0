#pragma once

#include "EqCurveCache.h"
#include "EqModel.h"
#include "Graph.h"
#include "loudspeakers/GroupModel.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtQuick/QSGGeometry>

#include <array>
#include <cstdint>
#include <vector>

namespace Vorp {

class ChildNodeWriter;
class DeviceSV;

// The interactive equaliser graph: one curve per band of an EqModel and the
// composite, one draggable knob item per band, taps and drags turned into
// normalised band values on the model. It follows the model's selection,
// device reports, bypass and flatten, and shows the current band's values
// to the panel around it. Without a model of its own it shows an internal
// one with no bands.
class PEQGraph : public Graph
{
    Q_OBJECT
    Q_PROPERTY(bool isButton MEMBER m_isButton)
    Q_PROPERTY(Vorp::EqModel* eqModel READ eqModel WRITE setEqModel NOTIFY eqModelChanged)
    Q_PROPERTY(Vorp::GroupModel* groupModel READ groupModel WRITE setGroupModel NOTIFY groupModelChanged)
    Q_PROPERTY(
        int horizontalDivisions READ horizontalDivisions WRITE setHorizontalDivisions NOTIFY horizontalDivisionsChanged)
    Q_PROPERTY(QColor curveColor MEMBER m_curveColor NOTIFY curveColorChanged)
    Q_PROPERTY(QColor darkerColor MEMBER m_darkerColor NOTIFY darkerColorChanged)
    Q_PROPERTY(QColor compCurveColor MEMBER m_compCurveColor NOTIFY compositeColorChanged)
    Q_PROPERTY(int curBand READ curBand WRITE setCurBand NOTIFY curBandChanged)
    Q_PROPERTY(double curNormGain READ curNormGain WRITE setCurNormGain NOTIFY curNormGainChanged)
    Q_PROPERTY(double curNormFreq READ curNormFreq WRITE setCurNormFreq NOTIFY curNormFreqChanged)
    Q_PROPERTY(double curNormQ READ curNormQ WRITE setCurNormQ NOTIFY curNormQChanged)
    Q_PROPERTY(QString curQString READ curQString NOTIFY curNormQChanged)
    Q_PROPERTY(double curInternalGain READ curInternalGain WRITE setCurInternalGain NOTIFY curInternalGainChanged)
    Q_PROPERTY(double curInternalFreq READ curInternalFreq WRITE setCurInternalFreq NOTIFY curInternalFreqChanged)
    Q_PROPERTY(double curInternalFilterType READ curInternalFilterType WRITE setCurInternalFilterType NOTIFY
            curInternalFilterTypeChanged)
    Q_PROPERTY(int numActiveKnobs READ numActiveKnobs NOTIFY numActiveKnobsChanged)
    Q_PROPERTY(bool isBypassed READ isBypassed WRITE setIsBypassed NOTIFY isBypassedChanged)
    Q_PROPERTY(bool simpleComposite READ simpleComposite WRITE setSimpleComposite)
    Q_PROPERTY(double visibleRatio READ visibleRatio WRITE setVisibleRatio NOTIFY visibleRatioChanged)

public:
    // Levels of up to eight bands, then the composite.
    using CurveRow = std::array<float, 10>;

    explicit PEQGraph(QQuickItem* parent = nullptr);
    ~PEQGraph() override;

    EqModel* eqModel() const { return m_eqModel; }
    GroupModel* groupModel() const { return m_groupModel; }
    int horizontalDivisions() const { return m_horizontalDivisions; }
    void setHorizontalDivisions(int n);
    int curBand() const { return m_eqModel ? m_eqModel->selectedBand() : -1; }
    double curNormGain() const { return m_eqModel ? m_eqModel->getBandGain(curBand()) : 0.0; }
    double curNormFreq() const { return m_eqModel ? m_eqModel->getBandFreq(curBand()) : 0.0; }
    double curNormQ() const { return m_eqModel ? m_eqModel->getBandQ(curBand()) : 0.0; }
    QString curQString() const { return m_eqModel ? m_eqModel->selectedQString() : QString(); }
    double curInternalGain() const { return m_curInternalGain; }
    void setCurInternalGain(double gain);
    double curInternalFreq() const { return m_curInternalFreq; }
    void setCurInternalFreq(double freq);
    double curInternalFilterType() const { return m_curInternalFilterType; }
    void setCurInternalFilterType(double type);
    int numActiveKnobs() const;
    bool isBypassed() const { return m_isBypassed; }
    void setIsBypassed(bool bypassed);
    bool simpleComposite() const { return m_simpleComposite; }
    void setSimpleComposite(bool simple);
    double visibleRatio() const { return m_visibleRatio; }
    void setVisibleRatio(double ratio);

    const QList<QQuickItem*>& knobs() const { return m_knobs; }
    const std::vector<CurveRow>& curves() const { return m_curves; }

    void componentComplete() override;

public slots:
    // Adds a band by a tap near the 0 dB line; null when nothing was added.
    QQuickItem* addKnobAtPos(double x, double y);
    double bandGain(int n) const;
    double bandFreq(int n) const;
    double bandQ(int n) const;
    void setKnobsForModel();
    void repostionKnobsForModel();
    void setEqModel(Vorp::EqModel* val);
    void setGroupModel(Vorp::GroupModel* val);
    void deletingEqModel() { setEqModel(nullptr); }
    void deletingGroupModel() { setGroupModel(nullptr); }
    void flattenBand(int index);
    void flattenCurBand();
    void flattenAll();
    void bypassAll(bool bypass);
    void setFilterType(double val);
    void setCurNormFreq(double freq);
    void setCurNormGain(double gain);
    void setCurNormQ(float val);
    void modelHasReportedFreqChange(int band);
    void modelHasReportedGainChange(int band);
    void modelHasReportedQChange(int band);
    void modelHasReportedFilterTypeChange(int band);
    void modelHasReportedEqBypassedChange();
    void modelHasReportedGroupBypassedChange();
    void setCurBand(int band);
    void setCurrentKnob(int n) { setCurBand(n); }
    void setCurrentKnobAtPos(int n, double x);
    void updateKnobsAndParameters();
    void appendKnob(QQuickItem* knob);
    bool knobIsVisible(int index) const;
    void redoKnob(int band);
    void onEqBandChanged(int band, Vorp::DeviceSV*) { redoKnob(band); }
    // A knob's centre dragged to x, y: the current band follows.
    void setInternalParamsFromKnobPos(int n, double x, double y);
    void onGainChanged(int n, float amount);
    void onQChanged(int n, float amount);
    void onFreqChanged(int n, float amount);
    void requestUpdatedValues(int) { }

signals:
    void horizontalDivisionsChanged();
    void curveColorChanged();
    void darkerColorChanged();
    void curBandChanged(int index);
    void curNormGainChanged(float val);
    void curNormFreqChanged(float val);
    void curNormQChanged();
    void curBandBypassedChanged(float val);
    void compositeColorChanged();
    void eqModelChanged();
    void numActiveKnobsChanged();
    void isBypassedChanged();
    void groupModelChanged();
    void curInternalFreqChanged();
    void curInternalGainChanged();
    void curInternalFilterTypeChanged();
    void visibleRatioChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;

private:
    void createKnobs(int count);
    void hideAllKnobs();
    void positionKnob(int band);
    int firstVisibleKnob() const;
    bool isHighPassBandSelected() const;
    bool isDeEsserSelected() const;
    QQuickItem* knob(int index) const { return index >= 0 && index < m_knobs.size() ? m_knobs[index] : nullptr; }
    void sizeCurves();
    void setVerticalAxis(const EqModel& model);
    // Whether any band with a knob has a value to draw.
    bool hasBandValues(int bands) const;
    // The band curves, the composite and the 0 dB line.
    void drawCurves(ChildNodeWriter& writer);
    // Fills the rows' band levels, evaluating only bands whose display
    // record changed since their levels were written.
    void evaluateCurves(EqModel& model, int bands, int divisions, std::size_t rows);
    // The composite entry of the first columns, unless its sum is current.
    void sumComposite(const EqModel& model, int bands, std::size_t columns);
    // The vertices of the next curve node to fill, or null when the node
    // shows content in the current layout already.
    QSGGeometry::Point2D* changedVertices(ChildNodeWriter& writer, QSGGeometry::DrawingMode mode, std::uint64_t content,
        int vertexCount, const QColor& color);
    void drawBandCurve(ChildNodeWriter& writer, int band, const QColor& color);
    void drawLine(ChildNodeWriter& writer, std::size_t entry, std::uint64_t content, int vertices, const QColor& color);

    EqModel m_internalModel;
    QPointer<EqModel> m_eqModel;
    QPointer<GroupModel> m_groupModel;
    QList<QQuickItem*> m_knobs;
    bool m_isButton = false;
    int m_horizontalDivisions = 0;
    QColor m_curveColor;
    QColor m_darkerColor;
    QColor m_compCurveColor;
    std::vector<CurveRow> m_curves;
    EqCurveCache m_curveCache;
    std::uint64_t m_layoutSerial = 0;
    // Screen x of every column, refreshed with each drawing.
    std::vector<float> m_columnX;
    bool m_isBypassed = false;
    double m_curInternalFreq = 0.0;
    double m_curInternalGain = 0.0;
    double m_curInternalFilterType = 0.0;
    bool m_simpleComposite = false;
    double m_visibleRatio = 1.0;
    bool m_knobFailureLogged = false;
};

} // namespace Vorp
