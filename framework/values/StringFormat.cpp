/*
 * Turns a number format into short text and back: a point and the precision, a style letter, then
 * option letters. parse() and toString() wrap read() and write(), which pass the option letters to
 * virtual methods a subclass can extend. Reading clears all flags first.
 */
#include "values/StringFormat.h"

#include "values/VexStringStreams.h"

namespace TQ2 {

void StringFormat::read(std::istream& in)
{
    m_flags = 0;
    char c = 0;
    if (!(in >> c))
        return;
    if (c == '.') {
        // A precision that does not read keeps the previous one.
        int precision = 0;
        if (in >> precision)
            m_precision = precision;
        if (!(in >> c))
            return;
    }
    // Any other letter here is already an option, so ".3Z" sets precision 3 and strips zeros.
    if (c == 'e')
        setScientific(true);
    else if (c != 'f')
        parseOption(c, in);
    while (in >> c)
        parseOption(c, in);
}

void StringFormat::write(std::ostream& out) const
{
    out << '.' << m_precision << (isScientific() ? 'e' : 'f');
    writeOptions(out);
}

void StringFormat::parse(const std::string& text)
{
    VexStringIStream in(text);
    read(in);
}

VexString StringFormat::toString() const
{
    VexStringOStream out;
    write(out);
    return out.str();
}

void StringFormat::parseOption(char option, std::istream&)
{
    if (option == 'Z')
        setStripZeros(true);
}

void StringFormat::writeOptions(std::ostream& out) const
{
    if (stripZeros())
        out << 'Z';
}

} // namespace TQ2
