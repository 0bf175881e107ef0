/*
 * Compares Vorp::parseJson() with Qt's own parser, on texts that repeat member names and on texts
 * that do not. Some results are written out in tables, others are taken from
 * QJsonDocument::fromJson() on the same text. Documents, error codes and error offsets all have to
 * agree, so callers can use either parser and see the same outcome. Two helpers build the long
 * texts, one repeating a name side by side and one repeating it at each depth.
 */
#include "core/JsonParser.h"

#include <QtCore/QJsonParseError>

#include <gtest/gtest.h>

#include <string>

// Qt's parser leaked the object or array a repeated member replaced: under
// the leak check every case here fails the program at exit unless the text
// reaches Qt without it. The documents are Qt's: the last member wins.
TEST(JsonParserTest, RepeatedMembersParseAsQtParsesThemWithoutALeak)
{
    // QJsonObject keeps its members sorted by name, so the first case expects dyn before name
    // although the text has them the other way round.
    const struct
    {
        const char* text;
        const char* parsed; // compact; empty: refused
        QJsonParseError::ParseError error;
        int offset;
    } cases[] = {
        { R"({"name":"A","dyn":{"threshold":0.2},"dyn":{"threshold":0.3}})", R"({"dyn":{"threshold":0.3},"name":"A"})",
            QJsonParseError::NoError, 0 },
        { R"({"a":[1,{"b":{},"b":[2]}],"a":{"c":{"d":1},"c":2},"a":[3]})", R"({"a":[3]})", QJsonParseError::NoError,
            0 },
        { R"({"a":{"b":{"c":1},"b":{"c":2}},"a":{"b":{"c":3},"b":{"c":4}}})", R"({"a":{"b":{"c":4}}})",
            QJsonParseError::NoError, 0 },
        { R"([{"a":{},"a":{}},{"a":[],"a":[]}])", R"([{"a":{}},{"a":[]}])", QJsonParseError::NoError, 0 },
        { R"({"\u0061":{"x":1},"a":5})", R"({"a":5})", QJsonParseError::NoError, 0 },
        { R"({"\ud83c\udfb5\\":{"x":1},"\ud83c\udfb5\u005c":5})", "{\"\U0001F3B5\\\\\":5}", QJsonParseError::NoError,
            0 },
        { R"({"a":"}{","a":{"k":"]\"["},"a":{"z":1}})", R"({"a":{"z":1}})", QJsonParseError::NoError, 0 },
        { R"({"a":1,"a":{"k":1}})", R"({"a":{"k":1}})", QJsonParseError::NoError, 0 },
        // A replaced value is judged where it stands, as Qt judges it.
        { R"({"a":{bad},"a":1})", "", QJsonParseError::UnterminatedObject, 7 },
        { R"({"a":{"q":1},"a":1)", "", QJsonParseError::TerminationByNumber, 18 },
    };
    for (const auto& c : cases) {
        QJsonParseError error {};
        const QJsonDocument document = Vorp::parseJson(QByteArray(c.text), &error);
        // A refused text gives a null document, whose toJson() is empty, and that matches the
        // empty parsed text of the refused cases.
        EXPECT_EQ(document.toJson(QJsonDocument::Compact).toStdString(), c.parsed) << c.text;
        EXPECT_EQ(error.error, c.error) << c.text;
        // Offsets count from 0. In the case with {bad}, b is at 6 and the offset 7 is just behind
        // it; the unclosed text is 18 bytes long and is refused at its end, 18.
        EXPECT_EQ(error.offset, c.offset) << c.text;
    }
}

TEST(JsonParserTest, NestingIsBoundAsQtBindsIt)
{
    // The last depth accepted and the first one refused. At 1025 opening brackets the error is
    // DeepNesting and isArray() turns false.
    for (const int depth : { 1024, 1025 }) {
        const std::string text = std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']');
        QJsonParseError error {};
        const QJsonDocument document = Vorp::parseJson(QByteArray::fromStdString(text), &error);
        EXPECT_EQ(error.error, depth > 1024 ? QJsonParseError::DeepNesting : QJsonParseError::NoError) << depth;
        EXPECT_EQ(document.isArray(), depth <= 1024) << depth;
    }
}

