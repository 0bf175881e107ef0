/*
 * Switches Qt's default locale to German when the base class is active; m_previousDefault, made
 * before the constructor's body, holds the earlier default.
 */
#include "QtCommaDecimalLocale.h"

namespace QuillonAppTest {

QtCommaDecimalLocale::QtCommaDecimalLocale()
{
    if (active())
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

QtCommaDecimalLocale::~QtCommaDecimalLocale()
{
    QLocale::setDefault(m_previousDefault);
}

} // namespace QuillonAppTest
