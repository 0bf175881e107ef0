#pragma once

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

namespace QuillonAppTest {

// Opens the default settings store the application uses, under the names it
// sets at start-up. No session bus is named, so the pass phrase goes to its
// file at once; a test that wants a bus makes its own.
class ApplicationSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
        QCoreApplication::setApplicationName(QStringLiteral("Quillon"));
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
};

} // namespace QuillonAppTest
