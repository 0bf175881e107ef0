/*
 * Converts numbers, strings and blocks to text and back, independent of the global locale. Numbers
 * are written with std::to_chars; for floating values formatInto() chooses between exact
 * fixed-point arithmetic, the library's fixed form and exponent form, under a length limit.
 * Reading is lenient and reports no errors: integers come from a leading number, with overflow
 * settled by type, floating values pass through scanNumber() and decimalToDouble(), and block
 * texts keep the items before the first unusable one.
 */
#include "values/ValueText.h"

#include "values/VexStringStreams.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>

namespace TQ2 {

namespace {

// The longest 64-bit integer text has 20 characters, so the buffer always has room and the result
// needs no check.
template <typename T> VexString integerText(T v)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return VexString(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

// Keeps the last significant fraction digit; drops the point when none is left.
std::size_t strippedLength(const char* text, std::size_t length)
{
    const void* point = std::memchr(text, '.', length);
    if (point == nullptr)
        return length;
    const std::size_t dot = static_cast<std::size_t>(static_cast<const char*>(point) - text);
    std::size_t end = length;
    // "1.500000" shrinks to "1.5". "2.000000" loses every fraction digit, so end meets dot + 1 and
    // the point goes too, leaving "2".
    while (end > dot + 1 && text[end - 1] == '0')
        --end;
    return end == dot + 1 ? dot : end;
}

// "%.*f" for the common case, exactly: |v| * 10^precision is formed without
// rounding in 128 bits, then rounded half to even as the C formatter does.
// 0 when the number needs the general path (too large, too precise).
std::size_t fixedExact(double v, int precision, std::size_t limit, char* out)
{
    // The power table ends at 10^18. A 53-bit mantissa times that stays below 2^113, so the
    // product fits 128 bits. The precision must not be negative here; formatInto() sees to that.
    if (precision > 18 || !std::isfinite(v))
        return 0;
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
    // The number equals mantissa * 2^exponent, 1075 being the bias of 1023 plus the 52 fraction
    // bits. Zero and subnormals have a biased exponent of 0, lack the implied top bit and share
    // the exponent -1074.
    int exponent = biased - 1075;
    if (biased == 0)
        exponent = -1074;
    else
        mantissa |= std::uint64_t(1) << 52;
    static const std::uint64_t powers[] = { 1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull,
        100000000ull, 1000000000ull, 10000000000ull, 100000000000ull, 1000000000000ull, 10000000000000ull,
        100000000000000ull, 1000000000000000ull, 10000000000000000ull, 100000000000000000ull, 1000000000000000000ull };
    const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * powers[precision];
    // Stays 0 for exponents of -128 and below: even multiplied by 10^18 such a number is under
    // 2^-15, far below one half, and a shift by 128 or more would be undefined.
    unsigned __int128 scaled = 0;
    if (exponent >= 0) {
        // A left shift loses nothing while the result stays within 64 bits, which the test of the
        // product's high bits ensures. Larger results, and exponents above 10, go to the general
        // path.
        if (exponent > 10 || (product >> (64 - exponent)) != 0)
            return 0;
        scaled = product << exponent;
    } else if (exponent > -128) {
        const int shift = -exponent;
        scaled = product >> shift;
        // rest is what the shift drops and half is the tie point. With precision 0, 2.5 leaves
        // scaled at 2 with rest equal to half, and the even 2 stays; 1.5 leaves an odd 1, which
        // goes up to 2.
        const unsigned __int128 rest = product & ((static_cast<unsigned __int128>(1) << shift) - 1);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        if (rest > half || (rest == half && (scaled & 1) != 0))
            ++scaled;
    }
    // The digits come from a 64-bit integer. With precision 6 this path therefore ends near
    // 1.8e13.
    if ((scaled >> 64) != 0)
        return 0;
    // The digits, at least one before the point.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(scaled)).ptr;
    std::size_t count = static_cast<std::size_t>(end - digits);
    // Pads on the left so that a digit stands before the point. 0.05 with precision 6 scales to
    // 50000, whose five digits are widened to seven, giving "0.050000".
    const std::size_t width = std::max<std::size_t>(count, static_cast<std::size_t>(precision) + 1);
    const std::size_t length = (negative ? 1 : 0) + width + (precision > 0 ? 1 : 0);
    if (length > limit)
        return 0;
    char* p = out;
    // The sign is taken from the sign bit, so negative zero, and negatives that round to zero,
    // keep their minus.
    if (negative)
        *p++ = '-';
    const std::size_t zeros = width - count;
    const std::size_t integerDigits = width - static_cast<std::size_t>(precision);
    for (std::size_t i = 0; i < width; ++i) {
        if (i == integerDigits)
            *p++ = '.';
        *p++ = i < zeros ? '0' : digits[i - zeros];
    }
    return length;
}

// Writes at most limit characters to out and returns how many, without a terminator. Fixed text is
// used if it fits before its zeros are stripped; otherwise the exponent form is. 1e100 with
// precision 6 would take 108 characters, so under a limit of 79 it becomes "1.000000e+100".
// Exponent text keeps its trailing zeros.
std::size_t formatInto(double v, const StringFormat& format, std::size_t limit, char* out)
{
    // A negative precision prints as the C formatter's default. Exponent text
    // never needs more than 800 digits: a double's exact expansion is shorter,
    // so the kept prefix is the same for any larger precision.
    const int precision = format.precision() < 0 ? 6 : format.precision();
    if (!format.isScientific() && static_cast<std::size_t>(precision) <= limit) {
        // A length of 0 means the exact path declined, which also happens for infinities and NaN;
        // to_chars() then handles the number.
        if (const std::size_t length = fixedExact(v, precision, limit, out))
            return format.stripZeros() ? strippedLength(out, length) : length;
        const auto fixed = std::to_chars(out, out + limit, v, std::chars_format::fixed, precision);
        if (fixed.ec == std::errc()) {
            const std::size_t length = static_cast<std::size_t>(fixed.ptr - out);
            return format.stripZeros() ? strippedLength(out, length) : length;
        }
    }
    char buffer[900];
    const auto exponent
        = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, std::min(precision, 800));
    // The 900 characters hold a sign, a digit, the point, 800 places and the exponent. Text longer
    // than the limit is cut off, not refused.
    const std::size_t length = std::min(static_cast<std::size_t>(exponent.ptr - buffer), limit);
    std::memcpy(out, buffer, length);
    return length;
}

void formatDouble(double v, std::string& out, const StringFormat& format, std::size_t limit)
{
    // The callers pass limits of 39 and 79, both within this buffer; a larger limit needs a larger
    // array.
    char text[80];
    out.append(text, formatInto(v, format, limit, text));
}

// Plain comparisons, so unlike isspace() this depends on no locale and accepts negative char
// values.
bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// atol() of the text, saturated to the signed 32-bit range.
std::int32_t leadingInteger(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && isCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::int64_t magnitude = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Capping after each digit keeps the 64-bit arithmetic from overflowing however long the
        // text is. The cap is 2^31 so that -2147483648 can be reached; the clamp below brings the
        // positive side down to 2147483647.
        if (magnitude > 0x80000000ll)
            magnitude = 0x80000000ll;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// The classic-locale formatted extraction of one number, value as the
// standard stream leaves it (0 on failure, the limit on overflow).
template <typename T> bool extract(const std::string& text, T& v)
{
    VexStringIStream in(text);
    v = T();
    in >> v;
    return !in.fail();
}

// Lets the 64-bit readers tell an overflowed number from text that is no number, once extract()
// has failed.
bool onlyCharacters(const std::string& text, const char* allowed)
{
    return !text.empty() && text.find_first_not_of(allowed) == std::string::npos;
}

} // namespace

// from_chars() takes no leading '+', so the sign is removed first and applied at the end. Text
// without a number gives zero, and characters after the number are ignored.
double decimalToDouble(const char* text, std::size_t length)
{
    bool negative = false;
    std::size_t start = 0;
    if (length > 0 && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        start = 1;
    }
    double v = 0.0;
    const auto result = std::from_chars(text + start, text + length, v, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Overflow and underflow answer as the C conversion does (inf, 0 or a
        // subnormal), through an explicit "C" locale rather than the global one.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        // strtod_l() needs a terminated string, which the pointer and length do not promise.
        const std::string copy(text + start, length - start);
        v = strtod_l(copy.c_str(), nullptr, cLocale);
    }
    return negative ? -v : v;
}

namespace {

// Appends the low `size` bytes of bits big-endian, count times, unless that
// would pass the cap.
bool appendItem(ByteString& out, std::uint64_t bits, unsigned size, std::uint32_t count, std::size_t cap)
{
    // The product is taken in 64 bits so that a large count cannot wrap. The subtraction cannot
    // wrap either, because both parsers start from an empty out and this test keeps it within the
    // cap. An item whose repeats do not all fit adds nothing.
    if (static_cast<std::uint64_t>(size) * count > cap - out.size())
        return false;
    unsigned char item[8];
    for (unsigned i = 0; i < size; ++i)
        item[i] = static_cast<unsigned char>(bits >> (8 * (size - 1 - i)));
    for (std::uint32_t n = 0; n < count; ++n)
        out.append(item, size);
    return true;
}

enum class ItemType
{
    Byte,
    UByte,
    Word,
    UWord,
    Long,
    ULong,
    Long64,
    ULong64,
    Float32,
    Float64
};

ItemType itemTypeOfTag(const std::string& tag)
{
    static const struct
    {
        const char* name;
        ItemType type;
    } tags[] = { { "Byte", ItemType::Byte }, { "UByte", ItemType::UByte }, { "Word", ItemType::Word },
        { "UWord", ItemType::UWord }, { "Long", ItemType::Long }, { "ULong", ItemType::ULong },
        { "Long64", ItemType::Long64 }, { "ULong64", ItemType::ULong64 }, { "Float32", ItemType::Float32 },
        { "Float64", ItemType::Float64 } };
    ItemType type = ItemType::UByte;
    std::size_t longest = 0;
    // The longest matching prefix wins, so "Long64" is not taken for "Long" whatever the table
    // order. The comparison is case-sensitive, and a tag that matches nothing means UByte.
    for (const auto& t : tags) {
        const std::size_t n = std::strlen(t.name);
        if (n > longest && tag.compare(0, n, t.name) == 0) {
            type = t.type;
            longest = n;
        }
    }
    return type;
}

// Reads one item's number; false when it cannot be extracted.
bool readItem(std::istream& in, ItemType type, std::uint64_t& bits, unsigned& size)
{
    switch (type) {
    case ItemType::Byte:
    case ItemType::UByte:
    case ItemType::Word:
    case ItemType::UWord:
    case ItemType::Long: {
        // The smaller types share one signed 32-bit read, and appendItem() then keeps the low
        // bytes: 300 as UByte stores 44, and -1 as Word stores 255, 255. A number beyond 32 bits
        // fails the stream and with it the item.
        std::int32_t v = 0;
        in >> v;
        bits = static_cast<std::uint32_t>(v);
        size = type == ItemType::Long ? 4 : (type == ItemType::Word || type == ItemType::UWord) ? 2 : 1;
        break;
    }
    case ItemType::ULong: {
        std::uint32_t v = 0;
        in >> v;
        bits = v;
        size = 4;
        break;
    }
    case ItemType::Long64: {
        long long v = 0;
        in >> v;
        bits = static_cast<std::uint64_t>(v);
        size = 8;
        break;
    }
    case ItemType::ULong64: {
        unsigned long long v = 0;
        in >> v;
        bits = v;
        size = 8;
        break;
    }
    case ItemType::Float32: {
        float v = 0;
        in >> v;
        // Copies the bit pattern instead of converting the value, so 1.0 is stored as 63, 128, 0,
        // 0.
        std::uint32_t b;
        std::memcpy(&b, &v, 4);
        bits = b;
        size = 4;
        break;
    }
    case ItemType::Float64: {
        double v = 0;
        in >> v;
        std::memcpy(&bits, &v, 8);
        size = 8;
        break;
    }
    }
    return !in.fail();
}

// Both block texts stop quietly where an item does not read, or where its
// bytes would pass what the block type can carry; earlier items stay.
void parseBlockText(ByteString& out, const std::string& text, std::size_t cap)
{
    out.clear();
    VexStringIStream in(text);
    // Each round reads an optional type in parentheses, a number and an optional repeat count in
    // brackets. "(Word)258[2] 7" gives 1, 2, 1, 2, 7; the type holds for its own item only, so the
    // 7 is a UByte again.
    for (;;) {
        in >> std::ws;
        if (in.peek() == std::char_traits<char>::eof())
            return;
        ItemType type = ItemType::UByte;
        if (in.peek() == '(') {
            in.get();
            std::string tag;
            // Reaching the end here means the closing parenthesis is absent.
            if (!std::getline(in, tag, ')') || in.eof())
                return;
            type = itemTypeOfTag(tag);
        }
        std::uint64_t bits = 0;
        unsigned size = 1;
        if (!readItem(in, type, bits, size))
            return;
        std::uint32_t count = 1;
        // A number that ends the text sets the end flag. That is no error: the item has no repeat
        // count and is still appended below.
        if (!in.eof())
            in >> std::ws;
        if (!in.eof() && in.peek() == '[') {
            in.get();
            // A count that does not read, or has no closing bracket, drops its item too, since
            // nothing has been appended yet.
            if (!(in >> count))
                return;
            in >> std::ws;
            if (in.get() != ']')
                return;
        }
        if (!appendItem(out, bits, size, count, cap))
            return;
    }
}

// The simpler notation, without types: each number keeps its low 8 bits. The bracket must follow
// the number directly, so "5[3] 6" gives 5, 5, 5, 6, while "5 [3]" stores a single 5 and stops at
// the bracket.
void parseBigBlockText(ByteString& out, const std::string& text, std::size_t cap)
{
    out.clear();
    VexStringIStream in(text);
    for (;;) {
        std::int32_t v = 0;
        if (!(in >> v))
            return;
        std::uint32_t count = 1;
        if (in.peek() == '[') {
            in.get();
            if (!(in >> count) || in.peek() != ']')
                return;
            in.get();
        }
        if (!appendItem(out, static_cast<std::uint8_t>(v), 1, count, cap))
            return;
    }
}

// Sizes in bytes after repeats are expanded, so a short text such as "0[4000000000]" cannot
// produce a huge block.
constexpr std::size_t blockCap = 65535;
constexpr std::size_t bigBlockCap = 16u * 1024 * 1024;

} // namespace

VexString toString(const signed char& v)
{
    return integerText(static_cast<int>(v));
}
VexString toString(const unsigned char& v)
{
    return integerText(static_cast<unsigned>(v));
}
VexString toString(const short& v)
{
    return integerText(static_cast<int>(v));
}
VexString toString(const unsigned short& v)
{
    return integerText(static_cast<unsigned>(v));
}
VexString toString(const int& v)
{
    return integerText(v);
}
VexString toString(const unsigned int& v)
{
    return integerText(v);
}
VexString toString(const long long& v)
{
    return integerText(v);
}
VexString toString(const unsigned long long& v)
{
    return integerText(v);
}
VexString toString(const VexError& v)
{
    return integerText(v.code);
}
VexString toString(const VexString& v)
{
    return v;
}
VexString toString(const VexUnits& v)
{
    // Six places with trailing zeros stripped, so 2.5 prints as "2.5" and 3 as "3".
    return toString(v.value, StringFormat(6, 1));
}
VexString toString(const VexPercent& v)
{
    return toString(v.value, StringFormat(6, 1));
}

VexString toString(const float& v, const StringFormat& format)
{
    VexString text;
    appendFormatted(v, text, format);
    return text;
}

VexString toString(const double& v, const StringFormat& format)
{
    VexString text;
    appendFormatted(v, text, format);
    return text;
}

// Decimal bytes separated by spaces, which parseBlockText() reads back as UByte items. An empty
// block gives empty text, and three digits per byte fit the buffer.
VexString toString(const VexBlock& v)
{
    VexString text;
    char buffer[4];
    for (std::size_t i = 0; i < v.bytes.size(); ++i) {
        if (i > 0)
            text += ' ';
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<unsigned>(v.bytes[i]));
        text.append(buffer, static_cast<std::size_t>(result.ptr - buffer));
    }
    return text;
}

// The array is not terminated; use the returned count, which is at most 79.
std::size_t formatDouble(double v, const StringFormat& format, char (&out)[80])
{
    return formatInto(v, format, 79, out);
}

void appendFormatted(const float& v, std::string& out, const StringFormat& format)
{
    // A float has the shorter limit of 39. 3e35 with precision 6 would need 43 characters before
    // stripping, so it prints as "3.000000e+35", where the double overload would still use the
    // fixed form.
    formatDouble(static_cast<double>(v), out, format, 39);
}

void appendFormatted(const double& v, std::string& out, const StringFormat& format)
{
    formatDouble(v, out, format, 79);
}

// Copies the leading number into a buffer with a small state machine and converts that. A state
// that does not want the current character changes state without advancing, so the next state sees
// the same character. Whatever follows the number is ignored, and text without a mantissa digit,
// such as "", "-" or "e5", gives 0.
void scanNumber(double& v, const std::string& text)
{
    enum State
    {
        Blank,
        Sign,
        Integer,
        Point,
        Fraction,
        ExponentMarker,
        ExponentSign,
        ExponentDigits,
        Stop
    };
    char buffer[100];
    std::size_t length = 0;
    const auto accept = [&](char c) {
        if (length < 99)
            buffer[length++] = c;
    };
    bool digitSeen = false;
    bool exponentIncomplete = false;
    std::size_t lengthBeforeExponent = 0;
    State state = Blank;
    std::size_t i = 0;
    while (i < text.size() && state != Stop) {
        const char c = text[i];
        switch (state) {
        case Blank:
            if (isCSpace(c))
                ++i;
            else
                state = Sign;
            break;
        case Sign:
            if (c == '+' || c == '-') {
                accept(c);
                ++i;
            }
            state = Integer;
            break;
        case Integer:
            if (isDigit(c)) {
                accept(c);
                digitSeen = true;
                ++i;
            } else if (c == '+' || c == '-') {
                // A sign after the first one ends the number: "1-2" reads as 1 and "--5" as 0.
                state = Stop;
            } else {
                state = Point;
            }
            break;
        case Point:
            // Marks the end of the mantissa, the place to cut back to if the exponent turns out to
            // have no digits. After a fraction the mark is set again.
            lengthBeforeExponent = length;
            if (c == '.') {
                accept(c);
                ++i;
                state = Fraction;
            } else {
                state = ExponentMarker;
            }
            break;
        case Fraction:
            if (isDigit(c)) {
                accept(c);
                digitSeen = true;
                ++i;
            } else {
                lengthBeforeExponent = length;
                state = ExponentMarker;
            }
            break;
        case ExponentMarker:
            if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
                // A 'd' marker is stored as 'e', the form the conversion understands, so "1d3"
                // reads as 1000.
                accept('e');
                exponentIncomplete = true;
                ++i;
                state = ExponentSign;
            } else {
                state = Stop;
            }
            break;
        case ExponentSign:
            if (c == '+' || c == '-') {
                accept(c);
                ++i;
            }
            state = ExponentDigits;
            break;
        case ExponentDigits:
            if (isDigit(c)) {
                accept(c);
                exponentIncomplete = false;
                ++i;
            } else {
                state = Stop;
            }
            break;
        case Stop:
            break;
        }
    }
    // "1.5e+" has a marker but no exponent digit, so the buffer is cut back to "1.5".
    if (exponentIncomplete)
        length = lengthBeforeExponent;
    v = digitSeen ? decimalToDouble(buffer, length) : 0.0;
}

// The 8-bit and 16-bit readers saturate to 32 bits first and then keep the low bits: "300" gives
// 44 in an unsigned byte, and "5000000000" gives -1 in a signed one.
void fromString(signed char& v, const VexString& text)
{
    v = static_cast<signed char>(leadingInteger(text));
}
void fromString(unsigned char& v, const VexString& text)
{
    v = static_cast<unsigned char>(leadingInteger(text));
}
void fromString(short& v, const VexString& text)
{
    v = static_cast<short>(leadingInteger(text));
}
void fromString(unsigned short& v, const VexString& text)
{
    v = static_cast<unsigned short>(leadingInteger(text));
}
void fromString(int& v, const VexString& text)
{
    v = leadingInteger(text);
}
void fromString(unsigned int& v, const VexString& text)
{
    // The result can be ignored because extract() has already left 0 or the limit in v. As with C
    // conversions, "-1" wraps to 4294967295.
    extract(text, v);
}
void fromString(VexError& v, const VexString& text)
{
    extract(text, v.code);
}

void fromString(long long& v, const VexString& text)
{
    // A failed extraction from digits and '-' alone counts as overflow, and the first character
    // picks the limit. Other failing text gives 0, even when it begins with an overflowing number.
    if (!extract(text, v))
        v = onlyCharacters(text, "-0123456789")
            ? (text[0] == '-' ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max())
            : 0;
}

void fromString(unsigned long long& v, const VexString& text)
{
    // '-' is not among the allowed characters, so failing text with a minus gives 0 instead of the
    // maximum.
    if (!extract(text, v))
        v = onlyCharacters(text, "0123456789") ? std::numeric_limits<unsigned long long>::max() : 0;
}

void fromString(float& v, const VexString& text)
{
    double d = 0;
    scanNumber(d, text);
    v = static_cast<float>(d);
}

void fromString(double& v, const VexString& text)
{
    scanNumber(v, text);
}
void fromString(VexUnits& v, const VexString& text)
{
    scanNumber(v.value, text);
}
void fromString(VexPercent& v, const VexString& text)
{
    scanNumber(v.value, text);
}
void fromString(VexString& v, const VexString& text)
{
    v = text;
}
void fromString(VexBlock& v, const VexString& text)
{
    // The old bytes are cleared first, so text with no readable item leaves the block empty.
    parseBlockText(v.bytes, text, blockCap);
}
void fromString(VexBigBlock& v, const VexString& text)
{
    parseBigBlockText(v.bytes, text, bigBlockCap);
}

VexString getTypeName(int typeCode)
{
    // The type code is the index, so the order of these names is fixed and a new one belongs at
    // the end together with the bound below.
    static const char* const low[] = { "Byte", "UByte", "Word", "UWord", "Long", "ULong", "Float32", "Float64", "Block",
        "String", "Long64", "ULong64", "BigBlock" };
    if (typeCode >= 0 && typeCode <= 12)
        return low[typeCode];
    if (typeCode == 125)
        return "Units";
    if (typeCode == 126)
        return "Percent";
    if (typeCode == 127)
        return "Error";
    return "UNKNOWN";
}

// Amplitude decibels, 20 per factor of ten: 0 gives 1, 20 gives 10 and -20 gives 0.1.
double dbToLinear(double x)
{
    return std::pow(10.0, x / 20.0);
}
// The inverse of dbToLinear() for positive input; 0 gives minus infinity and a negative number
// gives NaN.
double linearToDb(double x)
{
    return 20.0 * std::log10(x);
}

} // namespace TQ2
