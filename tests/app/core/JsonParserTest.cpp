#include "core/JsonParser.h"

#include <QtCore/QJsonParseError>

#include <gtest/gtest.h>

#include <string>

// Qt's parser leaked the object or array a repeated member replaced: under
// the leak check every case here fails the program at exit unless the text
// reaches Qt without it. The documents are Qt's: the last member wins.
TEST(JsonParserTest, RepeatedMembersParseAsQtParsesThemWithoutALeak)
{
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
        { R"({"\ud83c\udfb5\\":{"x":1},"\ud83c\udfb5\u005c":5})", "{\"\U0001F3B5\\\\\":5}", QJsonParseError::NoError, 0 },
        { R"({"a":"}{","a":{"k":"]\"["},"a":{"z":1}})", R"({"a":{"z":1}})", QJsonParseError::NoError, 0 },
        { R"({"a":1,"a":{"k":1}})", R"({"a":{"k":1}})", QJsonParseError::NoError, 0 },
        // A replaced value is judged where it stands, as Qt judges it.
        { R"({"a":{bad},"a":1})", "", QJsonParseError::UnterminatedObject, 7 },
        { R"({"a":{"q":1},"a":1)", "", QJsonParseError::TerminationByNumber, 18 },
    };
    for (const auto& c : cases) {
        QJsonParseError error {};
        const QJsonDocument document = Vorp::parseJson(QByteArray(c.text), &error);
        EXPECT_EQ(document.toJson(QJsonDocument::Compact).toStdString(), c.parsed) << c.text;
        EXPECT_EQ(error.error, c.error) << c.text;
        EXPECT_EQ(error.offset, c.offset) << c.text;
    }
}

TEST(JsonParserTest, NestingIsBoundAsQtBindsIt)
{
    for (const int depth : { 1024, 1025 }) {
        const std::string text = std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']');
        QJsonParseError error {};
        const QJsonDocument document = Vorp::parseJson(QByteArray::fromStdString(text), &error);
        EXPECT_EQ(error.error, depth > 1024 ? QJsonParseError::DeepNesting : QJsonParseError::NoError) << depth;
        EXPECT_EQ(document.isArray(), depth <= 1024) << depth;
    }
}
