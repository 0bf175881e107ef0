#include "wire/IParser.h"

#include "wire/Conversions.h"

namespace Vexlink3 {

void IParser::Parse(const std::string& input, std::vector<std::string>& tokens, std::uint32_t fieldLimit) const
{
    const bool preprocess = NeedsPreprocess() && PreprocessChanges(input);
    const std::string preprocessed = preprocess ? Preprocess(input) : std::string();
    const std::string& text = preprocess ? preprocessed : input;
    const char separator = GetFieldSeparator();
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
