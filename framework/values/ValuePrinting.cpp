#include "values/ValuePrinting.h"

#include "values/VexStringStreams.h"

namespace TQ2 {

std::ostream& printUnsignedByte(std::ostream& out, unsigned char v)
{
    return out << static_cast<unsigned>(v);
}

std::ostream& printSignedByte(std::ostream& out, signed char v)
{
    return out << static_cast<int>(v);
}

std::ostream& printValue(std::ostream& out, const VexBlock& v)
{
    for (std::size_t i = 0; i < v.bytes.size(); ++i) {
        if (i > 0)
            out << ',';
        printUnsignedByte(out, v.bytes[i]);
    }
    return out;
}

std::ostream& printValue(std::ostream& out, double v)
{
    // Keep the caller's precision and flags but not its locale.
    VexStringOStream text;
    text.flags(out.flags());
    text.precision(out.precision());
    text << v;
    return out << text.str();
}

std::ostream& printValue(std::ostream& out, const VexPercent& v)
{
    return printValue(out, v.value);
}

std::istream& readValue(std::istream& in, unsigned char& v)
{
    unsigned short wide = 0;
    in >> wide;
    v = in.fail() ? 0 : static_cast<unsigned char>(wide);
    return in;
}

std::istream& readValue(std::istream& in, signed char& v)
{
    short wide = 0;
    in >> wide;
    v = in.fail() ? 0 : static_cast<signed char>(wide);
    return in;
}

void textToVexString(const std::string& text, VexString& target)
{
    target = text;
}

} // namespace TQ2
