#include "core/SettingsFiles.h"
#include "TestFiles.h"
#include "core/FileProblems.h"

#include <QtCore/QSettings>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using Vorp::SettingsFiles;

namespace {

QString configFolder()
{
    return QFileInfo(SettingsFiles::organisationFile(QStringLiteral("x"))).path();
}

// A settings file of that many bytes: its keys, then a comment filling the rest.
void sizedFile(const QString& path, qint64 bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray keys = "[General]\nk=1\n;";
    file.write(keys);
    file.write(QByteArray(int(bytes - keys.size()), 'x'));
}

} // namespace

// The files are named as Qt names them: a wrong name would check one file
// and leave Qt to open another.
TEST(SettingsFilesTest, TheFilesAreTheOnesQtReads)
{
    const QString organisation = configFolder() + QStringLiteral("/Corvane.conf");
    QuillonAppTest::writeFile(organisation, "[General]\nk=1\n");
    {
        const QSettings store(QStringLiteral("Corvane"), QStringLiteral("Quillon"));
        EXPECT_EQ(store.fileName(), SettingsFiles::userFile(QStringLiteral("Corvane"), QStringLiteral("Quillon")));
        EXPECT_EQ(organisation, SettingsFiles::organisationFile(QStringLiteral("Corvane")));
        EXPECT_EQ(store.value(QStringLiteral("k")).toInt(), 1) << "the organisation's file is read as a fallback";
    }
    QFile::remove(organisation);
}

// A named pipe in a settings file's place held the start for ever; a link to
// a device had the device replaced by the settings written through it; a
// file of two million keys held it for minutes.
TEST(SettingsFilesTest, WhatCannotHoldSettingsIsSetAsideAndTheStoreStartsEmpty)
{
    const QString file = SettingsFiles::userFile(QStringLiteral("Corvane"), QStringLiteral("Quillon"));
    const QString organisation = SettingsFiles::organisationFile(QStringLiteral("CorvanePro"));
    const QString regular = configFolder() + QStringLiteral("/regular.conf");
    QuillonAppTest::writeFile(regular, "[General]\nk=1\n");
    const QString large = configFolder() + QStringLiteral("/large.conf");
    const struct
    {
        const char* name;
        QString path;
        std::function<void(const QString&)> make;
        bool refused;
    } cases[] = {
        { "a regular file", file, [](const QString& path) { QuillonAppTest::writeFile(path, "[General]\n"); }, false },
        { "no file", file, [](const QString&) {}, false },
        { "a link to a regular file", file, [&](const QString& path) { ASSERT_TRUE(QFile::link(regular, path)); },
            false },
        { "a named pipe", file,
            [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }, true },
        { "a folder", file, [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }, true },
        { "a link to a device", file,
            [](const QString& path) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path)); }, true },
        { "a link to nothing", file,
            [&](const QString& path) { ASSERT_TRUE(QFile::link(regular + QStringLiteral(".gone"), path)); }, true },
        { "a file at the bound", file, [](const QString& path) { sizedFile(path, SettingsFiles::largestFile); },
            false },
        { "a file past the bound", file, [](const QString& path) { sizedFile(path, SettingsFiles::largestFile + 1); },
            true },
        { "a link to a file past the bound", file,
            [&](const QString& path) {
                sizedFile(large, SettingsFiles::largestFile + 1);
                ASSERT_TRUE(QFile::link(large, path));
            },
            true },
        { "a named pipe for the organisation's file", organisation,
            [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir().mkpath(QFileInfo(c.path).path());
        c.make(c.path);
        const QStringList refused
            = SettingsFiles::setAsideUnusable({ { QStringLiteral("Corvane"), QStringLiteral("Quillon") },
                { QStringLiteral("CorvanePro"), QStringLiteral("KWDConnect") } });
        EXPECT_EQ(refused, c.refused ? QStringList { c.path } : QStringList());
        const QString notice = Vorp::FileProblems::shared()->message(c.path + QStringLiteral(" (read)"));
        if (c.refused) {
            EXPECT_TRUE(QFileInfo(c.path + QStringLiteral(".damaged")).isSymLink()
                || QFileInfo::exists(c.path + QStringLiteral(".damaged")));
            EXPECT_FALSE(QFileInfo(c.path).exists() || QFileInfo(c.path).isSymLink());
            EXPECT_TRUE(notice.contains(QStringLiteral("starts with its default settings"))) << notice.toStdString();
            // The store opens at once, empty, and is written to a file of its own.
            QSettings store(QStringLiteral("Corvane"), QStringLiteral("Quillon"));
            EXPECT_FALSE(store.contains(QStringLiteral("k")));
            store.setValue(QStringLiteral("k"), 2);
            store.sync();
            EXPECT_EQ(store.status(), QSettings::NoError);
        } else {
            EXPECT_TRUE(notice.isEmpty()) << notice.toStdString();
        }
        Vorp::FileProblems::forgetShared();
        for (const QString& path : { c.path, c.path + QStringLiteral(".damaged"), file })
            if (::unlink(QFile::encodeName(path).constData()) != 0)
                QDir(path).removeRecursively();
    }
    EXPECT_EQ(QuillonAppTest::readFile(regular), "[General]\nk=1\n") << "the link's target was left alone";
    EXPECT_EQ(QFileInfo(large).size(), SettingsFiles::largestFile + 1) << "the link's target was left alone";
}

