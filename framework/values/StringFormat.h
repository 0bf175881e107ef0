#pragma once

#include "values/VexString.h"

#include <istream>
#include <ostream>
#include <string>

namespace TQ2 {

// How floating-point numbers print: a precision and a flag word (bit 0 strips
// trailing zeros, bit 1 selects exponent notation; bits 16 and 17 belong to
// the control-law subclass). Text form ".6fZ".
class StringFormat
{
public:
    static constexpr int StripZeros = 0x1;
    static constexpr int Scientific = 0x2;

    StringFormat(int precision = 6, int flags = StripZeros)
        : m_precision(precision)
        , m_flags(flags)
    { }
    StringFormat(const StringFormat&) = default;
    StringFormat& operator=(const StringFormat&) = default;
    virtual ~StringFormat() = default;

    int precision() const { return m_precision; }
    void setPrecision(int precision) { m_precision = precision; }
    bool isScientific() const { return (m_flags & Scientific) != 0; }
    void setScientific(bool on) { setFlag(Scientific, on); }
    bool stripZeros() const { return (m_flags & StripZeros) != 0; }
    void setStripZeros(bool on) { setFlag(StripZeros, on); }
    int getFlags() const { return m_flags; }

    virtual void read(std::istream& in);
    virtual void write(std::ostream& out) const;

    void parse(const std::string& text);
    VexString toString() const;

protected:
    virtual void parseOption(char option, std::istream& in);
    virtual void writeOptions(std::ostream& out) const;

    void setFlag(int bit, bool on) { m_flags = on ? (m_flags | bit) : (m_flags & ~bit); }
    int m_precision;
    int m_flags;
};

} // namespace TQ2
