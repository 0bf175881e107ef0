/*
 * Checks the conversions between wire text and values: numbers, IPv4 addresses, transport masks,
 * escaping, buffers, token lists and lower-case keys. The number checks sit in one helper that
 * runs once under the default locale and once under a comma-decimal one, so both runs must give
 * identical text.
 */
#include "wire/Conversions.h"

#include "CommaDecimalLocale.h"

#include <gtest/gtest.h>

using namespace Vexlink3;

namespace {

void ExpectNumberTexts()
{
    // Six significant digits are kept, so 1200001 loses its last digit and turns into exponent
    // form.
    EXPECT_EQ(ToString(1200001.0), "1.2e+06");
    EXPECT_EQ(ToString(0.5), "0.5");
    EXPECT_EQ(ToString(-2.25), "-2.25");
    // Above the signed 32-bit range, so it would print as negative if it passed through an int.
    EXPECT_EQ(ToString(std::uint32_t { 4000000000u }), "4000000000");
    EXPECT_EQ(ToString(std::uint16_t { 3804 }), "3804");
    EXPECT_EQ(ToString(std::int64_t { -9000000000 }), "-9000000000");
    // Reading stops at the first character that does not fit, and text without a leading number
    // gives zero.
    EXPECT_DOUBLE_EQ(FromString<double>("2.5 dB"), 2.5);
    EXPECT_DOUBLE_EQ(FromString<double>("x"), 0.0);
    EXPECT_EQ(FromString<unsigned short>("3804"), 3804);
    EXPECT_EQ(FromString<unsigned short>("port"), 0);
    EXPECT_EQ(FromString<unsigned long long>("18446744073709551615"), 18446744073709551615ull);
    EXPECT_EQ(ToLowerClassic("GetDeviceState"), "getdevicestate");
    EXPECT_TRUE(EqualsNoCase(std::string("FILE"), std::string("file")));
}

} // namespace

TEST(Conversions, NumberTextsAreClassic)
{
    ExpectNumberTexts();
}

TEST(Conversions, NumberTextsIgnoreACommaDecimalLocale)
{
    QUILLON_USE_COMMA_DECIMAL_LOCALE();
    ExpectNumberTexts();
    EXPECT_DOUBLE_EQ(FromString<double>("2,5"), 2.0); // a comma ends the number
}

TEST(Conversions, ParseIPv4)
{
    struct Case
    {
        const char* text;
        bool read;
        std::uint32_t address;
    };
    // What is not an address is refused, never read as 0.0.0.0 or as a
    // neighbour; the callers' 0 for such a text stays.
    const Case cases[] = {
        { "192.168.1.1", true, 0xC0A80101u },
        { "10.0.0.5", true, 0x0A000005u },
        { "0.0.0.0", true, 0 },
        { "255.255.255.255", true, 0xFFFFFFFFu },
        { "192.168..1.1", false, 0 },
        { "1.2.3", false, 0 },
        { "1.2.3.4.5", false, 0 },
        { "1.2.3.4.", false, 0 },
        { "", false, 0 },
        { "bogus", false, 0 },
        { "300.0.0.1", false, 0 },
        { "1.2.3.256", false, 0 },
        { "1.2.3.0004", false, 0 },
        { "-1.2.3.4", false, 0 },
        { " 1.2.3.4", false, 0 },
        { "1.2.3.4 ", false, 0 },
    };
    for (const Case& c : cases) {
        // Starts at a value no row expects, which proves that a refused text sets the result to 0
        // instead of leaving it alone.
        std::uint32_t result = 123;
        EXPECT_EQ(ParseIPv4(c.text, result), c.read) << c.text;
        EXPECT_EQ(result, c.address) << c.text;
        EXPECT_EQ(ParseIPv4(std::string(c.text)), c.address) << c.text;
    }
    std::uint32_t result = 5;
    EXPECT_FALSE(ParseIPv4(nullptr, result));
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(IPv4ToString(0), "0.0.0.0");
    EXPECT_EQ(IPv4ToString(0xC0A80114u), "192.168.1.20");
}

TEST(Conversions, TransportMaskEscapeBufferAndSplit)
{
    EXPECT_EQ(ParseTransportMask("UDP"), 1);
    EXPECT_EQ(ParseTransportMask("tcp"), 2);
    // The mask is a set of bits, and 7 holds more than UDP and TCP together, which make 3.
    EXPECT_EQ(ParseTransportMask("*"), 7);
    // The escape character is itself escaped, along with the quote.
    EXPECT_EQ(EscapeCharacters("a\"b\\c", '\\', '"'), "a\\\"b\\\\c");
    EXPECT_EQ(EscapeCharacters(nullptr, '\\', '"'), "");

    EXPECT_EQ(StringToBuffer("Get", true), (std::vector<std::uint8_t> { 'G', 'e', 't', '\n' }));
    // The text ends at the first zero byte, so two of the five characters are copied.
    EXPECT_EQ(StringToBuffer(std::string("ab\0cd", 5), false), (std::vector<std::uint8_t> { 'a', 'b' }));

    std::vector<std::string> tokens { "kept" };
    // Tokens are appended to what the list already holds, and empty ones are skipped.
    SplitTokens("..a..b.", '.', tokens);
    EXPECT_EQ(tokens, (std::vector<std::string> { "kept", "a", "b" }));
}

TEST(Conversions, LowerCaseKeyFoldsOnlyAsciiLettersAtEveryPlace)
{
    // Every byte value at every place of keys that fill a word, more than a
    // word and more than the key's own buffer.
    for (std::size_t length : { std::size_t(1), std::size_t(7), std::size_t(8), std::size_t(19), std::size_t(200) }) {
        // Going through all 256 start values puts every byte value at each place once, while the
        // step of 37 makes neighbouring bytes differ.
        for (int start = 0; start < 256; ++start) {
            std::string name(length, ' ');
            for (std::size_t i = 0; i < length; ++i)
                name[i] = static_cast<char>((start + static_cast<int>(i) * 37) & 0xFF);
            std::string expected = name;
            // The expected text is folded by hand, from A to Z only, so bytes above the ASCII
            // range must come through unchanged.
            for (char& c : expected) {
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
            }
            const LowerCaseKey key(name);
            ASSERT_EQ(key.View(), expected) << "length " << length << ", start " << start;
        }
    }
}
