#pragma once

#include "values/StringFormat.h"

namespace TQ2 {

// A number format with the options a law's text needs: 'D' use the law's own
// format instead, 'U' append the unit text, and a unit scale in brackets
// ("[K]"), automatic (5) by default. Text form ".6fZU[A]".
class ControlLawStringFormat : public StringFormat
{
public:
    static constexpr int UsesLawFormat = 0x10000;
    static constexpr int ShowsUnits = 0x20000;

    ControlLawStringFormat(int precision = 6, int flags = StripZeros | ShowsUnits)
        : StringFormat(precision, flags)
    { }
    ControlLawStringFormat(const ControlLawStringFormat&) = default;
    ControlLawStringFormat& operator=(const ControlLawStringFormat&) = default;
    ~ControlLawStringFormat() override = default;

    bool showsUnits() const { return (m_flags & ShowsUnits) != 0; }
    bool usesLawFormat() const { return (m_flags & UsesLawFormat) != 0; }
    int getScale() const { return m_scale; }
    void setShowsUnits(bool on) { setFlag(ShowsUnits, on); }
    void setUsesLawFormat(bool on) { setFlag(UsesLawFormat, on); }
    void setScale(int scale) { m_scale = scale; }

protected:
    void parseOption(char option, std::istream& in) override;
    void writeOptions(std::ostream& out) const override;

private:
    int m_scale = 5;
};

} // namespace TQ2
