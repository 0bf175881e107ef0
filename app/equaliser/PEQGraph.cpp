/*
 * Draws an equaliser's response curves and lays one draggable knob per band over them. The
 * attached EqModel holds the band values, normalised with a gain of 0.5 at 0 dB: knob moves and
 * property writes go into it, and its signals come back to move, show or hide knobs and to ask for
 * a repaint. A visible knob marks a band in use, and outside simple mode only such bands are drawn
 * and summed. Painting fills m_curves, one row per column with an entry per band followed by the
 * composite, and redoes only what the curve cache reports as changed.
 */
#include "PEQGraph.h"

#include "ChildNodeWriter.h"
#include "shell/ApplicationState.h"
#include "shell/ServiceLocator.h"

#include <QtCore/QDebug>
#include <QtQuick/QSGGeometryNode>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace Vorp {

namespace {

const QUrl knobUrl(QStringLiteral("qrc:/qml/controls/Knob.qml"));
const QColor zeroLineColor(0x33, 0xB5, 0xE5, 150);
constexpr double dragThreshold = 0.001;

// Null when there is no locator, so callers have to test the result.
ApplicationState* applicationState()
{
    ServiceLocator* locator = ServiceLocator::instance();
    return locator != nullptr ? locator->applicationState() : nullptr;
}

} // namespace

PEQGraph::PEQGraph(QQuickItem* parent)
    : Graph(parent)
    , m_internalModel(this)
{
    m_horizontal.logarithmic = true;
    m_horizontal.min = 20.0f;
    m_horizontal.max = 20000.0f;
    m_horizontal.lines[1] = { 20, 30, 40, 50, 60, 70, 80, 90, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 2000,
        3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000 };
    m_vertical.logarithmic = false;
    setShowAxes(true);
    m_eqModel = &m_internalModel;
    // Knobs are placed in pixels computed from normalised values, so a new size has to move them.
    connect(this, &QQuickItem::widthChanged, this, &PEQGraph::repostionKnobsForModel);
    connect(this, &QQuickItem::heightChanged, this, &PEQGraph::repostionKnobsForModel);
}

PEQGraph::~PEQGraph()
{
    // The knobs, its children, outlive this part of the graph: hiding them
    // as the item goes must not reach it.
    for (QQuickItem* knob : qAsConst(m_knobs))
        disconnect(knob, nullptr, this, nullptr);
}

void PEQGraph::componentComplete()
{
    QQuickItem::componentComplete();
}

void PEQGraph::setHorizontalDivisions(int n)
{
    m_horizontalDivisions = n;
    if (!m_eqModel)
        return;
    sizeCurves();
}

void PEQGraph::sizeCurves()
{
    // n divisions have n + 1 edges, so 256 gives 257 rows. A negative count still leaves one row.
    m_curves.assign(static_cast<std::size_t>(std::max(m_horizontalDivisions, 0)) + 1, CurveRow {});
    // The rows were just zeroed; without the reset the cache could go on reporting their old
    // levels as present.
    m_curveCache.reset();
    if (m_eqModel->eqKind() == 1)
        m_eqModel->computeUiCoeff(m_horizontalDivisions);
}

// Records a value for readers of the property and announces it even when unchanged. Nothing is
// written to the model, so its change handlers can call this without starting a loop. The same
// goes for the two setters below.
void PEQGraph::setCurInternalGain(double gain)
{
    m_curInternalGain = gain;
    emit curInternalGainChanged();
}

void PEQGraph::setCurInternalFreq(double freq)
{
    m_curInternalFreq = freq;
    emit curInternalFreqChanged();
}

void PEQGraph::setCurInternalFilterType(double type)
{
    m_curInternalFilterType = type;
    emit curInternalFilterTypeChanged();
}

// Counted from the items each time, so there is no counter to keep in step. QQuickItem::isVisible
// is the effective visibility: while the graph or a parent is hidden the count is 0.
int PEQGraph::numActiveKnobs() const
{
    return static_cast<int>(
        std::count_if(m_knobs.begin(), m_knobs.end(), [](const QQuickItem* knob) { return knob->isVisible(); }));
}

