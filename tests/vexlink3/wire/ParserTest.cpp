/*
 * Checks how a line is split into tokens and how tokens are quoted and joined into a line. Tables
 * of lines pin down the rules for blanks, escapes, quotes and field limits, and a further table
 * pins down which tokens get quotes for which parser. The round trip then feeds joined lines to
 * two parsers and expects the original tokens, which ties the writer's escaping to the parsers'
 * unescaping.
 */
#include "wire/BatchParser.h"
#include "wire/CommandLineParser.h"
#include "wire/ErrorParser.h"
#include "wire/MachineParser.h"
#include "wire/TokenWriter.h"

#include <gtest/gtest.h>

using namespace Vexlink3;

using Tokens = std::vector<std::string>;

TEST(Parser, TokeniserTable)
{
    struct Case
    {
        const char* name;
        std::string line;
        // Counts the fields to split off. What follows them becomes one more token with its
        // separators and escapes untouched, so a limit of 3 can give four tokens.
        std::uint32_t limit;
        Tokens tokens;
    };
    // A quote opens a quoted field only as the field's first character after blanks, and only if a
    // separator or the end of the line follows the closing quote, blanks aside. Otherwise the
    // quotes are plain text and the inner caret splits: "a^b"c becomes "a and b"c. Blanks are
    // trimmed after escapes are resolved, so an escaped blank at the end is lost too.
    const Case cases[] = {
        { "escapes and blank skipping", "A^ b ^c\\^d^", IParser::NoLimit, { "A", "b", "c^d", "" } },
        { "lone caret", "^", IParser::NoLimit, { "", "" } },
        { "field limit keeps the rest verbatim", "Batch^1^Data^Get^/x\\^y^5", 3,
            { "Batch", "1", "Data", "Get^/x\\^y^5" } },
        { "trailing backslash vanishes", "Get^/a\\", IParser::NoLimit, { "Get", "/a" } },
        { "a quoted field keeps its separator", "Set^\"a^b\"", IParser::NoLimit, { "Set", "a^b" } },
        { "escaped quote inside quotes", "Set^\"x\\\"y\"", IParser::NoLimit, { "Set", "x\"y" } },
        { "blanks around a quoted field", "Set^ \"a^b\" ^c", IParser::NoLimit, { "Set", "a^b", "c" } },
        // Quotes no writer made keep their meaning of ordinary characters.
        { "an error text in its own quotes", "@Error^Get^\"Alias not found.\"", IParser::NoLimit,
            { "@Error", "Get", "\"Alias not found.\"" } },
        { "text after the closing quote", "Set^\"a^b\"c", IParser::NoLimit, { "Set", "\"a", "b\"c" } },
        { "no closing quote", "Set^\"a^b", IParser::NoLimit, { "Set", "\"a", "b" } },
        { "a quote inside a field", "Set^x\"a^b\"", IParser::NoLimit, { "Set", "x\"a", "b\"" } },
        { "a quoted field within the limit", "Batch^\"a^b\"^c^d", 2, { "Batch", "a^b", "c^d" } },
        { "escaped blank at a token end is trimmed", "Set^a\\ ", IParser::NoLimit, { "Set", "a" } },
        { "empty line", "", IParser::NoLimit, { "" } },
    };
    const MachineParser parser;
    for (const Case& c : cases) {
        Tokens tokens;
        parser.Parse(c.line, tokens, c.limit);
        EXPECT_EQ(tokens, c.tokens) << c.name;
    }
}

TEST(Parser, ParseTrimsEntriesAlreadyInTheList)
{
    // Parse appends to the list it is given and trims the older entries as well, so a caller that
    // reuses a list has to clear it first.
    Tokens tokens { "  old  " };
    MachineParser().Parse("new", tokens);
    EXPECT_EQ(tokens, (Tokens { "old", "new" }));
}

TEST(Parser, CommandLineParserEditsBackspaces)
{
    // A backspace removes the character before it, here the x. At the start of the line there is
    // nothing to remove and the backspace itself disappears.
    EXPECT_EQ(CommandLineParser::EditBackspaces("Gx\bet^/a"), "Get^/a");
    EXPECT_EQ(CommandLineParser::EditBackspaces("\bGet"), "Get");
    Tokens tokens;
    CommandLineParser().Parse("Gx\bet^/a", tokens);
    EXPECT_EQ(tokens, (Tokens { "Get", "/a" }));
    // Other parsers take the backspace as an ordinary character.
    tokens.clear();
    MachineParser().Parse("Gx\bet", tokens);
    EXPECT_EQ(tokens, (Tokens { "Gx\bet" }));
}

TEST(Parser, WriterQuotingTable)
{
    struct Case
    {
        std::string token;
        // The text expected from the machine parser's writer. The writers for the error and batch
        // parsers must return the token unchanged.
        std::string machine;
    };
    const Case cases[] = {
        { "a^b", "\"a^b\"" },
        { "say \"hi\"", "\"say \\\"hi\\\"\"" },
        { "C:\\dir", "\"C:\\\\dir\"" },
        { "   ", "   " },
        { "/Node/Gain", "/Node/Gain" },
    };
    const MachineParser machine;
    const ErrorParser error;
    const BatchParser batch;
    for (const Case& c : cases) {
        EXPECT_EQ(TokenWriter(machine).Quote(c.token), c.machine) << c.token;
        EXPECT_EQ(TokenWriter(error).Quote(c.token), c.token) << c.token;
        EXPECT_EQ(TokenWriter(batch).Quote(c.token), c.token) << c.token;
    }
    // Quoting is decided token by token, so plain fields in the same line stay bare.
    EXPECT_EQ(TokenWriter(machine).Join({ "Set", "/a", "x^y" }), "Set^/a^\"x^y\"");
    EXPECT_EQ(TokenWriter(machine).Join({}), "");
    EXPECT_EQ(TokenWriter(machine).SpecialCharacters(), "^\"\\");
    EXPECT_EQ(TokenWriter(error).SpecialCharacters(), "");
}

TEST(Parser, WhatTheWriterQuotesReadsBackAsItWas)
{
    const std::string values[] = { "a^b", "say \"hi\"", "C:\\dir",
        "{\"Node\":{\"Gain\":{\"Channel_1_Gain\":\"-6.0\"}}}", "\"", "\\", "^", "\"quoted\"", "plain" };
    const MachineParser machine;
    const CommandLineParser received;
    for (const std::string& value : values) {
        // The two parsers have different types, so the casts give the list one element type.
        for (const IParser* parser :
            { static_cast<const IParser*>(&machine), static_cast<const IParser*>(&received) }) {
            Tokens tokens;
            // "end" shows that the value's field closes in the right place. A single backslash is
            // written as two between quotes; a reader that took the closing quote as escaped would
            // run on into "end".
            parser->Parse(TokenWriter(machine).Join({ "Set", "/a", value, "end" }), tokens);
            EXPECT_EQ(tokens, (Tokens { "Set", "/a", value, "end" })) << value;
        }
    }
    // A parser that never quotes reads quotes as ordinary characters.
    Tokens tokens;
    ErrorParser().Parse("Set^\"a^b\"", tokens);
    EXPECT_EQ(tokens, (Tokens { "Set", "\"a", "b\"" }));
}
