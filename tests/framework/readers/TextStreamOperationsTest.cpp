/*
 * Pins down how the value readers and printers treat a text stream: how much they consume, which
 * state they leave behind and how numbers are written. Reading failures come in two forms, a
 * failed stream or an exception, and the tests keep them apart.
 */
#include "values/TQ2Exception.h"
#include "values/ValuePrinting.h"
#include "values/VexStringStreams.h"

#include <gtest/gtest.h>

#include <iomanip>

using TQ2::VexStringIStream;
using TQ2::VexStringOStream;

TEST(TextStreamOperations, BlockReadsTakeOneLineAndLeaveTheStreamGood)
{
    struct Case
    {
        std::string text;
        std::vector<unsigned char> bytes;
        std::string rest;
    };
    // Reading stops at the first thing that is not a number, but the rest of that line is consumed
    // too: "1 2 x 4" gives 1 and 2 and leaves nothing.
    const Case cases[] = {
        { "1 2 255\n7 8", { 1, 2, 255 }, "7 8" },
        { "1 2 x 4", { 1, 2 }, "" },
        { "", {}, "" },
        { "\n9", {}, "9" },
        { "junk", {}, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        VexStringIStream in(c.text);
        TQ2::VexBigBlock block;
        // Old content that must be gone afterwards, even when the line holds no bytes.
        block.bytes = { 99 };
        TQ2::readValue(in, block);
        EXPECT_EQ(std::vector<unsigned char>(block.bytes.begin(), block.bytes.end()), c.bytes);
        EXPECT_TRUE(in.good() || in.eof()) << "stream failed";
        EXPECT_FALSE(in.fail());
        std::string rest;
        std::getline(in, rest);
        EXPECT_EQ(rest, c.rest);
    }
}

TEST(TextStreamOperations, WrapperReadsAreFormattedInput)
{
    VexStringIStream in("1.5kHz 12.5% 4294967295 x");
    TQ2::VexUnits units;
    TQ2::VexPercent percent;
    TQ2::VexError error;
    TQ2::readValue(in, units);
    // The units reader stops behind the number 1.5, so the three characters of "kHz" are still in
    // the stream; the percent sign is skipped likewise below.
    in.ignore(3);
    TQ2::readValue(in, percent);
    in.ignore(1);
    TQ2::readValue(in, error);
    EXPECT_EQ(units.value, 1.5);
    EXPECT_EQ(percent.value, 12.5);
    EXPECT_EQ(error.code, 4294967295u);
    TQ2::VexUnits failed(3.0);
    EXPECT_TRUE(TQ2::readValue(in, failed).fail());
}

TEST(TextStreamOperations, CheckedByteReadsRefuseNumbersOutsideTheByte)
{
    struct Case
    {
        std::string text;
        bool isSigned;
        int value; // when no message
        std::string message; // empty: read succeeds
    };
    const Case cases[] = {
        { "255", false, 255, "" },
        { "0", false, 0, "" },
        { "256", false, 0, "Could not convert \"256\" to target type" },
        { "300", false, 0, "Could not convert \"300\" to target type" },
        { "127", true, 127, "" },
        { "-128", true, -128, "" },
        { "128", true, 0, "Could not convert \"128\" to target type" },
        { "-129", true, 0, "Could not convert \"-129\" to target type" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        VexStringIStream in(c.text);
        try {
            int value = 0;
            if (c.isSigned) {
                signed char v = 1;
                TQ2::readSignedByte(in, v);
                value = v;
            } else {
                unsigned char v = 1;
                TQ2::readUnsignedByte(in, v);
                value = v;
            }
            EXPECT_EQ(c.message, "");
            EXPECT_EQ(value, c.value);
        } catch (const TQ2::TQ2Exception& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    // A number beyond 16 bits fails the stream and leaves the target alone, whereas 256 or 300
    // throws.
    VexStringIStream above16("70000");
    unsigned char untouched = 5;
    EXPECT_TRUE(TQ2::readUnsignedByte(above16, untouched).fail());
    EXPECT_EQ(untouched, 5);
}

// The precision shortens 1.23456 to 1.23 but leaves the whole number alone, and the byte 65 must
// print as digits, not as the letter A.
TEST(TextStreamOperations, UnitsAndErrorPrintAsNumbers)
{
    VexStringOStream out;
    out << std::setprecision(3);
    TQ2::printValue(out, TQ2::VexUnits(1.23456)) << ' ';
    TQ2::printValue(out, TQ2::VexError(4294967295u)) << ' ';
    TQ2::printUnsignedByte(out, 65);
    EXPECT_EQ(out.str(), "1.23 4294967295 65");
}