// Changes only the display. The model is switched through bypassAll, and its bypassedChanged leads
// back here.
void PEQGraph::setIsBypassed(bool bypassed)
{
    m_isBypassed = bypassed;
    emit isBypassedChanged();
    for (QQuickItem* knob : qAsConst(m_knobs))
        knob->setProperty("isBypassed", bypassed);
    update();
}

void PEQGraph::setSimpleComposite(bool simple)
{
    // Leaving simple mode does not show the knobs again by itself; that happens when redoKnob,
    // repostionKnobsForModel or updateKnobsAndParameters next runs.
    m_simpleComposite = simple;
    if (simple)
        hideAllKnobs();
}

void PEQGraph::setVisibleRatio(double ratio)
{
    if (ratio == m_visibleRatio)
        return;
    m_visibleRatio = ratio;
    emit visibleRatioChanged();
}

QQuickItem* PEQGraph::addKnobAtPos(double x, double y)
{
    // Only a tap within 1.5 graph units, here dB, of the zero line can start a new band.
    if (std::fabs(screenToGraphY(static_cast<float>(y))) > 1.5f || !m_eqModel)
        return nullptr;
    const int inUse = std::min(m_eqModel->numKnobs(), static_cast<int>(m_knobs.size()));
    // A hidden knob stands for a band not in use, so the first hidden one is taken. When none is
    // left the result is null.
    for (int i = 0; i < inUse; ++i) {
        QQuickItem* knob = m_knobs[i];
        if (knob->isVisible())
            continue;
        knob->setX(x);
        knob->setY(graphToScreenY(0.0f));
        setCurrentKnobAtPos(i, x);
        emit numActiveKnobsChanged();
        return knob;
    }
    return nullptr;
}

double PEQGraph::bandGain(int n) const
{
    return m_eqModel ? m_eqModel->getBandGain(n) : 0.0;
}

double PEQGraph::bandFreq(int n) const
{
    return m_eqModel ? m_eqModel->getBandFreq(n) : 0.0;
}

double PEQGraph::bandQ(int n) const
{
    return m_eqModel ? m_eqModel->getBandQ(n) : 0.0;
}

void PEQGraph::setKnobsForModel()
{
    if (!m_eqModel)
        return;
    // Knobs are rebuilt only when the count differs, so they survive a switch between models of
    // equal size. After a failed creation the counts stay unequal and the next call tries again.
    if (m_knobs.size() != m_eqModel->numKnobs())
        createKnobs(m_eqModel->numKnobs());
    repostionKnobsForModel();
}

void PEQGraph::repostionKnobsForModel()
{
    if (!m_eqModel)
        return;
    // Placing knobs is no edit of the system.
    ApplicationState* state = applicationState();
    const bool dirty = state != nullptr && state->modelDirty();
    const int inUse = std::min(m_eqModel->numKnobs(), static_cast<int>(m_knobs.size()));
    for (int i = 0; i < inUse; ++i) {
        positionKnob(i);
        QQuickItem* knob = m_knobs[i];
        // This loop only shows knobs and hides none, which is why setEqModel and setGroupModel
        // hide them before they come here.
        if (m_eqModel->getBandGain(i) != 0.5 && !knob->isVisible() && !m_simpleComposite)
            knob->setVisible(true);
    }
    if (state != nullptr)
        state->setDirty(dirty);
    emit numActiveKnobsChanged();
}

void PEQGraph::createKnobs(int count)
{
    for (QQuickItem* old : qAsConst(m_knobs)) {
        // Both directions are cut at once because deleteLater keeps the old knob alive until the
        // event loop gets to it; until then it must neither alter the graph nor follow its ratio.
        disconnect(old, nullptr, this, nullptr);
        disconnect(this, nullptr, old, nullptr);
        old->deleteLater();
    }
    m_knobs.clear();
    ServiceLocator* locator = ServiceLocator::instance();
    for (int i = 0; i < count; ++i) {
        QQuickItem* item = locator != nullptr ? locator->createComponent(knobUrl, this) : nullptr;
        if (item == nullptr) {
            // Logged once per graph, as later calls try again. The knobs made so far stay in the
            // list, so there can be fewer of them than bands, and loops over bands have to allow
            // for that.
            if (!m_knobFailureLogged)
                qWarning().noquote() << "Equaliser graph: no knob from" << knobUrl.toString()
                                     << "; the bands cannot be edited here";
            m_knobFailureLogged = true;
            return;
        }
        // Children of the graph in both trees: they go with it.
        item->setParent(this);
        item->setParentItem(this);
        item->setProperty("index", i);
        item->setProperty("visibleIndex", true);
        item->setX(0);
        item->setY(0);
        item->setProperty("isCurrent", false);
        // Hidden before appendKnob connects visibleChanged, so building the knobs announces no
        // change of count.
        item->setVisible(false);
        item->setZ(100);
        item->setProperty("visibleRatio", m_visibleRatio);
        // The knob is the context object, so the connection ends with it and can be cut by naming
        // it as the receiver.
        connect(this, &PEQGraph::visibleRatioChanged, item,
            [this, item] { item->setProperty("visibleRatio", m_visibleRatio); });
        appendKnob(item);
    }
}

