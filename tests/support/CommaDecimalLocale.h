#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <string>

namespace QuillonTest {

// Switches the C and C++ global locales to one that writes numbers with a
// decimal comma (de_DE.UTF-8, made by scripts/setup-deps) for its lifetime, so
// text paths can prove they ignore the locale.
class CommaDecimalLocale
{
public:
    CommaDecimalLocale();
    ~CommaDecimalLocale();
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    bool active() const { return m_active; }

private:
    std::string m_previousC;
    std::locale m_previousCpp;
    bool m_active = false;
};

} // namespace QuillonTest

// Enters the comma-decimal locale for the rest of the test. Without it the
// test is skipped on a developer's machine and fails under CI.
#define QUILLON_USE_COMMA_DECIMAL_LOCALE()                                                                             \
    ::QuillonTest::CommaDecimalLocale quillonCommaLocale;                                                              \
    if (!quillonCommaLocale.active()) {                                                                                \
        if (std::getenv("CI") != nullptr)                                                                              \
            FAIL() << "locale de_DE.UTF-8 missing: run scripts/setup-deps";                                           \
        GTEST_SKIP() << "locale de_DE.UTF-8 missing: run scripts/setup-deps";                                          \
    }
