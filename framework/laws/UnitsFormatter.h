#pragma once

#include "values/VexString.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TQ2 {

class ControlLawStringFormat;

// Unit scales: which prefix a number carries.
enum UnitScale
{
    UnitScaleMega = 0,
    UnitScaleKilo = 1,
    UnitScaleNone = 2,
    UnitScaleMilli = 3,
    UnitScaleMicro = 4,
    UnitScaleAutomatic = 5
};

// For one unit: the text shown for each prefix scale and every alias a user
// may type after a number. The first alias of each list is its display text.
class UnitsFormatter
{
public:
    class UnitText
    {
    public:
        void setText(const std::string& text)
        {
            m_text = text;
            m_set = !text.empty();
        }
        const std::string& text() const { return m_text; }
        bool isSet() const { return m_set; }

    private:
        std::string m_text;
        bool m_set = false;
    };

    UnitsFormatter() = default;
    explicit UnitsFormatter(const std::string& unit, const std::string& kilo = std::string(),
        const std::string& mega = std::string(), const std::string& milli = std::string(),
        const std::string& micro = std::string());
    UnitsFormatter(const UnitsFormatter&) = default;
    UnitsFormatter& operator=(const UnitsFormatter&) = default;
    virtual ~UnitsFormatter() = default;

    // Scales outside 0..5 have no unit.
    virtual bool hasUnit(int scale) const;
    virtual std::string getUnitText(int scale) const;
    // 2 (no prefix) for a word that is no alias.
    virtual int getScale(std::string_view alias) const;
    virtual bool isUnit(std::string_view alias) const;

    // Comma-separated aliases, not trimmed; empty pieces are skipped.
    void addAliases(const std::string& list, int scale);

    // The unit text of a scale without a copy ("" outside 0..5).
    const std::string& unitText(int scale) const;

    // A typed number followed by a prefixed unit word ("k", "ms") becomes the
    // base-unit number; false (number untouched) for any other word.
    bool applyPrefix(std::string_view unit, double& number) const;

    // Scales the display value for the format's prefix (fixed, or chosen from
    // its magnitude) and returns the scale used.
    int applyScale(double& display, int formatScale) const;
    // prefix + the number in the format + the unit text when the format shows
    // units. One allocation at most: the result.
    VexString formatNumber(double display, const ControlLawStringFormat& format, const std::string& prefix = {}) const;
    // The same, appended to out.
    void appendNumber(
        std::string& out, double display, const ControlLawStringFormat& format, const std::string& prefix = {}) const;

private:
    // Few aliases per unit: a short list searched in order beats a tree.
    std::vector<std::pair<std::string, int>> m_aliases;
    const std::pair<std::string, int>* findAlias(std::string_view alias) const;
    UnitText m_units[6];
};

// The unit tables every law copies from.
inline const UnitsFormatter unitsNone("");
inline const UnitsFormatter unitsHertz("Hz,hz,hertz,Hertz", "kHz,KHz,khz,K,k", "MHz,mhz,M,m");
inline const UnitsFormatter unitsDecibel("dB,db,dBs,dbs");
inline const UnitsFormatter unitsDbu("dBu,dbu");
inline const UnitsFormatter unitsSeconds("s,S,secs", "", "", "ms,MS,m", "us,US,u");
inline const UnitsFormatter unitsRatio(":1");
inline const UnitsFormatter unitsPercent("%");
inline const UnitsFormatter unitsMetres("m,M,meter,metre");
inline const UnitsFormatter unitsFeet("ft,FT");
inline const UnitsFormatter unitsOctaves("Oct,oct, Ocatave, octave");
inline const UnitsFormatter unitsDbPerOctave("dB/Oct");
inline const UnitsFormatter unitsDegrees("Degrees, degrees");
inline const UnitsFormatter unitsDbPerSecond("dB/s");
inline const UnitsFormatter unitsDbfs("dBFS,dbfs,dBfs,dbFS");
inline const UnitsFormatter unitsCelsius("C,c");

} // namespace TQ2