void PEQGraph::appendKnob(QQuickItem* knob)
{
    m_knobs.append(knob);
    // The knob comes from QML, so its signals are connected by name; a signature that no longer
    // matches shows up as a run-time warning and not as a compile error.
    connect(knob, SIGNAL(knobmove(int, double, double)), this, SLOT(setInternalParamsFromKnobPos(int, double, double)));
    connect(knob, SIGNAL(knobSelect(int)), this, SLOT(setCurrentKnob(int)));
    connect(knob, &QQuickItem::visibleChanged, this, &QQuickItem::update);
    // Whatever shows or hides a knob (the model, the graph, the panel sliding
    // in) changes the count, so the band buttons hear of every knob.
    connect(knob, &QQuickItem::visibleChanged, this, &PEQGraph::numActiveKnobsChanged);
}

void PEQGraph::hideAllKnobs()
{
    for (QQuickItem* knob : qAsConst(m_knobs))
        knob->setVisible(false);
}

void PEQGraph::positionKnob(int band)
{
    QQuickItem* item = knob(band);
    if (item == nullptr || !m_eqModel)
        return;
    item->setX(normValToScreenX(m_eqModel->getBandFreq(band)));
    item->setY(normValToScreenY(m_eqModel->getBandGain(band)));
}

// −1 stands for no selection, and setCurBand accepts it as such. Simple mode shows no knobs, so it
// has none to select.
int PEQGraph::firstVisibleKnob() const
{
    if (!m_eqModel || m_simpleComposite)
        return -1;
    const int inUse = std::min(m_eqModel->numKnobs(), static_cast<int>(m_knobs.size()));
    for (int i = 0; i < inUse; ++i)
        if (m_knobs[i]->isVisible())
            return i;
    return -1;
}

// Bands 4 and 5 have their special roles only for an eqKind of 1. drawCurves covers bands 0 to 4
// there, so the de-esser at 5 can be selected and edited but has no curve.
bool PEQGraph::isHighPassBandSelected() const
{
    return m_eqModel && m_eqModel->eqKind() == 1 && curBand() == 4;
}

bool PEQGraph::isDeEsserSelected() const
{
    return m_eqModel && m_eqModel->eqKind() == 1 && curBand() == 5;
}

// The limits do more than label the axis: evaluateCurves takes the minimum as its floor,
// sumComposite clamps to both, and the vertex code scales by their distance. Both ranges are
// symmetric, which puts 0 dB at half the height.
void PEQGraph::setVerticalAxis(const EqModel& model)
{
    m_vertical.lines[1].clear();
    if (model.eqKind() == 1) {
        m_vertical.min = -20.0f;
        m_vertical.max = 20.0f;
        m_vertical.lines[1] = { -20, -10, 0, 10, 20 };
    } else {
        m_vertical.min = -24.0f;
        m_vertical.max = 24.0f;
        m_vertical.lines[1] = { -24, -18, -12, -6, 0, 6, 12, 18, 24 };
    }
}

