#pragma once

#include <locale>
#include <sstream>
#include <string>

namespace TQ2 {

// Text streams for parsing and building texts. Both use the classic locale,
// whatever the process's global locale is, so numbers always use a point.
class VexStringIStream : public std::istringstream
{
public:
    explicit VexStringIStream(const std::string& text)
        : std::istringstream(text)
    {
        imbue(std::locale::classic());
    }
    ~VexStringIStream() override = default;
};

class VexStringOStream : public std::ostringstream
{
public:
    VexStringOStream() { imbue(std::locale::classic()); }
    ~VexStringOStream() override = default;
};

} // namespace TQ2
