/*
 * Checks how service addresses and identifiers are read from the settings: empty when unset,
 * refused unless HTTPS or plain HTTP to the local machine, each key tied to its own getter, and a
 * refusal logged once. The getters are static, so a case stores a value and then simply asks. For
 * the log, the last case swaps the process-wide message handler and collects warnings in variables
 * of this namespace.
 */
#include "core/Endpoints.h"
#include "ApplicationSettingsTest.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSettings>

#include <gtest/gtest.h>

namespace {

class EndpointsTest : public QuillonAppTest::ApplicationSettingsTest
{
protected:
    static void set(const QString& key, const QString& value)
    {
        // The group prefix is added here, so cases name the bare key.
        QSettings().setValue(QStringLiteral("Endpoints/") + key, value);
    }
};

// Outside any fixture because a Qt message handler is a plain function and cannot capture. Nothing
// resets these two, so another case that counts warnings has to clear them first.
int warningsLogged = 0;
QStringList warnings;

void countWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Other message types are dropped while this handler is installed.
    if (type == QtWarningMsg) {
        ++warningsLogged;
        warnings << text;
    }
}

} // namespace

TEST_F(EndpointsTest, NothingIsConfiguredByDefault)
{
    // Holds only while the store has no value under the group; unset gives an empty address, not a
    // built-in one.
    EXPECT_TRUE(Vorp::Endpoints::firmwareBaseUrl().isEmpty());
    EXPECT_TRUE(Vorp::Endpoints::updateFeedTestUrl().isEmpty());
    EXPECT_TRUE(Vorp::Endpoints::updateFeedReleaseUrl().isEmpty());
    EXPECT_TRUE(Vorp::Endpoints::analyticsUrl().isEmpty());
    EXPECT_TRUE(Vorp::Endpoints::helpVideoUrl().isEmpty());
    EXPECT_TRUE(Vorp::Endpoints::mixerFirmwarePageUrl().isEmpty());
    EXPECT_TRUE(Vorp::Endpoints::analyticsTrackingId().isEmpty());
    EXPECT_TRUE(Vorp::Endpoints::pushSenderId().isEmpty());
    EXPECT_TRUE(Vorp::Endpoints::organizationDomain().isEmpty());
}

TEST_F(EndpointsTest, OnlyHttpAndHttpsAddressesCount)
{
    struct Case
    {
        QString value;
        QString expected;
    };
    const Case cases[] = {
        { QStringLiteral("http://127.0.0.1:8080/fw/"), QStringLiteral("http://127.0.0.1:8080/fw/") },
        { QStringLiteral("https://updates.example/feed.xml"), QStringLiteral("https://updates.example/feed.xml") },
        { QStringLiteral("HTTP://127.0.0.1/x"), QStringLiteral("http://127.0.0.1/x") },
        { QStringLiteral("http://[::1]:8080/fw/"), QStringLiteral("http://[::1]:8080/fw/") },
        { QStringLiteral("http://localhost/fw/"), QStringLiteral("http://localhost/fw/") },
        // Plain HTTP anywhere but loopback: anyone on the path could change the download.
        { QStringLiteral("http://updates.example/fw/"), QString() },
        { QStringLiteral("http://10.0.0.5/fw/"), QString() },
        { QStringLiteral("http://127.0.0.1.example/fw/"), QString() },
        { QStringLiteral("ftp://127.0.0.1/fw/"), QString() },
        { QStringLiteral("file:///etc/passwd"), QString() },
        { QStringLiteral("javascript:alert(1)"), QString() },
        { QStringLiteral("127.0.0.1/fw"), QString() },
        { QStringLiteral("http://"), QString() },
        { QStringLiteral("  "), QString() },
    };
    // Each round overwrites the same key and expects the new answer, so the getter may not keep an
    // earlier one.
    for (const Case& c : cases) {
        set(QStringLiteral("FirmwareBaseUrl"), c.value);
        EXPECT_EQ(Vorp::Endpoints::firmwareBaseUrl().toString(), c.expected) << c.value.toStdString();
    }
}

TEST_F(EndpointsTest, EachKeyReadsItsOwnValue)
{
    set(QStringLiteral("FirmwareBaseUrl"), QStringLiteral("https://h/1"));
    set(QStringLiteral("UpdateFeedTestUrl"), QStringLiteral("https://h/2"));
    set(QStringLiteral("UpdateFeedReleaseUrl"), QStringLiteral("https://h/3"));
    set(QStringLiteral("AnalyticsUrl"), QStringLiteral("https://h/4"));
    set(QStringLiteral("HelpVideoUrl"), QStringLiteral("https://h/5"));
    set(QStringLiteral("MixerFirmwarePageUrl"), QStringLiteral("https://h/6"));
    set(QStringLiteral("AnalyticsTrackingId"), QStringLiteral("XY-000000000-1"));
    set(QStringLiteral("PushSenderId"), QStringLiteral("123"));
    set(QStringLiteral("OrganizationDomain"), QStringLiteral("example.org"));

    // The digit in each address is different, so a getter that reads a neighbour's key fails here.
    EXPECT_EQ(Vorp::Endpoints::firmwareBaseUrl(), QUrl(QStringLiteral("https://h/1")));
    EXPECT_EQ(Vorp::Endpoints::updateFeedTestUrl(), QUrl(QStringLiteral("https://h/2")));
    EXPECT_EQ(Vorp::Endpoints::updateFeedReleaseUrl(), QUrl(QStringLiteral("https://h/3")));
    EXPECT_EQ(Vorp::Endpoints::analyticsUrl(), QUrl(QStringLiteral("https://h/4")));
    EXPECT_EQ(Vorp::Endpoints::helpVideoUrl(), QUrl(QStringLiteral("https://h/5")));
    EXPECT_EQ(Vorp::Endpoints::mixerFirmwarePageUrl(), QUrl(QStringLiteral("https://h/6")));
    // The last three are plain texts: "123" is no web address and still comes back unchanged.
    EXPECT_EQ(Vorp::Endpoints::analyticsTrackingId(), QStringLiteral("XY-000000000-1"));
    EXPECT_EQ(Vorp::Endpoints::pushSenderId(), QStringLiteral("123"));
    EXPECT_EQ(Vorp::Endpoints::organizationDomain(), QStringLiteral("example.org"));
}

TEST_F(EndpointsTest, ARefusedAddressIsLoggedOnceWithItsKey)
{
    set(QStringLiteral("AnalyticsUrl"), QStringLiteral("ftp://127.0.0.1/collect"));
    // Kept so that it can be put back; the handler applies to the whole process, not just to this
    // case.
    const QtMessageHandler previous = qInstallMessageHandler(countWarnings);
    Vorp::Endpoints::analyticsUrl();
    // The same refusal a second time must add no second warning.
    Vorp::Endpoints::analyticsUrl();
    // Restored before the checks: a failing ASSERT_EQ leaves the function at once and would
    // otherwise leave the counting handler in place for later cases.
    qInstallMessageHandler(previous);
    // An assertion rather than an expectation, because front() below needs a list that is not
    // empty.
    ASSERT_EQ(warningsLogged, 1);
    EXPECT_TRUE(warnings.front().contains(QStringLiteral("AnalyticsUrl")));
    // The warning names the key but must not repeat the refused value, not even its scheme.
    EXPECT_FALSE(warnings.front().contains(QStringLiteral("ftp")));
}
