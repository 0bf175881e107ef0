/*
 * Writes tokens so that a separator inside one cannot be taken for a field boundary. AppendQuoted
 * does the work for Quote and Join, and a parser without a path separator turns quoting off.
 */
#include "wire/TokenWriter.h"

namespace Vexlink3 {

std::string TokenWriter::SpecialCharacters() const
{
    if (!m_quoting)
        return std::string();
    return std::string { m_separator, '"', '\\' };
}

void TokenWriter::AppendQuoted(std::string_view token, std::string& line) const
{
    bool special = false;
    if (m_quoting) {
        for (char c : token) {
            if (c == m_separator || c == '"' || c == '\\') {
                special = true;
                break;
            }
        }
    }
    if (!special) {
        line.append(token.data(), token.size());
        return;
    }
    line += '"';
    // Inside quotes only the quote and the backslash need escaping: a^b becomes "a^b", and a"b
    // becomes "a\"b".
    for (char c : token) {
        if (c == '"' || c == '\\')
            line += '\\';
        line += c;
    }
    line += '"';
}

std::string TokenWriter::Quote(std::string_view token) const
{
    std::string line;
    AppendQuoted(token, line);
    return line;
}

std::string TokenWriter::Join(const std::vector<std::string>& tokens) const
{
    std::size_t total = tokens.size();
    for (const std::string& token : tokens)
        total += token.size();
    std::string line;
    // The size counts texts and separators, with a little room for quoting; heavier quoting just
    // makes the string grow.
    line.reserve(total + 8);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i > 0)
            line += m_separator;
        AppendQuoted(tokens[i], line);
    }
    return line;
}

} // namespace Vexlink3
