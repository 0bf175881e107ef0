/*
 * Runs SecretStore on a private session bus, with and without a keyring, and checks where the pass
 * phrase ends up. Without a keyring it goes to a file; with one, a value left in the settings or
 * in that file moves into the keychain and the old copy is removed. Answers may arrive later
 * through signals, so the helpers wait for them. A case that wants the keychain has to start the
 * keyring before its store loads.
 */
#include "PrivateSessionBus.h"
#include "core/AppSettings.h"
#include "core/SecretStore.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Each waits for an answer from the private bus; none of them waits out a
// bus time-out.
constexpr int answerMs = 10000;

class SecretStoreKeychainTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // These names decide which file a default QSettings opens, so they are set before a case
        // creates one.
        QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
        QCoreApplication::setApplicationName(QStringLiteral("Quillon"));
    }

    static bool load(Vorp::SecretStore& store)
    {
        // The spy is attached before load(), which may finish within the call. isLoaded() covers
        // that case, as wait() only notices signals that arrive while it runs.
        QSignalSpy loaded(&store, &Vorp::SecretStore::loaded);
        store.load();
        return store.isLoaded() || loaded.wait(answerMs);
    }

    static bool store(Vorp::SecretStore& store, const QString& value)
    {
        QSignalSpy stored(&store, &Vorp::SecretStore::stored);
        store.setPassPhrase(value);
        return stored.count() > 0 || stored.wait(answerMs);
    }

    // GoogleTest builds a new fixture for each case, so a keyring started in one does not carry
    // over through this member.
    QuillonAppTest::PrivateSessionBus bus;
};

} // namespace

TEST_F(SecretStoreKeychainTest, ABusWithoutAKeychainGivesTheFile)
{
    Vorp::SecretStore secrets;
    ASSERT_TRUE(load(secrets));
    EXPECT_EQ(secrets.backend(), Vorp::SecretStore::Backend::File);
    ASSERT_TRUE(store(secrets, QStringLiteral("kept in a file")));
    QFile file(Vorp::SecretStore::filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("kept in a file"));
}

TEST_F(SecretStoreKeychainTest, TheKeychainKeepsThePassPhraseWhenItAnswers)
{
    bus.startKeyring();
    QSettings().setValue(QStringLiteral("PASSWORD"), QStringLiteral("from the settings"));
    {
        Vorp::SecretStore secrets;
        ASSERT_TRUE(load(secrets));
        EXPECT_EQ(secrets.backend(), Vorp::SecretStore::Backend::Keychain);
        EXPECT_EQ(secrets.passPhrase(), QStringLiteral("from the settings"));
        // The value can be read once loaded, but the removal of the settings key is checked only
        // after the write was confirmed.
        QSignalSpy stored(&secrets, &Vorp::SecretStore::stored);
        ASSERT_TRUE(stored.count() > 0 || stored.wait(answerMs));
        EXPECT_FALSE(QSettings().contains(QStringLiteral("PASSWORD")));
        ASSERT_TRUE(store(secrets, QStringLiteral("in the keychain")));
    }
    EXPECT_FALSE(QFile::exists(Vorp::SecretStore::filePath()));

    // A second object holds nothing in memory, so the value it reports must come from the
    // keychain.
    Vorp::SecretStore next;
    ASSERT_TRUE(load(next));
    EXPECT_EQ(next.backend(), Vorp::SecretStore::Backend::Keychain);
    EXPECT_EQ(next.passPhrase(), QStringLiteral("in the keychain"));
}

TEST_F(SecretStoreKeychainTest, AFileLeftFromARunWithoutKeychainMovesIntoIt)
{
    {
        // No keyring runs yet, so this store writes the file that the later one has to move.
        Vorp::SecretStore earlier;
        ASSERT_TRUE(load(earlier));
        ASSERT_TRUE(store(earlier, QStringLiteral("from the file")));
    }
    ASSERT_TRUE(QFile::exists(Vorp::SecretStore::filePath()));
    bus.startKeyring();
    Vorp::SecretStore secrets;
    // Attached before the load, so a confirmation of the move that arrives while loading is
    // counted as well.
    QSignalSpy stored(&secrets, &Vorp::SecretStore::stored);
    ASSERT_TRUE(load(secrets));
    EXPECT_EQ(secrets.passPhrase(), QStringLiteral("from the file"));
    ASSERT_TRUE(stored.count() > 0 || stored.wait(answerMs));
    EXPECT_FALSE(QFile::exists(Vorp::SecretStore::filePath()));
}

// The settings' pass phrase is not known until the keychain has answered; it
// then arrives with a change, so a screen that read it early can take it.
TEST_F(SecretStoreKeychainTest, TheSettingsLearnThePassPhraseWhenTheKeychainAnswers)
{
    bus.startKeyring();
    {
        Vorp::SecretStore earlier;
        ASSERT_TRUE(load(earlier));
        ASSERT_TRUE(store(earlier, QStringLiteral("kept in the keychain")));
    }
    {
        Vorp::AppSettings settings;
        EXPECT_FALSE(settings.passwordKnown());
        EXPECT_EQ(settings.password(), QString());
        QSignalSpy changed(&settings, &Vorp::AppSettings::passwordChanged);
        ASSERT_TRUE(changed.wait(answerMs));
        EXPECT_TRUE(settings.passwordKnown());
        EXPECT_EQ(settings.password(), QStringLiteral("kept in the keychain"));
    }
    // The next case starts with a store of its own.
    delete &Vorp::SecretStore::shared();
}
