#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

namespace QuillonAppTest {

// Opens the default settings store the application uses, under the names it
// sets at start-up. No session bus is named, so the pass phrase goes to its
// file at once; a test that wants a bus makes its own. The bus address the
// case found is given back after it, whatever the case set meanwhile: the
// next case in the process sees the environment it would have seen alone.
class ApplicationSettingsTest : public testing::Test
{
protected:
    ApplicationSettingsTest()
        : m_hadBusAddress(qEnvironmentVariableIsSet(busAddressVariable))
        , m_busAddress(qgetenv(busAddressVariable))
    { }
    ~ApplicationSettingsTest() override
    {
        if (m_hadBusAddress)
            qputenv(busAddressVariable, m_busAddress);
        else
            qunsetenv(busAddressVariable);
    }

    void SetUp() override
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
        QCoreApplication::setApplicationName(QStringLiteral("Quillon"));
        qunsetenv(busAddressVariable);
    }

private:
    static constexpr const char* busAddressVariable = "DBUS_SESSION_BUS_ADDRESS";

    const bool m_hadBusAddress;
    const QByteArray m_busAddress;
};

} // namespace QuillonAppTest
