#pragma once

#include "wire/IParser.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vexlink3 {

// Joins tokens into a line with the separators and quoting of its parser.
class TokenWriter
{
public:
    explicit TokenWriter(const IParser& parser)
        : m_separator(parser.GetFieldSeparator())
        , m_quoting(parser.GetPathSeparator() != 0)
    { }

    std::string Join(const std::vector<std::string>& tokens) const;
    // Appends the written form of one token.
    void AppendQuoted(std::string_view token, std::string& line) const;
    std::string Quote(std::string_view token) const;
    // Characters that make a token quoted; empty when the parser never quotes.
    std::string SpecialCharacters() const;
    char GetFieldSeparator() const { return m_separator; }

private:
    char m_separator;
    bool m_quoting;
};

} // namespace Vexlink3
