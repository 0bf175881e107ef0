/*
 * Switches the calling thread to the C locale on construction and gives it back its previous
 * locale on destruction.
 */
#include "scripting/ClassicLocaleScope.h"

namespace TQ2 {

namespace {

locale_t classicLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

ClassicLocaleScope::ClassicLocaleScope()
    : m_previous(uselocale(classicLocale()))
{ }

ClassicLocaleScope::~ClassicLocaleScope()
{
    uselocale(m_previous);
}

} // namespace TQ2