namespace {

// A settings file of bytes bytes that others made: lines of keys that Qt
// writes escaped ("~" as "%7E"), then a comment to fill the rest.
void escapedKeysFile(const QString& path, qint64 bytes)
{
    QByteArray text = "[General]\n";
    for (int key = 0; text.size() + 80 < bytes; ++key)
        text += "k" + QByteArray::number(key) + QByteArray(60, '~') + "=1\n";
    text += ';';
    text += QByteArray(int(bytes - text.size()), 'x');
    QuillonAppTest::writeFile(path, text);
}

// Others' keys written as Qt writes a store, until the file falls short of
// bytes by less than a few hundred: each round adds half of what is left.
void writtenByTheStore(const QString& path, qint64 bytes)
{
    QSettings store(path, QSettings::IniFormat);
    constexpr int keyBytes = 120;
    for (int next = 0;;) {
        const int keys = int((bytes - QFileInfo(path).size() - 2 * keyBytes) / 2 / keyBytes);
        if (keys < 1)
            break;
        for (const int last = next + keys; next < last; ++next)
            store.setValue(QStringLiteral("Others/k%1").arg(next), QString(100, QLatin1Char('v')));
        store.sync();
    }
}

// The program's values: a dozen, each of length characters.
void writeOwnValues(int length)
{
    QSettings store(QStringLiteral("Corvane"), QStringLiteral("Quillon"));
    for (int key = 0; key < 12; ++key)
        store.setValue(QStringLiteral("Own/v%1").arg(key), QString(length, QLatin1Char('o')));
}

} // namespace

// The bound is for what others put in a settings file; what the program
// writes there it reads back at the next start. Qt rewrites the whole file
// (each key escaped its own way) and adds the program's values, so a file
// others made just within the bound came out past it, and the next start set
// it aside with every setting in it.
TEST(SettingsFilesTest, WhatTheProgramWritesItReadsBack)
{
    const QString file = SettingsFiles::userFile(QStringLiteral("Corvane"), QStringLiteral("Quillon"));
    const QString other = configFolder() + QStringLiteral("/other.conf");
    const qint64 bound = SettingsFiles::largestFile;
    const struct
    {
        const char* name;
        std::function<void(const QString&)> make;
        bool refused;
    } cases[] = {
        { "others' keys one byte short of the bound, that Qt writes larger",
            [&](const QString& path) { escapedKeysFile(path, bound - 1); }, true },
        { "others' keys that Qt writes larger, with room for the program's",
            [&](const QString& path) { escapedKeysFile(path, (bound - SettingsFiles::ownValuesRoom) / 3); }, false },
        // Others' keys at the largest taken: the program's values then fill the room.
        { "others' keys as Qt writes them, a comment filling the file to the bound",
            [&](const QString& path) {
                writtenByTheStore(other, bound - SettingsFiles::ownValuesRoom);
                QByteArray text = QuillonAppTest::readFile(other);
                QFile::remove(other);
                text += ';' + QByteArray(int(bound - text.size() - 1), 'x');
                QuillonAppTest::writeFile(path, text);
            },
            false },
        // As the program leaves it: past what others may take, within the bound.
        { "others' keys with the program's values, as Qt writes them",
            [&](const QString& path) {
                writtenByTheStore(path, bound - SettingsFiles::ownValuesRoom);
                writeOwnValues(4000);
            },
            false },
    };
    const auto setAside = [] {
        return SettingsFiles::setAsideUnusable({ { QStringLiteral("Corvane"), QStringLiteral("Quillon") } });
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir().mkpath(QFileInfo(file).path());
        c.make(file);
        const QByteArray made = QuillonAppTest::readFile(file);
        ASSERT_LE(made.size(), bound);
        ASSERT_EQ(SettingsFiles::problem(file), QString()) << "within the bound";
        const QStringList refused = setAside();
        const QString notice = Vorp::FileProblems::shared()->message(file + QStringLiteral(" (read)"));
        if (c.refused) {
            // Refused at once, whole, and said why: nothing of it is written.
            EXPECT_EQ(refused, QStringList { file });
            EXPECT_TRUE(QuillonAppTest::readFile(file + QStringLiteral(".damaged")) == made);
            EXPECT_TRUE(notice.contains(QStringLiteral("too large to be saved again"))) << notice.toStdString();
        } else {
            EXPECT_TRUE(refused.isEmpty());
            EXPECT_TRUE(notice.isEmpty()) << notice.toStdString();
            // The program's values as they come and go, longer and shorter,
            // each run read back by the next start.
            for (const int length : { 4000, 100, 3000 }) {
                writeOwnValues(length);
                EXPECT_LE(QFileInfo(file).size(), bound) << length;
                EXPECT_TRUE(setAside().isEmpty()) << length;
                const QSettings store(QStringLiteral("Corvane"), QStringLiteral("Quillon"));
                EXPECT_EQ(store.value(QStringLiteral("Own/v11")).toString().size(), length);
            }
        }
        Vorp::FileProblems::forgetShared();
        for (const QString& path : { file, file + QStringLiteral(".damaged") })
            QFile::remove(path);
    }
}
