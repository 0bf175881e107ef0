#pragma once

#include "BandCoefficients.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class QSGNode;

namespace Vorp {

// What the equaliser graph's last drawing was made of, so a repaint redoes
// only what changed: a band's levels when its display record changed, the
// composite when a summed band, the bypass or the range changed, and a
// curve node's vertices when its levels or the layout changed. Every new
// content gets a serial of its own.
class EqCurveCache
{
public:
    static constexpr std::size_t bandCount = 8;

    // What the band levels were evaluated for.
    struct Context
    {
        const void* model = nullptr;
        int kind = -1;
        int divisions = -1;
        std::size_t rows = 0;
        float floor = 0.0f;
        bool operator==(const Context& other) const;
    };
    struct Composite
    {
        int bands = 0;
        bool bypassed = false;
        std::array<bool, bandCount> summed {};
        std::array<std::uint64_t, bandCount> serials {};
        float bottom = 0.0f;
        float top = 0.0f;
        bool operator==(const Composite& other) const;
    };
    // Where the columns and levels land on screen.
    struct Layout
    {
        std::size_t rows = 0;
        float left = 0.0f;
        float step = 0.0f;
        float zero = 0.0f;
        float top = 0.0f;
        float scale = 0.0f;
        bool operator==(const Layout& other) const;
    };
    // What a curve node's vertices show.
    struct Drawn
    {
        std::uint64_t content = 0;
        std::uint64_t layout = 0;
        int vertexCount = 0;
        bool fill = false;
        bool operator==(const Drawn& other) const;
    };

    // Forgets all levels: the rows were refilled.
    void reset();
    // Forgets all levels unless they were evaluated for context.
    void setContext(const Context& context);
    // Whether band's levels are those of record; if not, they are taken as
    // evaluated for it from now on.
    bool bandCurrent(std::size_t band, const BandCoefficients& record);
    // The band's levels were overwritten.
    void forgetBand(std::size_t band);
    std::uint64_t bandSerial(std::size_t band) const { return m_bandSerials.at(band); }
    // Whether the composite was summed for key; if not, it is taken as
    // summed for it from now on.
    bool compositeCurrent(const Composite& key);
    std::uint64_t compositeSerial() const { return m_compositeSerial; }
    // The serial of layout, a new one when it changed.
    std::uint64_t layoutSerial(const Layout& layout);

    // A drawing into root's children starts: what was drawn into another
    // tree says nothing about this one.
    void beginDrawing(const QSGNode* root);
    // Whether the next curve node already shows drawn: only a reused node
    // can. Records drawn as its content either way.
    bool nodeCurrent(bool reused, const Drawn& drawn);

private:
    std::uint64_t next() { return ++m_serial; }

    std::uint64_t m_serial = 0;
    Context m_context;
    std::array<std::optional<BandCoefficients>, bandCount> m_records;
    std::array<std::uint64_t, bandCount> m_bandSerials {};
    std::optional<Composite> m_composite;
    std::uint64_t m_compositeSerial = 0;
    std::optional<Layout> m_layout;
    std::uint64_t m_layoutSerial = 0;
    const QSGNode* m_root = nullptr;
    std::vector<Drawn> m_drawn;
    std::size_t m_nextNode = 0;
};

} // namespace Vorp
