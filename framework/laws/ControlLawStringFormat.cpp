/*
 * Reads and writes the options U, D and the bracketed scale on top of those the base class
 * handles.
 */
#include "laws/ControlLawStringFormat.h"

namespace TQ2 {

namespace {

// The index is the scale: "[K]" gives 1 and "[A]" gives 5. Case matters, as M is 0 and m is 3.
const char scaleLetters[] = "MKNmuA";

} // namespace

void ControlLawStringFormat::parseOption(char option, std::istream& in)
{
    StringFormat::parseOption(option, in);
    if (option == 'U') {
        setShowsUnits(true);
    } else if (option == 'D') {
        setUsesLawFormat(true);
    } else if (option == '[') {
        char c = 0;
        // The last known letter wins, others are skipped, and without a closing bracket the stream
        // is read to its end.
        while (in >> c && c != ']') {
            for (int scale = 0; scale < 6; ++scale)
                if (c == scaleLetters[scale])
                    m_scale = scale;
        }
    }
}

void ControlLawStringFormat::writeOptions(std::ostream& out) const
{
    StringFormat::writeOptions(out);
    if (showsUnits())
        out << 'U';
    if (usesLawFormat())
        out << 'D';
    // A scale outside 0..5 means "not given": no bracket.
    if (m_scale >= 0 && m_scale <= 5)
        out << '[' << scaleLetters[m_scale] << ']';
}

} // namespace TQ2
