/*
 * Prints bytes, blocks and the wrapper types on text streams and reads them back, as numbers
 * rather than characters. The wrappers pass on their one field; doubles are formatted in a
 * separate stream and inserted as finished text. Byte readers go through a 16-bit number and
 * differ in what they do when it does not fit: readValue() keeps the low bits, the checked readers
 * throw.
 */
#include "values/ValuePrinting.h"

#include "values/TQ2Exception.h"
#include "values/ValueText.h"
#include "values/VexStringStreams.h"

#include <limits>
#include <string>

namespace TQ2 {

std::ostream& printUnsignedByte(std::ostream& out, unsigned char v)
{
    // Without the cast the stream would print the byte as a character.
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

std::ostream& printValue(std::ostream& out, const VexUnits& v)
{
    return printValue(out, v.value);
}

std::ostream& printValue(std::ostream& out, const VexError& v)
{
    return out << v.code;
}

std::istream& readValue(std::istream& in, unsigned char& v)
{
    unsigned short wide = 0;
    in >> wide;
    // "300" reads as 300 and keeps 44. "70000" does not fit 16 bits, so the stream fails and the
    // value becomes 0.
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

std::istream& readValue(std::istream& in, VexBlock& v)
{
    std::string line;
    std::getline(in, line);
    VexBlock block;
    fromString(block, line);
    v.bytes = std::move(block.bytes);
    // Reading a last line sets the end flag, and an exhausted stream fails outright; both are
    // cleared here.
    in.clear();
    return in;
}

std::istream& readValue(std::istream& in, VexUnits& v)
{
    return in >> v.value;
}

std::istream& readValue(std::istream& in, VexPercent& v)
{
    return in >> v.value;
}

std::istream& readValue(std::istream& in, VexError& v)
{
    return in >> v.code;
}

namespace {

template <typename Wide, typename Byte> std::istream& readCheckedByte(std::istream& in, Byte& v)
{
    Wide wide = 0;
    if (!(in >> wide))
        return in;
    const int number = wide;
    // "300" fits 16 bits but not an unsigned byte, so it throws. "70000" already failed the
    // extraction above and returned with v untouched.
    if (number < std::numeric_limits<Byte>::min() || number > std::numeric_limits<Byte>::max())
        throw TQ2Exception("Could not convert \"" + std::to_string(number) + "\" to target type");
    v = static_cast<Byte>(wide);
    return in;
}

} // namespace

std::istream& readUnsignedByte(std::istream& in, unsigned char& v)
{
    return readCheckedByte<unsigned short>(in, v);
}

std::istream& readSignedByte(std::istream& in, signed char& v)
{
    return readCheckedByte<short>(in, v);
}

void textToVexString(const std::string& text, VexString& target)
{
    target = text;
}

} // namespace TQ2
