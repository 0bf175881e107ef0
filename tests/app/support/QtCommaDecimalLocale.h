#pragma once

#include "CommaDecimalLocale.h"

#include <QtCore/QLocale>

namespace QuillonAppTest {

// The comma-decimal locale for Qt code: the C and C++ locales (which a
// QCoreApplication resets when it is made, so this comes after it) and Qt's
// default QLocale, all three for the object's lifetime.
class QtCommaDecimalLocale : public QuillonTest::CommaDecimalLocale
{
public:
    QtCommaDecimalLocale();
    ~QtCommaDecimalLocale();

private:
    QLocale m_previousDefault;
};

} // namespace QuillonAppTest

// As QUILLON_USE_COMMA_DECIMAL_LOCALE(), with Qt's default locale as well.
#define QUILLON_USE_QT_COMMA_DECIMAL_LOCALE()                                                                          \
    ::QuillonAppTest::QtCommaDecimalLocale quillonQtCommaLocale;                                                       \
    if (!quillonQtCommaLocale.active()) {                                                                              \
        if (std::getenv("CI") != nullptr)                                                                              \
            FAIL() << "locale de_DE.UTF-8 missing: run scripts/setup-deps";                                            \
        GTEST_SKIP() << "locale de_DE.UTF-8 missing: run scripts/setup-deps";                                          \
    }