// Without a repeated name the document, the error and its offset are Qt's.
TEST(JsonParserTest, TextWithoutRepeatedNamesReadsAsQtReadsIt)
{
    const char* const texts[] = {
        R"({"\ud800":{"x":1},"\udc00":1})",
        R"({"\ud800":{"x":1},"\ud800\udc00":[2],"\udc00\ud800":3})",
        R"({"\u00e9":{"a":1},"\u00c3\u00a9":2,"e":3})",
        "{\"\xf0\x9f\x8e\xb5\":{\"x\":1},\"\\ud83c\":2,\"\\udfb5\":3}",
        R"({"":{"":{"":[]}},"\u0000":1," ":2})",
        R"([{"a":1},{"a":{"a":2}},[{"a":[{"a":3}]}],{"b":{},"a":[]}])",
        R"({"#0#0":1,"#0#":{"#1#":2},"a":{"b":"\"a\":1,\"a\":2"}})",
        R"({"a\"b":1,"a\\b":2,"a\/b":3,"a\qb":4})",
        "{\"a\":1,\"\xc3\":2}",
        R"({"a":1,"b":2,)",
        R"({"\ud800":{"x":1},"\u12g4":1})",
        R"([{"a":1},{"a":2}] x)",
        "",
        "5",
    };
    for (const char* text : texts) {
        QJsonParseError expectedError {};
        // Qt's answer is worked out in the same run, so the expectation follows the Qt in use and
        // not a fixed table.
        const QJsonDocument expected = QJsonDocument::fromJson(QByteArray(text), &expectedError);
        QJsonParseError error {};
        const QJsonDocument document = Vorp::parseJson(QByteArray(text), &error);
        EXPECT_EQ(document, expected) << text << "\n  " << document.toJson(QJsonDocument::Compact).toStdString();
        EXPECT_EQ(error.error, expectedError.error) << text;
        EXPECT_EQ(error.offset, expectedError.offset) << text;
    }
}

// Takes the name as JSON source with its quotes, so that escaped spellings can be passed. With "a"
// and 3 it gives {"a":1,"a":2,"a":3}; the values count up from 1, so the one that must win equals
// times.
std::string repeatedMembersText(const std::string& name, int times)
{
    std::string text = "{";
    for (int n = 1; n <= times; ++n)
        text += (n > 1 ? "," : "") + name + ":" + std::to_string(n);
    return text + "}";
}

// Opens all levels first and then closes them from the inside out, adding a second k to each.
// Depth 2 gives {"k":{"k":0,"k":{"x":0}},"k":{"x":1}}, so only the outermost replacement, with the
// value depth - 1, may survive.
std::string nestedRepeatsText(int depth)
{
    std::string text;
    for (int level = 0; level < depth; ++level)
        text += R"({"k":)";
    text += "0";
    // The first brace closes the new value of k, the second the level it belongs to.
    for (int level = 0; level < depth; ++level)
        text += R"(,"k":{"x":)" + std::to_string(level) + "}}";
    return text;
}