void PEQGraph::setEqModel(EqModel* val)
{
    if (val == m_eqModel)
        return;
    hideAllKnobs();
    EqModel* next = val != nullptr ? val : &m_internalModel;
    setVerticalAxis(*next);
    if (m_eqModel && m_eqModel != &m_internalModel)
        disconnect(m_eqModel, nullptr, this, nullptr);
    m_eqModel = next;
    // Sized here too, so the order of the scene's bindings does not matter.
    sizeCurves();
    // The internal model is left unconnected, so the setters here update knobs and ask for
    // repaints themselves and do not rely on its signals. For another model, disconnecting first
    // keeps connections from doubling.
    if (next != &m_internalModel) {
        disconnect(next, nullptr, this, nullptr);
        if (m_isButton)
            connect(next, &EqModel::eqParameterChanged, this, &QQuickItem::update);
        else
            connect(next, &EqModel::eqParameterChanged, this, &PEQGraph::updateKnobsAndParameters);
        connect(next, &EqModel::eqGroupEnableChanged, this, &PEQGraph::modelHasReportedGroupBypassedChange);
        connect(next, &EqModel::devEqFreqChanged, this, &PEQGraph::modelHasReportedFreqChange);
        connect(next, &EqModel::devEqGainChanged, this, &PEQGraph::modelHasReportedGainChange);
        connect(next, &EqModel::devEqQChanged, this, &PEQGraph::modelHasReportedQChange);
        connect(next, &EqModel::bandSlopeChanged, this, &PEQGraph::redoKnob);
        connect(next, &EqModel::eqBandChanged, this, &PEQGraph::onEqBandChanged);
        connect(next, &EqModel::bypassedChanged, this, &PEQGraph::modelHasReportedEqBypassedChange);
        connect(next, &EqModel::selectedBandChanged, this, &PEQGraph::updateKnobsAndParameters);
        connect(next, &EqModel::flattenAll, this, &PEQGraph::flattenAll);
    }
    setKnobsForModel();
    emit eqModelChanged();
    // setCurBand returns early when the band is already selected, so the refresh below is made
    // regardless of it.
    setCurBand(firstVisibleKnob());
    if (m_isButton)
        update();
    else
        updateKnobsAndParameters();
}

void PEQGraph::setGroupModel(GroupModel* val)
{
    if (val == m_groupModel)
        return;
    hideAllKnobs();
    if (m_groupModel)
        disconnect(m_groupModel, &GroupModel::deletingModel, this, &PEQGraph::deletingGroupModel);
    m_groupModel = val;
    if (m_groupModel)
        connect(m_groupModel, &GroupModel::deletingModel, this, &PEQGraph::deletingGroupModel);
    setKnobsForModel();
    setCurBand(firstVisibleKnob());
    update();
}

void PEQGraph::flattenBand(int index)
{
    // The mixer's de-esser is selected as band 5 of five knobs.
    if (index < 0 || index >= m_knobs.size() || !m_eqModel)
        return;
    if (!m_eqModel->isBandFlat(index))
        m_eqModel->resetBandToFlat(index);
    // Hidden after the reset, because a gain report for the current band runs through redoKnob,
    // which shows its knob.
    m_knobs[index]->setVisible(false);
    m_knobs[index]->setY(normValToScreenY(0.5));
    // A hidden knob should not stay selected: the first one still visible takes over, or none
    // (−1).
    if (index == curBand()) {
        const int next = firstVisibleKnob();
        setCurBand(next);
        emit curBandChanged(next);
    }
    update();
}

void PEQGraph::flattenCurBand()
{
    flattenBand(curBand());
    emit numActiveKnobsChanged();
    update();
}

void PEQGraph::flattenAll()
{
    if (!m_eqModel)
        return;
    // Deselected first: offline every reset comes back at once, and the
    // current band's knob would show itself again.
    setCurBand(-1);
    // Runs over the model's bands and not the knobs, so a band without a knob is reset as well.
    for (int i = 0; i < m_eqModel->numKnobs(); ++i) {
        m_eqModel->resetBandToFlat(i);
        if (QQuickItem* item = knob(i)) {
            item->setVisible(false);
            item->setY(normValToScreenY(0.5));
        }
    }
    emit numActiveKnobsChanged();
    update();
}

void PEQGraph::bypassAll(bool bypass)
{
    if (m_eqModel)
        m_eqModel->setIsBypassed(bypass);
    update();
}

void PEQGraph::setFilterType(double val)
{
    if (m_eqModel && curBand() >= 0 && curBand() < m_eqModel->numKnobs())
        m_eqModel->setBandFilterType(curBand(), val);
    update();
}

