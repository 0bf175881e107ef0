/*
 * Checks the stored settings: defaults, keys, change signals, the limits on times, and the
 * separate place of the pass phrase. The cases look at the store through their own QSettings
 * objects, next to the AppSettings under test, to tell what was written from what is only held in
 * memory. Some clear the store behind a live object, others build a second object to read back
 * what the first one left.
 */
#include "core/AppSettings.h"
#include "ApplicationSettingsTest.h"
#include "core/SecretStore.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSettings>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace {

class AppSettingsTest : public QuillonAppTest::ApplicationSettingsTest
{
protected:
    void SetUp() override
    {
        // The base sets the organisation and application names; a default-constructed QSettings
        // needs them to open the same store as the code under test.
        ApplicationSettingsTest::SetUp();
        // No keychain here: the pass phrase goes to its file at once.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
};

} // namespace

TEST_F(AppSettingsTest, FirstRunGivesTheDefaultsAndWritesNothing)
{
    Vorp::AppSettings settings;
    EXPECT_EQ(settings.ssid(), QString());
    EXPECT_EQ(settings.password(), QString());
    EXPECT_EQ(settings.securityType(), 0);
    EXPECT_TRUE(settings.showMixerOnBoarding());
    EXPECT_TRUE(settings.showSpeakerOnBoarding());
    EXPECT_TRUE(settings.showSystemOnBoarding());
    EXPECT_TRUE(settings.showFirmwareWarning());
    // Checked after the getters, so neither construction nor reading may leave a default behind as
    // a key.
    EXPECT_TRUE(QSettings().allKeys().isEmpty());
}

TEST_F(AppSettingsTest, WritesTheKeyBeforeAnnouncingAndNothingForAnEqualValue)
{
    Vorp::AppSettings settings;
    QStringList seen;
    // The lambda runs inside the setter, while the signal is being emitted, and reads the store at
    // that moment. Had the key been written after the signal, the second entry would be empty
    // instead of "Stage".
    QObject::connect(&settings, &Vorp::AppSettings::ssidChanged,
        [&](const QString& ssid) { seen << ssid << QSettings().value(QStringLiteral("SSID")).toString(); });
    QObject::connect(&settings, &Vorp::AppSettings::showSpeakerOnBoardingChanged, [&](bool show) {
        // The two texts differ on purpose: the signal's false is printed as the number 0, while
        // the store gives back "false".
        seen << QString::number(show) << QSettings().value(QStringLiteral("SPKONBOARDING")).toString();
    });
    QObject::connect(&settings, &Vorp::AppSettings::securityTypeChanged, [&](int type) {
        seen << QString::number(type) << QSettings().value(QStringLiteral("SECURITYKEY")).toString();
    });

    settings.setSsid(QStringLiteral("Stage"));
    settings.setShowSpeakerOnBoarding(false);
    settings.setSecurityType(2);
    EXPECT_EQ(seen, (QStringList { "Stage", "Stage", "0", "false", "2", "2" }));

    seen.clear();
    // The object still holds its values while the store is empty, so any write by the calls below
    // would show up as a key.
    QSettings().clear();
    settings.setSsid(QStringLiteral("Stage"));
    settings.setShowSpeakerOnBoarding(false);
    settings.setSecurityType(2);
    // Not set before in this case, so true equals the default, which must count as no change too.
    settings.setShowMixerOnBoarding(true);
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_TRUE(QSettings().allKeys().isEmpty());
}

TEST_F(AppSettingsTest, StoredValuesComeBackInTheNextRun)
{
    {
        // The scope ends the first object before anything is read back.
        Vorp::AppSettings settings;
        settings.setSsid(QStringLiteral("Hall"));
        settings.setPassword(QStringLiteral("pass phrase"));
        settings.setSecurityType(1);
        settings.setShowSystemOnBoarding(false);
        settings.setShowFirmwareWarning(false);
    }
    // A new store with its own load, so the pass phrase has to come from what was saved and not
    // from the memory of the shared instance.
    Vorp::SecretStore fresh;
    fresh.load();
    EXPECT_EQ(fresh.passPhrase(), QStringLiteral("pass phrase"));

    Vorp::AppSettings settings;
    EXPECT_EQ(settings.ssid(), QStringLiteral("Hall"));
    EXPECT_EQ(settings.securityType(), 1);
    EXPECT_FALSE(settings.showSystemOnBoarding());
    EXPECT_FALSE(settings.showFirmwareWarning());
    // Left alone in the first run, so it still has its default.
    EXPECT_TRUE(settings.showMixerOnBoarding());
}

