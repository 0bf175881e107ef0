#include "QtCommaDecimalLocale.h"

#include <QtCore/QLocale>

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

// The application object already exists (the test main made it), so a
// comma-decimal locale set afterwards must hold for C, C++ and Qt alike.
TEST(QtLocaleTest, CommaDecimalLocaleHoldsForCAndCppAndQt)
{
    QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();

    char c[16];
    std::snprintf(c, sizeof c, "%.1f", 1.5);
    EXPECT_STREQ(c, "1,5");

    std::ostringstream cpp;
    cpp.imbue(std::locale());
    cpp << std::showpoint << 1.5;
    EXPECT_EQ(cpp.str().substr(0, 3), "1,5");

    EXPECT_EQ(QLocale().toString(1.5).toStdString(), "1,5");
}

TEST(QtLocaleTest, LeavingTheScopeRestoresQtsDefault)
{
    const QLocale before;
    {
        QUILLON_USE_QT_COMMA_DECIMAL_LOCALE();
    }
    EXPECT_EQ(QLocale(), before);
}