void PEQGraph::setCurNormFreq(double freq)
{
    const int band = curBand();
    // With 0.5 in the model, 0.5004 is dropped and 0.502 goes through. A value the model has just
    // reported therefore stops here and is not written back. setCurNormGain works alike.
    if (!m_eqModel || band < 0 || band > m_knobs.size() - 1
        || std::fabs(freq - m_eqModel->getBandFreq(band)) < dragThreshold)
        return;
    m_knobs[band]->setX(normValToScreenX(freq));
    m_eqModel->setBandFreq(band, freq);
    update();
}

void PEQGraph::setCurNormGain(double gain)
{
    const int band = curBand();
    if (!m_eqModel || band < 0 || band > m_knobs.size() - 1
        || std::fabs(gain - m_eqModel->getBandGain(band)) < dragThreshold)
        return;
    m_knobs[band]->setY(normValToScreenY(gain));
    m_eqModel->setBandGain(band, gain);
    update();
}

void PEQGraph::setCurNormQ(float val)
{
    if (m_eqModel)
        m_eqModel->setBandQ(curBand(), val);
    update();
    emit curNormQChanged();
}

void PEQGraph::modelHasReportedFreqChange(int band)
{
    setCurInternalFreq(bandFreq(band));
    redoKnob(band);
}

void PEQGraph::modelHasReportedGainChange(int band)
{
    setCurInternalGain(bandGain(band));
    redoKnob(band);
}

void PEQGraph::modelHasReportedQChange(int band)
{
    setCurNormQ(static_cast<float>(bandQ(band)));
    redoKnob(band);
}

void PEQGraph::modelHasReportedFilterTypeChange(int band)
{
    if (m_eqModel && band == curBand())
        setCurInternalFilterType(m_eqModel->getBandFilterType(band));
    redoKnob(band);
}

void PEQGraph::modelHasReportedEqBypassedChange()
{
    if (m_eqModel)
        setIsBypassed(m_eqModel->getIsBypassed());
}

void PEQGraph::modelHasReportedGroupBypassedChange()
{
    modelHasReportedEqBypassedChange();
}

void PEQGraph::setCurBand(int band)
{
    if (!m_eqModel || band == curBand())
        return;
    // The model takes the selection before the knobs are updated and the listeners told, so they
    // find the new band. The direct update matters for the internal model, whose
    // selectedBandChanged is not connected.
    m_eqModel->setSelectedBand(band);
    updateKnobsAndParameters();
    emit numActiveKnobsChanged();
    emit curBandChanged(band);
}

void PEQGraph::setCurrentKnobAtPos(int n, double x)
{
    if (!m_eqModel)
        return;
    x = std::clamp(x, 0.0, width());
    // Selected first: selecting a flat band moves it to its own slot, and a
    // tapped band belongs where it was tapped.
    setCurBand(n);
    m_eqModel->setBandFreq(n, screenToNormValX(static_cast<float>(x)));
}

// Brings the display in line with the selection: the former knob loses its mark, and the new one
// gets it and, outside simple mode, is shown even if its band is flat. When no knob belongs to the
// selection, the current values keep what they last held.
void PEQGraph::updateKnobsAndParameters()
{
    for (QQuickItem* knob : qAsConst(m_knobs)) {
        knob->setProperty("isCurrent", false);
        if (m_simpleComposite)
            knob->setVisible(false);
    }
    const int band = curBand();
    if (QQuickItem* current = knob(band)) {
        current->setProperty("isCurrent", true);
        if (!m_simpleComposite)
            current->setVisible(true);
        setCurInternalFreq(m_eqModel->getBandFreq(band));
        setCurInternalGain(m_eqModel->getBandGain(band));
        setCurInternalFilterType(m_eqModel->getBandFilterType(band));
        setCurNormQ(static_cast<float>(m_eqModel->getBandQ(band)));
    }
    update();
}

bool PEQGraph::knobIsVisible(int index) const
{
    const QQuickItem* item = knob(index);
    return item != nullptr && item->isVisible();
}

