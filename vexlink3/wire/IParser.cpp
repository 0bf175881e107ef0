#include "wire/IParser.h"

#include "wire/Conversions.h"

namespace Vexlink3 {

namespace {

// A token as a quoting writer wrote it: a double quote, the text with every
// double quote and backslash escaped, a closing double quote and then only
// blanks up to the separator or the end. Such a writer quotes only a text
// holding a separator, a double quote or a backslash, so a quoted text
// without any of them (an error text in its own quotes) is not one. Gives the
// index after the closing quote, or npos.
std::size_t ReadQuoted(const std::string& text, std::size_t start, char separator, std::string& content)
{
    const std::size_t size = text.size();
    std::string inner;
    bool special = false;
    std::size_t i = start + 1;
    while (i < size && text[i] != '"') {
        if (text[i] == '\\') {
            if (i + 1 >= size)
                return std::string::npos;
            special = special || text[i + 1] == '"' || text[i + 1] == '\\';
            inner += text[i + 1];
            i += 2;
            continue;
        }
        special = special || text[i] == separator;
        inner += text[i];
        ++i;
    }
    if (i >= size || !special)
        return std::string::npos;
    const std::size_t after = i + 1;
    std::size_t next = after;
    while (next < size && IsBlank(text[next]))
        ++next;
    if (next < size && text[next] != separator)
        return std::string::npos;
    content.append(inner);
    return after;
}

} // namespace

void IParser::Parse(const std::string& input, std::vector<std::string>& tokens, std::uint32_t fieldLimit) const
{
    const bool preprocess = NeedsPreprocess() && PreprocessChanges(input);
    const std::string preprocessed = preprocess ? Preprocess(input) : std::string();
    const std::string& text = preprocess ? preprocessed : input;
    const char separator = GetFieldSeparator();
    const bool quoting = GetPathSeparator() != 0;
    const std::size_t size = text.size();

    std::string token;
    bool atTokenStart = true;
    std::size_t i = 0;
    while (i < size) {
        if (fieldLimit != NoLimit && tokens.size() >= fieldLimit) {
            // Past the limit the rest is one field, taken as it stands.
            token.append(text, i, std::string::npos);
            break;
        }
        const char c = text[i];
        if (atTokenStart) {
            if (IsBlank(c)) {
                ++i;
                continue;
            }
            atTokenStart = false;
            if (c == '"' && quoting) {
                const std::size_t after = ReadQuoted(text, i, separator, token);
                if (after != std::string::npos) {
                    i = after;
                    continue;
                }
            }
        }
        if (c == '\\') {
            // The escaped character is kept whatever it is; a trailing
            // backslash escapes nothing and vanishes.
            if (i + 1 < size)
                token += text[i + 1];
            i += 2;
        } else if (c == separator) {
            tokens.push_back(std::move(token));
            token.clear();
            atTokenStart = true;
            ++i;
        } else {
            std::size_t end = i + 1;
            while (end < size && text[end] != separator && text[end] != '\\')
                ++end;
            token.append(text, i, end - i);
            i = end;
        }
    }
    tokens.push_back(std::move(token));
    for (std::string& t : tokens)
        TrimInPlace(t);
}

} // namespace Vexlink3
