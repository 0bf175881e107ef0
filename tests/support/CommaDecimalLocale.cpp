/*
 * The constructor tries two spellings of one locale and switches both the C and C++ sides or
 * neither; the destructor restores them only after a full switch.
 */
#include "CommaDecimalLocale.h"

namespace QuillonTest {

CommaDecimalLocale::CommaDecimalLocale()
    : m_previousC(std::setlocale(LC_ALL, nullptr))
{
    for (const char* name : { "de_DE.UTF-8", "de_DE.utf8" }) {
        if (std::setlocale(LC_ALL, name) == nullptr)
            continue;
        try {
            std::locale::global(std::locale(name));
            m_active = true;
            return;
        } catch (const std::runtime_error&) {
            std::setlocale(LC_ALL, m_previousC.c_str());
        }
    }
}

CommaDecimalLocale::~CommaDecimalLocale()
{
    if (!m_active)
        return;
    std::locale::global(m_previousCpp);
    // Restoring a named C++ locale also sets the C one, so this has to come last.
    std::setlocale(LC_ALL, m_previousC.c_str());
}

} // namespace QuillonTest
