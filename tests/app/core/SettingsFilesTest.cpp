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