void PEQGraph::redoKnob(int band)
{
    QQuickItem* item = knob(band);
    if (item == nullptr || !m_eqModel)
        return;
    positionKnob(band);
    const bool wasVisible = item->isVisible();
    // The current band's knob stays visible at 0 dB, or it would vanish in mid-drag on crossing
    // the zero line. Other knobs show only for a gain that is neither 0.5 (0 dB) nor 0.0.
    if (band == curBand()) {
        if (!m_simpleComposite)
            item->setVisible(true);
    } else {
        const double gain = m_eqModel->getBandGain(band);
        item->setVisible(gain != 0.5 && gain != 0.0 && !m_simpleComposite);
    }
    // The band buttons follow which knobs show.
    if (item->isVisible() != wasVisible)
        emit numActiveKnobsChanged();
    update();
}

// Receives a knob's position in pixels from its knobmove signal. The values go to the current band
// and not to n, so the knob has to be selected before it is moved.
void PEQGraph::setInternalParamsFromKnobPos(int n, double x, double y)
{
    if (n < 0 || !m_eqModel)
        return;
    const bool deEsser = isDeEsserSelected();
    double right = width();
    if (isHighPassBandSelected()) {
        // The mixer's high-pass stays on the 0 dB line, at most at 1 kHz.
        right = width() * m_eqModel->norm1kHz();
        y = normValToScreenY(0.5);
    }
    x = std::clamp(x, 0.0, right);
    // The de-esser is confined to the lower half of the graph. There fy runs from 0.5 at the
    // centre line down to 0, so doubling it below spreads the threshold over 1 to 0.
    y = std::clamp(y, deEsser ? height() / 2 : 0.0, height());
    if (deEsser)
        x = std::clamp(x, width() * m_eqModel->norm2kHz(), width() * m_eqModel->norm15kHz());
    double fx = screenToNormValX(static_cast<float>(x));
    const double fy = screenToNormValY(static_cast<float>(y));
    const double gain = deEsser ? 2.0 * fy : fy;
    const int band = curBand();
    bool changed = false;
    if (deEsser) {
        // The mapped position replaces fx for the de-esser setter and for the band comparison
        // below, so both work with the same frequency.
        fx = m_eqModel->deEsserPosition(fx);
        m_eqModel->setDSThreshold(gain);
        m_eqModel->setDSFreq(fx);
    }
    // Frequency and gain are compared separately, so a purely sideways drag writes no gain and a
    // move within the threshold writes neither.
    if (std::fabs(fx - m_eqModel->getBandFreq(band)) > dragThreshold) {
        m_eqModel->setBandFreq(band, fx);
        changed = true;
    }
    if (std::fabs(gain - m_eqModel->getBandGain(band)) > dragThreshold) {
        m_eqModel->setBandGain(band, gain);
        changed = true;
    }
    if (changed)
        update();
}

// Writes to band n whatever is selected, as do the two slots below. The knob is not moved here;
// that follows from the report of a connected model.
void PEQGraph::onGainChanged(int n, float amount)
{
    if (m_eqModel)
        m_eqModel->setBandGain(n, amount);
    update();
}

void PEQGraph::onQChanged(int n, float amount)
{
    if (m_eqModel)
        m_eqModel->setBandQ(n, amount);
    update();
}

void PEQGraph::onFreqChanged(int n, float amount)
{
    if (m_eqModel)
        m_eqModel->setBandFreq(n, amount);
    update();
}

bool PEQGraph::hasBandValues(int bands) const
{
    // Zeros throughout are taken as a model without values, since a flat band already has a gain
    // of 0.5; drawCurves then draws nothing. The caller has to make sure that m_eqModel is set.
    for (int i = 0; i < bands && i < m_knobs.size(); ++i)
        if (m_eqModel->getBandGain(i) != 0.0 || m_eqModel->getBandFreq(i) != 0.0 || m_eqModel->getBandQ(i) != 0.0
            || m_eqModel->getBandFilterType(i) != 0.0)
            return true;
    return false;
}

QSGNode* PEQGraph::updatePaintNode(QSGNode* node, UpdatePaintNodeData*)
{
    // Null on the first paint or after the scene graph has dropped the node; the scene graph owns
    // what is returned. Qt blocks the GUI thread during this call, so the members and the model
    // can be read without a lock.
    if (node == nullptr)
        node = new QSGNode;
    m_curveCache.beginDrawing(node);
    ChildNodeWriter writer(node);
    drawGrid(writer);
    drawCurves(writer);
    writer.finish();
    return node;
}

