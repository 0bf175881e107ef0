#include "core/SystemFileWriter.h"
#include "core/FileProblems.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Vorp::SystemFileWriter;

QJsonDocument documentWith(int value)
{
    return QJsonDocument(QJsonObject { { QStringLiteral("value"), value } });
}

int valueIn(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("value")).toInt(-1);
}

class SystemFileWriterTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    QString path(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_folder;
};

} // namespace

// The save on quitting is the last write of a run: every holder writes once
// in it, and from then on nothing reaches the disk, however often a save,
// a removal or another quit is asked for.
TEST_F(SystemFileWriterTest, TheSaveOnQuittingIsTheLastWrite)
{
    SystemFileWriter files;
    int saves = 0;
    QObject::connect(&files, &SystemFileWriter::saving, [&] {
        ++saves;
        EXPECT_TRUE(files.open());
        EXPECT_TRUE(files.save(path("system"), documentWith(saves)));
    });

    files.saveSystem();
    EXPECT_EQ(valueIn(path("system")), 1);
    files.quitSave();
    EXPECT_EQ(valueIn(path("system")), 2);
    EXPECT_FALSE(files.open());
    EXPECT_TRUE(files.quitSaveDone());

    files.saveSystem();
    files.quitSave();
    EXPECT_EQ(saves, 2);
    EXPECT_FALSE(files.save(path("system"), documentWith(7)));
    EXPECT_FALSE(SystemFileWriter::save(&files, path("other"), documentWith(7)));
    EXPECT_FALSE(files.remove(path("system")));
    EXPECT_FALSE(SystemFileWriter::takes(&files));
    EXPECT_EQ(valueIn(path("system")), 2);
    EXPECT_FALSE(QFile::exists(path("other")));
}

// A writer made without an owner (tests, tools) writes straight through; a
// failure is noticed for the user either way, until the file is written.
TEST_F(SystemFileWriterTest, FailuresAreNoticedWithOrWithoutAnOwner)
{
    SystemFileWriter files;
    Vorp::FileProblems* problems = Vorp::FileProblems::shared();
    for (SystemFileWriter* owner : { &files, static_cast<SystemFileWriter*>(nullptr) }) {
        const QString unreachable = path("missing/system");
        EXPECT_FALSE(SystemFileWriter::save(owner, unreachable, documentWith(1)));
        EXPECT_TRUE(problems->message(unreachable).startsWith(QStringLiteral("Could not write ") + unreachable))
            << problems->message(unreachable).toStdString();
        EXPECT_TRUE(SystemFileWriter::save(owner, path("written"), documentWith(3)));
        EXPECT_EQ(valueIn(path("written")), 3);
        problems->resolve(unreachable);
    }
    EXPECT_TRUE(SystemFileWriter::takes(nullptr));
    EXPECT_TRUE(SystemFileWriter::takes(&files));
}

TEST_F(SystemFileWriterTest, RemovalIsTheWritersToo)
{
    SystemFileWriter files;
    Vorp::FileProblems* problems = Vorp::FileProblems::shared();
    ASSERT_TRUE(files.save(path("fxPreset"), documentWith(1)));
    EXPECT_TRUE(files.remove(path("fxPreset")));
    EXPECT_FALSE(QFile::exists(path("fxPreset")));
    // Nothing there is nothing to remove.
    EXPECT_TRUE(SystemFileWriter::remove(nullptr, path("fxPreset")));
    EXPECT_TRUE(problems->notices().isEmpty());

    // A folder in a file's place cannot be removed as a file: the user hears why.
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("fxChannelData/inside")));
    EXPECT_FALSE(files.remove(path("fxChannelData")));
    EXPECT_TRUE(problems->message(path("fxChannelData")).startsWith(QStringLiteral("Could not remove ")))
        << problems->message(path("fxChannelData")).toStdString();
}
