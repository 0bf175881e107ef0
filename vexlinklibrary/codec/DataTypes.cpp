/*
 * Holds the values that travel with a count: byte blocks and text. Text given as UTF-16 is
 * converted to UTF-8 once, on construction, and its wire length is later found by counting the
 * UTF-16 units it converts back to. Length limits are stated through debugAssert, which stops
 * nothing, so an over-long value is still stored.
 */
#include "codec/DataTypes.h"

#include "codec/Debug.h"
#include "codec/Utf.h"

#include <cctype>

namespace vexlinklibrary {

void BLOCK::setData(const std::vector<std::uint8_t>& bytes)
{
    debugAssert(bytes.size() < 65536);
    bytes_ = bytes;
}

std::uint32_t BLOCK::size() const
{
    return static_cast<std::uint32_t>(bytes_.size());
}

std::uint32_t BLOCK::wireLength() const
{
    return size() + 2;
}

void BIGBLOCK::setData(const std::vector<std::uint8_t>& bytes)
{
    bytes_ = bytes;
}

std::uint32_t BIGBLOCK::size() const
{
    // Reached only through the BLOCK interface; the real numbers come from bigSize and
    // bigWireLength.
    debugAssert(false);
    return 0;
}

std::uint32_t BIGBLOCK::wireLength() const
{
    debugAssert(false);
    return 0;
}

STRING::STRING(const char* text)
    : std::string(text != nullptr ? text : "")
{
    debugAssert(std::string::size() < 32769);
}

STRING::STRING(const std::string& text)
    : std::string(text)
{
    debugAssert(std::string::size() < 32769);
}

STRING::STRING(std::string&& text)
    : std::string(std::move(text))
{
    debugAssert(std::string::size() < 32769);
}

STRING::STRING(const char16_t* text)
{
    std::u16string units(text != nullptr ? text : u"");
    debugAssert(units.size() < 32769);
    utf16ToUtf8(units.data(), units.size(), *this);
}

STRING::STRING(const std::u16string& text)
{
    debugAssert(text.size() < 32769);
    utf16ToUtf8(text.data(), text.size(), *this);
}

void STRING::toLower()
{
    for (char& c : *this)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void STRING::toUpper()
{
    for (char& c : *this)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

std::uint32_t STRING::unitCount() const
{
    std::uint32_t units = 0;
    utf::forEachUtf16Unit(data(), std::string::size(), [&units](char16_t) { ++units; });
    return units;
}

std::uint32_t STRING::wireLength() const
{
    // "abc" has 3 units, so 2 * 3 + 4 = 10 bytes: two of count, six of text and two of terminator.
    return 2 * unitCount() + 4;
}

} // namespace vexlinklibrary