void PEQGraph::drawCurves(ChildNodeWriter& writer)
{
    const int divisions = m_horizontalDivisions;
    if (divisions <= 0 || m_curves.empty() || !m_eqModel || m_knobs.isEmpty())
        return;
    EqModel& model = *m_eqModel;
    // The composite takes the row entry numbered bands, right after the last band, so a row needs
    // at least bands + 1 entries.
    const int bands = std::min(model.eqKind() == 1 ? 5 : model.numKnobs(), EqModel::responseBandCount);
    if (!hasBandValues(bands))
        return;
    const auto rows = std::min(static_cast<std::size_t>(divisions) + 1, m_curves.size());
    evaluateCurves(model, bands, divisions, rows);
    const auto composite = static_cast<std::size_t>(bands);
    // With 256 divisions the band fills use 257 columns, while the composite and the band lines
    // use 256.
    sumComposite(model, bands, std::min(rows, static_cast<std::size_t>(divisions)));

    // Equal pixel steps on the logarithmic axis are equal frequency ratios. With 256 divisions,
    // column 256 lands on 20 kHz.
    const float left = graphToScreenX(20.0f);
    const float step = (graphToScreenX(20000.0f) - left) / static_cast<float>(divisions);
    m_columnX.resize(rows);
    for (std::size_t c = 0; c < rows; ++c)
        m_columnX[c] = left + static_cast<float>(c) * step;
    const float top = m_vertical.max;
    // Gathers what places a vertex apart from its level. A new height or axis is thus noticed by
    // changedVertices even though no band has changed.
    m_layoutSerial = m_curveCache.layoutSerial(
        { rows, left, step, graphToScreenY(0.0f), top, static_cast<float>(height()) / (top - m_vertical.min) });

    const int current = curBand();
    if (!m_simpleComposite) {
        for (int i = 0; i < bands; ++i)
            if (i != current && knobIsVisible(i))
                drawBandCurve(writer, i, m_darkerColor);
        // The current band is written after the others so that it lies on top of them.
        if (current >= 0 && current < bands && knobIsVisible(current))
            drawBandCurve(writer, current, m_curveColor);
    }
    m_compCurveColor.setAlpha(150);
    drawLine(writer, composite, m_curveCache.compositeSerial(),
        static_cast<int>(std::min(rows, static_cast<std::size_t>(divisions))), m_compCurveColor);
    writer.rectangle(QRectF(0, height() / 2, width(), 1), zeroLineColor);
}

void PEQGraph::evaluateCurves(EqModel& model, int bands, int divisions, std::size_t rows)
{
    const float floor = m_vertical.min;
    m_curveCache.setContext({ &model, model.eqKind(), divisions, rows, floor });
    for (int i = 0; i < bands; ++i) {
        model.prepareBandCoefficients(i);
        // A band whose record is unchanged has its levels in the rows already.
        if (m_curveCache.bandCurrent(static_cast<std::size_t>(i), model.bandCoefficients(i)))
            continue;
        // Points at band i in the first row. With the row width as stride the evaluation writes
        // down one column of the table: for a stride of S, row 2 of band 3 is at 2 · S + 3.
        float* levels = m_curves.front().data() + i;
        model.evaluateBandResponse(i, divisions, rows, levels, std::tuple_size<CurveRow>::value);
        // A response of −2 becomes −40 dB and stops at −24 on the ±24 axis. Only the bottom is
        // limited, so a peak above the top still counts in full in the composite. The scaling
        // works in place and must follow a fresh evaluation; on rows kept from an earlier paint it
        // would multiply by 20 again.
        for (std::size_t c = 0; c < rows; ++c) {
            float& level = m_curves[c][static_cast<std::size_t>(i)];
            level = std::max(20.0f * level, floor);
        }
    }
}

