/*
 * Checks SecretStore when it keeps the pass phrase in a file: the choice of that file, its
 * permissions and replacement, the move of old settings keys, and files it cannot write or will
 * not use. Here load and setPassPhrase have done their work when they return, so the cases check
 * at once without waiting. The file and both settings stores are shared between store objects,
 * which lets a second object stand for a later run.
 */
#include "core/SecretStore.h"
#include "ApplicationSettingsTest.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The second place an old pass phrase may be in, apart from the default QSettings. QSettings
// cannot be copied, so returning it by value relies on building it directly in the return
// expression.
QSettings wapSettings()
{
    return QSettings(QStringLiteral("CorvanePro"), QStringLiteral("KWDConnect"));
}

QByteArray fileContent()
{
    QFile file(Vorp::SecretStore::filePath());
    // The marker tells a file that cannot be opened from one that is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class SecretStoreFileTest : public QuillonAppTest::ApplicationSettingsTest
{
protected:
};

} // namespace

TEST_F(SecretStoreFileTest, WithoutABusTheFileIsChosenAtOnce)
{
    Vorp::SecretStore store;
    QSignalSpy loaded(&store, &Vorp::SecretStore::loaded);
    store.load();
    EXPECT_EQ(store.backend(), Vorp::SecretStore::Backend::File);
    EXPECT_TRUE(store.isLoaded());
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_EQ(loaded.at(0).at(0).toString(), QString());
}

TEST_F(SecretStoreFileTest, AnAutolaunchAddressIsNotTried)
{
    // This form asks for a bus to be launched instead of naming a running one; the store must
    // settle for the file within load().
    qputenv("DBUS_SESSION_BUS_ADDRESS", "autolaunch:");
    Vorp::SecretStore store;
    store.load();
    EXPECT_EQ(store.backend(), Vorp::SecretStore::Backend::File);
}

TEST_F(SecretStoreFileTest, TheFileIsTheUsersAloneAndReplacedWhole)
{
    Vorp::SecretStore store;
    store.load();
    store.setPassPhrase(QStringLiteral("first"));

    const QString path = Vorp::SecretStore::filePath();
    struct stat status
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    // The mask drops the file type bits; 0600 leaves reading and writing to the owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // A reader holding the old file keeps it whole: the new value arrives
    // as a new file renamed into place.
    const QString link = path + QStringLiteral(".link");
    // A hard link names the same file, not the path. Writing in place would show through it, while
    // a rename over the path leaves "first" readable here.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
    store.setPassPhrase(QStringLiteral("second, longer"));

    QFile old(link);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("first"));
    EXPECT_EQ(fileContent(), QByteArray("second, longer"));
    // The replacement is a new file with a mode of its own, so the check of the first one does not
    // cover it.
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(SecretStoreFileTest, AValueSetBeforeTheLoadWins)
{
    {
        Vorp::SecretStore store;
        store.load();
        store.setPassPhrase(QStringLiteral("stored"));
    }
    // load() is not called on this store. The file still holds "stored", and the setter alone must
    // make the new value current and write it.
    Vorp::SecretStore store;
    store.setPassPhrase(QStringLiteral("newer"));
    EXPECT_EQ(store.passPhrase(), QStringLiteral("newer"));
    EXPECT_EQ(fileContent(), QByteArray("newer"));
}

TEST_F(SecretStoreFileTest, OldSettingsKeysMoveIntoTheStoreAndAreRemoved)
{
    struct Case
    {
        QString userKey;
        QString wapKey;
        QString expected;
    };
    // The user's key wins when both are filled; an empty one gives way to the other.
    const Case cases[] = {
        { QStringLiteral("from user"), QStringLiteral("from wap"), QStringLiteral("from user") },
        { QString(), QStringLiteral("from wap"), QStringLiteral("from wap") },
        { QStringLiteral("from user"), QString(), QStringLiteral("from user") },
    };
    for (const Case& c : cases) {
        // The round before left its value in the file, where load would find it ahead of the keys
        // under test.
        QFile::remove(Vorp::SecretStore::filePath());
        // A null string still creates the key, so the checks below also cover the removal of an
        // empty one.
        QSettings().setValue(QStringLiteral("PASSWORD"), c.userKey);
        wapSettings().setValue(QStringLiteral("WAP/Pwd"), c.wapKey);
        // A neighbour in the same group, to show that only the password key is removed.
        wapSettings().setValue(QStringLiteral("WAP/SSID"), QStringLiteral("kept"));

        Vorp::SecretStore store;
        store.load();
        EXPECT_EQ(store.passPhrase(), c.expected);
        EXPECT_EQ(fileContent(), c.expected.toUtf8());
        EXPECT_FALSE(QSettings().contains(QStringLiteral("PASSWORD")));
        EXPECT_FALSE(wapSettings().contains(QStringLiteral("WAP/Pwd")));
        EXPECT_EQ(wapSettings().value(QStringLiteral("WAP/SSID")).toString(), QStringLiteral("kept"));
    }
}

TEST_F(SecretStoreFileTest, AnUnwritableFolderKeepsTheOldKeys)
{
    QSettings().setValue(QStringLiteral("PASSWORD"), QStringLiteral("old"));
    const QString folder = QFileInfo(Vorp::SecretStore::filePath()).absolutePath();
    // Makes the parent only; the folder's own path has to stay free for the blocking file.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    // A file where the folder should be: nothing can be written below it.
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    Vorp::SecretStore store;
    store.load();
    EXPECT_EQ(store.passPhrase(), QStringLiteral("old"));
    // The value could not be written to the file, so this key is its only lasting copy.
    EXPECT_EQ(QSettings().value(QStringLiteral("PASSWORD")).toString(), QStringLiteral("old"));
}

TEST_F(SecretStoreFileTest, AnOversizedFileIsNotUsed)
{
    const QString path = Vorp::SecretStore::filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 1024 * 1024 + 1 is 1048577 bytes, one more than a mebibyte.
    file.write(QByteArray(1024 * 1024 + 1, 'x'));
    file.close();

    Vorp::SecretStore store;
    store.load();
    // Refusing the file still completes the load, with an empty pass phrase, so code waiting for
    // it can go on.
    EXPECT_TRUE(store.isLoaded());
    EXPECT_EQ(store.passPhrase(), QString());
}