// The autosave's two times are read once at start; a negative or foreign
// value is held to the nearest sensible one rather than stopping the saves.
TEST_F(AppSettingsTest, AutosaveTimesComeFromTheSettings)
{
    const struct
    {
        // Null leaves the key out of the store.
        const char* stored;
        // -1 stands for the default of the key being tested, as each key has its own. A stored
        // text that is no number reads as 0, not as the default.
        int read;
    } cases[] = { { nullptr, -1 }, { "1200", 1200 }, { "0", 0 }, { "-5", 0 }, { "soon", 0 } };
    for (const auto& c : cases) {
        for (const QString& key : { Vorp::AppSettings::autosaveDelayKey, Vorp::AppSettings::autosaveCeilingKey }) {
            // Clears the other key as well, so each pass sees one stored value at most.
            QSettings().clear();
            if (c.stored != nullptr)
                QSettings().setValue(key, QString::fromLatin1(c.stored));
            const Vorp::AppSettings settings;
            const bool delay = key == Vorp::AppSettings::autosaveDelayKey;
            const int read = delay ? settings.autosaveDelayMs() : settings.autosaveCeilingMs();
            const int fallback
                = delay ? Vorp::AppSettings::defaultAutosaveDelayMs : Vorp::AppSettings::defaultAutosaveCeilingMs;
            EXPECT_EQ(read, c.read < 0 ? fallback : c.read) << key.toStdString() << " " << (c.stored ? c.stored : "");
        }
    }
}

// The mixer link's times are settings that tests shorten; a value that is
// no time, or a silence the keep-alive would not break, keeps the defaults.
TEST_F(AppSettingsTest, MixerLinkTimesComeFromTheSettings)
{
    // The caller hands in the defaults, so the expected numbers do not depend on constants of the
    // class.
    const Vorp::AppSettings::MixerLinkTimes defaults { 2000, 8000 };
    // The keep-alive must be shorter than the silence, after defaults have filled the gaps. "9000"
    // alone is held against the default silence of 8000 and fails, and then both times fall back,
    // not just the stored one. Equal times, as in the last row, fail as well. Zero, negative and
    // fractional texts count as no time.
    const struct
    {
        const char* keepAlive;
        const char* silence;
        int readKeepAlive;
        int readSilence;
    } cases[] = {
        { nullptr, nullptr, 2000, 8000 },
        { "250", "1500", 250, 1500 },
        { nullptr, "3000", 2000, 3000 },
        { "500", nullptr, 500, 8000 },
        { "0", "-1", 2000, 8000 },
        { "soon", "1.5", 2000, 8000 },
        { "9000", nullptr, 2000, 8000 },
        { "1000", "1000", 2000, 8000 },
    };
    for (const auto& c : cases) {
        QSettings().clear();
        if (c.keepAlive != nullptr)
            QSettings().setValue(Vorp::AppSettings::mixerKeepAliveKey, QString::fromLatin1(c.keepAlive));
        if (c.silence != nullptr)
            QSettings().setValue(Vorp::AppSettings::mixerSilenceKey, QString::fromLatin1(c.silence));
        // Asked of the class itself; no AppSettings object is needed.
        const Vorp::AppSettings::MixerLinkTimes read = Vorp::AppSettings::mixerLinkTimes(defaults);
        EXPECT_EQ(read.keepAliveMs, c.readKeepAlive) << (c.keepAlive ? c.keepAlive : "-") << " "
                                                     << (c.silence ? c.silence : "-");
        EXPECT_EQ(read.silenceMs, c.readSilence) << (c.keepAlive ? c.keepAlive : "-") << " "
                                                 << (c.silence ? c.silence : "-");
    }
}

TEST_F(AppSettingsTest, ThePassPhraseNeverReachesTheSettings)
{
    // A pass phrase already in the settings must still be found, so it is put there before the
    // object is built.
    QSettings().setValue(QStringLiteral("PASSWORD"), QStringLiteral("old secret"));
    Vorp::AppSettings settings;
    EXPECT_EQ(settings.password(), QStringLiteral("old secret"));
    QSignalSpy changed(&settings, &Vorp::AppSettings::passwordChanged);
    settings.setPassword(QStringLiteral("new secret"));
    // The repeat must stay silent, which the count of one below proves.
    settings.setPassword(QStringLiteral("new secret"));
    EXPECT_EQ(changed.count(), 1);
    // Setting the new phrase must also remove the old key, or the old secret would stay readable
    // in the settings.
    EXPECT_FALSE(QSettings().contains(QStringLiteral("PASSWORD")));
    EXPECT_EQ(Vorp::SecretStore::shared().passPhrase(), QStringLiteral("new secret"));
}