void PEQGraph::sumComposite(const EqModel& model, int bands, std::size_t columns)
{
    // The key has to name whatever the sum depends on; an input left out of it could change while
    // the old composite stayed on screen.
    EqCurveCache::Composite key;
    key.bands = bands;
    key.bypassed = model.getIsBypassed();
    for (std::size_t i = 0; i < static_cast<std::size_t>(bands); ++i) {
        // Simple mode hides the knobs, so visibility cannot choose the bands there and each of
        // them is summed.
        key.summed[i] = m_simpleComposite || knobIsVisible(static_cast<int>(i));
        key.serials[i] = m_curveCache.bandSerial(i);
    }
    key.bottom = m_vertical.min;
    key.top = m_vertical.max;
    const auto composite = static_cast<std::size_t>(bands);
    // The composite takes the entry after the bands: a band there no longer
    // has its levels.
    m_curveCache.forgetBand(composite);
    if (m_curveCache.compositeCurrent(key))
        return;
    CurveRow* const curves = m_curves.data();
    for (std::size_t c = 0; c < columns; ++c) {
        CurveRow& row = curves[c];
        float sum = 0.0f;
        // When bypassed, the sum stays 0 and the composite runs along the zero line. Otherwise the
        // dB levels add up: 15 and 14 give 29, held at 24 on the ±24 axis.
        if (!key.bypassed) {
            for (std::size_t i = 0; i < composite; ++i)
                if (key.summed[i])
                    sum += row[i];
        }
        row[composite] = std::clamp(sum, key.bottom, key.top);
    }
}

// Returns the vertices to fill, or null when the node already holds this content in this layout.
// The node is requested before the cache is asked, so an unchanged curve still takes its turn with
// the writer.
QSGGeometry::Point2D* PEQGraph::changedVertices(
    ChildNodeWriter& writer, QSGGeometry::DrawingMode mode, std::uint64_t content, int vertexCount, const QColor& color)
{
    const bool fill = mode == QSGGeometry::DrawTriangleStrip;
    bool reused = false;
    QSGGeometryNode* node = writer.flatGeometry(mode, vertexCount, fill ? 1.0f : 2.0f, color, &reused);
    if (m_curveCache.nodeCurrent(reused, { content, m_layoutSerial, vertexCount, fill }))
        return nullptr;
    // Without this mark the renderer would go on using the vertices it already has. The caller
    // then has to fill in vertexCount points.
    node->markDirty(QSGNode::DirtyGeometry);
    return node->geometry()->vertexDataAsPoint2D();
}

void PEQGraph::drawBandCurve(ChildNodeWriter& writer, int band, const QColor& color)
{
    const auto entry = static_cast<std::size_t>(band);
    const std::uint64_t content = m_curveCache.bandSerial(entry);
    const int columns = static_cast<int>(m_columnX.size());
    QColor fillColour = color;
    fillColour.setAlpha(90);
    // The fill is a strip with two points per column, one on the zero line and one on the curve:
    // 257 columns make 514 vertices.
    if (QSGGeometry::Point2D* vertices
        = changedVertices(writer, QSGGeometry::DrawTriangleStrip, content, 2 * columns, fillColour)) {
        // Locals, so the stores into the vertices need not reload them.
        const float zero = graphToScreenY(0.0f);
        const float top = m_vertical.max;
        // Pixels per dB: a height of 480 over ±24 gives 10, so 6 dB lies at y = (24 − 6) · 10 =
        // 180 and 0 dB at 240.
        const float scale = static_cast<float>(height()) / (top - m_vertical.min);
        const float* const xs = m_columnX.data();
        const CurveRow* const curves = m_curves.data();
        for (int c = 0; c < columns; ++c) {
            const float x = xs[c];
            vertices[2 * c].set(x, zero);
            vertices[2 * c + 1].set(x, (top - curves[c][entry]) * scale);
        }
    }
    drawLine(writer, entry, content, columns - 1, color);
}

// Serves the bands and the composite alike, with entry picking the level within a row. On null
// there is nothing to write, as the node keeps its points from an earlier paint.
void PEQGraph::drawLine(
    ChildNodeWriter& writer, std::size_t entry, std::uint64_t content, int vertices, const QColor& color)
{
    QSGGeometry::Point2D* points = changedVertices(writer, QSGGeometry::DrawLineStrip, content, vertices, color);
    if (points == nullptr)
        return;
    const float top = m_vertical.max;
    const float scale = static_cast<float>(height()) / (top - m_vertical.min);
    const float* const xs = m_columnX.data();
    const CurveRow* const curves = m_curves.data();
    for (int c = 0; c < vertices; ++c)
        points[c].set(xs[c], (top - curves[c][entry]) * scale);
}

} // namespace Vorp
