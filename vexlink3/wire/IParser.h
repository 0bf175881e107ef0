#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Vexlink3 {

// Splits one line into fields. The subclasses only choose the separators and
// the preprocessing; the splitting rule is the same for every parser.
class IParser
{
public:
    static constexpr std::uint32_t NoLimit = std::numeric_limits<std::uint32_t>::max();

    virtual ~IParser() = default;

    // Appends the fields of the text; past the field limit the rest of the
    // text becomes the last field verbatim. Every field ends up trimmed. A
    // parser that quotes when writing (it has a path separator) reads a field
    // its writer quoted back as it was before quoting.
    void Parse(const std::string& text, std::vector<std::string>& tokens, std::uint32_t fieldLimit = NoLimit) const;

    virtual char GetPathSeparator() const = 0;
    virtual char GetFieldSeparator() const = 0;
    virtual bool NeedsPreprocess() const { return false; }
    virtual std::string Preprocess(const std::string& text) const { return text; }

protected:
    // Lets a parser skip the copy of Preprocess when it would change nothing.
    virtual bool PreprocessChanges(const std::string&) const { return true; }
};

} // namespace Vexlink3