// Where a name repeats, its last member wins, at any depth and however often
// it repeats; nothing of a replaced member stays or leaks.
TEST(JsonParserTest, TheLastMemberOfARepeatedNameWins)
{
    const std::string seventeen = repeatedMembersText(R"("a")", 17);
    const std::string fortyEscaped = repeatedMembersText(R"("\u0061")", 40);
    // 1000 levels and the small object inside the innermost one make 1001, still below the 1024
    // that are accepted. The winner is {"x":999}.
    const std::string nested = nestedRepeatsText(1000);
    const struct
    {
        std::string text;
        std::string expected;
    } cases[] = {
        { seventeen, R"({"a":17})" },
        { repeatedMembersText(R"("")", 16), R"({"":16})" },
        { fortyEscaped, R"({"a":40})" },
        { R"({"a":{"x":1},"b":2,"a":{"y":2},"a":[3],"a":{"z":3}})", R"({"a":{"z":3},"b":2})" },
        { R"([[{"a":{"b":{"c":{},"c":1},"b":{"c":[],"c":{"d":2}}},"a":{"e":[{"f":1,"f":{"g":2}}]}}]])",
            R"([[{"a":{"e":[{"f":{"g":2}}]}}]])" },
        { R"({"x":[{"a":1,"a":2},{"b":{"c":{"d":1,"d":{"e":2}}}}],"x":[0,{"a":{},"a":[{"q":1,"q":2}]}]})",
            R"({"x":[0,{"a":[{"q":2}]}]})" },
        { R"({"\ud800":{"x":1},"\udc00":1,"\ud800":{"y":2}})", R"({"\ud800":{"y":2},"\udc00":1})" },
        { R"({"\ud83c\udfb5":{"x":1},"🎵":2,"\u00e9":[1],"é":3})", R"({"🎵":2,"é":3})" },
        { R"({"#0#0":"real","#0#":1,"a":{"in":1},"a":2,"#1#0":"real too"})",
            R"({"#0#0":"real","#0#":1,"#1#0":"real too","a":2})" },
        { R"({"":{"":1,"":2},"":{"":{"":3},"":{"":4}}})", R"({"":{"":{"":4}}})" },
        { nested, R"({"k":{"x":999}})" },
        { R"({"\n":1,"\u000a":2,"\/":3,"/":4,"\uD800":5,"\ud800":6,"\ud83d\ude00x":7,"😀x":8,"\"q":9,"\u0022q":10})",
            R"({"\n":2,"/":4,"\ud800":6,"😀x":8,"\"q":10})" },
        // Escapes Qt takes beyond JSON's own, as Qt reads them.
        { R"({"\x":1,"\x":{"y":2}})", R"({"\x":{"y":2}})" },
        { "{\"a\\u0062\":1,\"ab\":2,\"\\u0001\":3,\"\x01\":[4]}", R"({"ab":2,"\u0001":[4]})" },
    };
    for (const auto& c : cases) {
        QJsonParseError error {};
        const QJsonDocument document = Vorp::parseJson(QByteArray::fromStdString(c.text), &error);
        // The expected text is parsed as well, so neither the order of its members nor the way a
        // character is escaped matters to the comparison.
        const QJsonDocument expected = QJsonDocument::fromJson(QByteArray::fromStdString(c.expected));
        // Guards the table: a mistyped expected text would give a null document, and a wrongly
        // refused text would then compare equal to it.
        ASSERT_FALSE(expected.isNull()) << c.expected;
        EXPECT_EQ(error.error, QJsonParseError::NoError) << c.text.substr(0, 200);
        EXPECT_EQ(document, expected) << c.text.substr(0, 200) << "\n  "
                                      << document.toJson(QJsonDocument::Compact).left(200).toStdString();
    }
}

// A text with repeated names that Qt refuses is refused where Qt refuses it,
// however the replaced members are named.
TEST(JsonParserTest, RepeatedNamesMoveNoError)
{
    // Each text repeats a name and is broken as well: behind the repeats, inside a value or in the
    // spelling of a name.
    const char* const texts[] = {
        R"({"a":1,"a":2,"a":3 )",
        R"({"a":{"b":1},"a":{"c":2}, x})",
        R"({"a":1,"a":[1,2,],"b":2})",
        R"({"":1,"":2,"" 3})",
        R"({"\u0061":1,"a":2,"\u00zz":3})",
        "{\"\xc3\":1,\"\xc3\":2}",
        "{\"a\":1,\"a\":2,\"\xc3\":3}",
        R"({"\ud800":1,"\ud800":2,"b":tru})",
        R"({"\u12":1,"a":2,"\u12":3})",
    };
    for (const char* text : texts) {
        QJsonParseError expectedError {};
        // Only the error is wanted here; the document is dropped.
        QJsonDocument::fromJson(QByteArray(text), &expectedError);
        // Makes sure that Qt does refuse the text, as otherwise the case would prove nothing.
        ASSERT_NE(expectedError.error, QJsonParseError::NoError) << text;
        QJsonParseError error {};
        EXPECT_TRUE(Vorp::parseJson(QByteArray(text), &error).isNull()) << text;
        EXPECT_EQ(error.error, expectedError.error) << text;
        // The offset counts in the caller's text, so whatever parseJson() does to repeated members
        // on the way must not shift it.
        EXPECT_EQ(error.offset, expectedError.offset) << text;
    }
}
