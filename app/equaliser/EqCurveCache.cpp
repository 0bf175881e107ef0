/*
 * Tells a repaint what it can skip by comparing keys with those kept from the last one. Changed
 * content gets a new serial, and the keys of the composite and of the curve nodes carry such
 * serials, so a change in one band reaches the vertices that show it. A check that returns false
 * has already recorded the new key, so the caller must then redo the work.
 */
#include "EqCurveCache.h"

namespace Vorp {

bool EqCurveCache::Context::operator==(const Context& other) const
{
    return model == other.model && kind == other.kind && divisions == other.divisions && rows == other.rows
        && floor == other.floor;
}

bool EqCurveCache::Composite::operator==(const Composite& other) const
{
    return bands == other.bands && bypassed == other.bypassed && summed == other.summed && serials == other.serials
        && bottom == other.bottom && top == other.top;
}

bool EqCurveCache::Layout::operator==(const Layout& other) const
{
    return rows == other.rows && left == other.left && step == other.step && zero == other.zero && top == other.top
        && scale == other.scale;
}

bool EqCurveCache::Drawn::operator==(const Drawn& other) const
{
    return content == other.content && layout == other.layout && vertexCount == other.vertexCount && fill == other.fill;
}

void EqCurveCache::reset()
{
    m_records = {};
    m_composite.reset();
    // New serials follow, so no node takes refilled rows for its old ones.
    m_bandSerials.fill(0);
}

void EqCurveCache::setContext(const Context& context)
{
    if (context == m_context)
        return;
    m_context = context;
    reset();
}

bool EqCurveCache::bandCurrent(std::size_t band, const BandCoefficients& record)
{
    // at() throws on a band out of range, so the plain index below is within bounds.
    std::optional<BandCoefficients>& cached = m_records.at(band);
    if (cached && *cached == record)
        return true;
    cached = record;
    m_bandSerials[band] = next();
    return false;
}

// The old serial stays until bandCurrent() finds no record and gives a new one.
void EqCurveCache::forgetBand(std::size_t band)
{
    if (band < bandCount)
        m_records[band].reset();
}

bool EqCurveCache::compositeCurrent(const Composite& key)
{
    if (m_composite && *m_composite == key)
        return true;
    m_composite = key;
    m_compositeSerial = next();
    return false;
}

std::uint64_t EqCurveCache::layoutSerial(const Layout& layout)
{
    if (!m_layout || !(*m_layout == layout)) {
        m_layout = layout;
        m_layoutSerial = next();
    }
    return m_layoutSerial;
}

void EqCurveCache::beginDrawing(const QSGNode* root)
{
    if (root != m_root)
        m_drawn.clear();
    m_root = root;
    m_nextNode = 0;
}

bool EqCurveCache::nodeCurrent(bool reused, const Drawn& drawn)
{
    // Nodes are known by their place in the drawing order alone, so this must be called once for
    // each curve node, in that order.
    const std::size_t index = m_nextNode++;
    if (index >= m_drawn.size())
        m_drawn.resize(index + 1);
    // A new node has no vertices filled yet, so an equal key from its predecessor does not count.
    const bool current = reused && m_drawn[index] == drawn;
    m_drawn[index] = drawn;
    return current;
}

} // namespace Vorp
