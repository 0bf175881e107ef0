#pragma once

#include <locale.h>

namespace TQ2 {

// Runs Lua's number conversions (tostring, tonumber, the lexer's fallback)
// in the classic locale for one scope, whatever locale the application set,
// so script texts read and print numbers the same everywhere.
class ClassicLocaleScope
{
public:
    ClassicLocaleScope();
    ~ClassicLocaleScope();
    ClassicLocaleScope(const ClassicLocaleScope&) = delete;
    ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

private:
    locale_t m_previous;
};

} // namespace TQ2
