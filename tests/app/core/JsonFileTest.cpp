/*
 * Tests how whole files are written and how JSON is read back. AtomicFile has to replace a file
 * completely or leave the old one untouched, and JsonFile::read() has to give each unusable file
 * its own status instead of a document. The fixture tests work in a temporary folder, while the
 * first save test runs SystemFileWriter on small mounted file systems and reads its failures from
 * the shared FileProblems. A device that reports no size checks the bounded reading of
 * readAtMost().
 */
#include "SmallFileSystem.h"
#include "TestFiles.h"

#include "core/AtomicFile.h"
#include "core/FileProblems.h"
#include "core/JsonFile.h"
#include "core/SystemFileWriter.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include <sys/stat.h>

namespace {

using QuillonAppTest::FileSizeLimit;
using Vorp::AtomicFile;
using Vorp::JsonFile;

// Gives each test a fresh temporary folder, which is removed with the fixture object, so files of
// one test cannot reach another. The raw helpers go past the classes under test, to plant broken
// content and to compare exact bytes.
class JsonFileTest : public testing::Test
{
protected:
    QString path(const QString& name) const { return m_folder.filePath(name); }

    void writeRaw(const QString& name, const QByteArray& bytes) { QuillonAppTest::writeFile(path(name), bytes); }
    QByteArray readRaw(const QString& name) const { return QuillonAppTest::readFile(path(name)); }

    QTemporaryDir m_folder;
};

} // namespace

TEST_F(JsonFileTest, WrittenDocumentReadsBack)
{
    const QJsonDocument document(QJsonObject { { "name", "Gig" }, { "rows", QJsonArray { 1, 2 } } });
    ASSERT_EQ(AtomicFile::writeWhole(path("a.json"), document.toJson()), AtomicFile::WriteStatus::Written);
    const auto result = JsonFile::read(path("a.json"));
    EXPECT_EQ(result.status, JsonFile::ReadStatus::Read);
    EXPECT_EQ(result.document, document);
    // toJson() indents by four spaces unless told otherwise; finding that layout in the raw bytes
    // shows that the text was stored as it was given.
    EXPECT_TRUE(readRaw("a.json").contains("\n    \"name\": \"Gig\""));
}

// A save replaces the file as it stood: its permissions stay, and a link
// stays a link to the file it names; nothing else is left in the folder.
TEST_F(JsonFileTest, ASaveReplacesTheFileAsItStood)
{
    const QJsonDocument document(QJsonObject { { "saved", true } });
    // On Unix, permissions() reports the rights of the owner and, separately, those of the current
    // user. Both pairs are needed here for the set to compare equal later.
    const QFileDevice::Permissions shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
        | QFileDevice::WriteUser | QFileDevice::ReadGroup;
    writeRaw("shared.json", "{}");
    ASSERT_TRUE(QFile::setPermissions(path("shared.json"), shared));
    ASSERT_EQ(AtomicFile::writeWhole(path("shared.json"), document.toJson()), AtomicFile::WriteStatus::Written);
    EXPECT_EQ(QFile::permissions(path("shared.json")), shared);

    writeRaw("target.json", "{}");
    // link() takes the target first and the link's name second. Saving through link.json has to
    // change target.json, and a save that renamed a new file over the link would fail the
    // isSymLink() check.
    ASSERT_TRUE(QFile::link(path("target.json"), path("link.json")));
    ASSERT_EQ(AtomicFile::writeWhole(path("link.json"), document.toJson()), AtomicFile::WriteStatus::Written);
    EXPECT_TRUE(QFileInfo(path("link.json")).isSymLink());
    EXPECT_EQ(JsonFile::read(path("target.json")).document, document);

    // Hidden and System are included so that a leftover temporary file shows up even if its name
    // starts with a dot. Sorting by name makes the order comparable.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
        (QStringList { "link.json", "shared.json", "target.json" }));
}

TEST_F(JsonFileTest, FilesThatCannotBeUsedAreRefusedWithTheirReason)
{
    writeRaw("empty.json", {});
    writeRaw("damaged.json", "{\"a\": ");
    writeRaw("array.json", "[1]");
    QDir(m_folder.path()).mkdir("folder.json");
    {
        // The block closes the file before it is read below.
        QFile big(path("big.json"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // resize() sets the length without writing the content. One byte over the limit is
        // refused, whereas full.json further down is exactly at it: 2 bytes of object and
        // largestFile - 2 spaces.
        ASSERT_TRUE(big.resize(JsonFile::largestFile + 1));
    }
    // A pipe would hold open() until a writer comes, a device read() for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.json")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", path("device.json")));
    // Exactly at the limit: whitespace after the object.
    writeRaw("full.json", "{}" + QByteArray(JsonFile::largestFile - 2, ' '));
    // Missing and empty files are told by their status alone. Damaged, unreadable and too large
    // ones also carry an error text.
    const struct
    {
        const char* name;
        JsonFile::ReadStatus status;
        bool hasError;
    } cases[] = {
        { "missing.json", JsonFile::ReadStatus::Missing, false },
        { "empty.json", JsonFile::ReadStatus::Empty, false },
        { "damaged.json", JsonFile::ReadStatus::Damaged, true },
        { "folder.json", JsonFile::ReadStatus::Unreadable, true },
        { "pipe.json", JsonFile::ReadStatus::Unreadable, true },
        { "device.json", JsonFile::ReadStatus::Unreadable, true },
        { "big.json", JsonFile::ReadStatus::TooLarge, true },
        { "full.json", JsonFile::ReadStatus::Read, false },
        // Not an object is for the reader to judge: the document is whole.
        { "array.json", JsonFile::ReadStatus::Read, false },
    };
    for (const auto& c : cases) {
        const auto result = JsonFile::read(path(c.name));
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(!result.error.isEmpty(), c.hasError) << c.name;
        // Whatever the reason for refusing a file, no part of its content may come back as a
        // document.
        if (c.status != JsonFile::ReadStatus::Read) {
            EXPECT_TRUE(result.document.isNull()) << c.name;
        }
    }
}

namespace {

// A device that reports no size, as special files do, and hands out its
// text a few bytes at a time.
class UnsizedDevice : public QIODevice
{
public:
    // Opens itself, so that it can be handed to a reader at once.
    explicit UnsizedDevice(QByteArray text)
        : m_text(std::move(text))
    {
        open(QIODevice::ReadOnly);
    }

    // For a sequential device QIODevice takes size() from bytesAvailable(), so a reader is told 0
    // even while text is left. It has to go by what read() returns.
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return 0; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // A call gives the smallest of what is asked for, 1000 bytes and what is left, so a text
        // of 204800 bytes takes at least 205 calls. At the end the size is 0, and m_offset never
        // passes the end of the text.
        const qint64 size = std::min<qint64>({ maxSize, 1000, m_text.size() - m_offset });
        std::memcpy(data, m_text.constData() + m_offset, static_cast<std::size_t>(size));
        m_offset += size;
        return size;
    }
    // QIODevice demands this method; -1 is its sign for a failed write, and the device is opened
    // for reading only.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_text;
    qint64 m_offset = 0;
};

} // namespace

TEST(JsonFileReadAtMost, ReadsWholeTextsUpToOneBytePastTheLimit)
{
    constexpr qint64 limit = 200 * 1024;
    // The one byte past the limit lets a caller tell a text that just fits from one that is too
    // long, without reading the rest: of 3 * 204800 = 614400 bytes only 204801 come back.
    const struct
    {
        qint64 size;
        qint64 expected;
    } cases[] = { { 0, 0 }, { 10, 10 }, { limit, limit }, { limit + 1, limit + 1 }, { 3 * limit, limit + 1 } };
    for (const auto& c : cases) {
        QByteArray text(static_cast<int>(c.size), 'x');
        // Changes the letter at every 997th byte, 'a' at 0, 'j' at 997 and 's' at 1994, so that a
        // chunk lost, repeated or out of place makes the comparison fail. A text of equal bytes
        // would hide that.
        for (int i = 0; i < text.size(); i += 997)
            text[i] = static_cast<char>('a' + i % 26);
        UnsizedDevice unsized(text);
        EXPECT_EQ(JsonFile::readAtMost(unsized, limit), text.left(static_cast<int>(c.expected))) << c.size;
        // A buffer knows its size, and the result must be the same as from the device without one.
        // It reads from text by pointer, so text has to outlive it.
        QBuffer sized(&text);
        ASSERT_TRUE(sized.open(QIODevice::ReadOnly));
        EXPECT_EQ(JsonFile::readAtMost(sized, limit), text.left(static_cast<int>(c.expected))) << c.size;
    }
}

// Small documents fail when they are flushed, large ones while written.
TEST_F(JsonFileTest, FailedWriteLeavesThePreviousFileWhole)
{
    const QJsonDocument previous(QJsonObject { { "kept", true } });
    for (const int rowCount : { 2, 1000 }) {
        ASSERT_EQ(AtomicFile::writeWhole(path("a.json"), previous.toJson()), AtomicFile::WriteStatus::Written);
        // Taken anew in each round from a save that worked; the failed save has to leave exactly
        // these bytes.
        const QByteArray before = readRaw("a.json");
        QJsonArray rows;
        for (int i = 0; i < rowCount; ++i)
            rows.append(QStringLiteral("row %1").arg(i));
        {
            // Lives in this block alone, because the first save of the next round has to succeed
            // again.
            FileSizeLimit limit(8);
            EXPECT_EQ(AtomicFile::writeWhole(path("a.json"), QJsonDocument(QJsonObject { { "rows", rows } }).toJson()),
                AtomicFile::WriteStatus::NotCommitted)
                << rowCount;
        }
        EXPECT_EQ(readRaw("a.json"), before) << rowCount;
        // The failed attempt must not leave its partly written file beside the old one.
        EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList { "a.json" });
    }
}

TEST_F(JsonFileTest, FolderThatCannotHoldTheFileIsReported)
{
    // A regular file stands where the path needs a folder, so the save fails on opening, before
    // there is anything to commit.
    writeRaw("plain", "x");
    EXPECT_EQ(AtomicFile::writeWhole(path("plain/a.json"), QJsonDocument(QJsonObject {}).toJson()),
        AtomicFile::WriteStatus::NotOpened);
}

// What a failed save tells the user, on file systems that really fail: one
// notice per file with the system's reason, however often the save is tried
// again, gone once the file is written.
TEST(JsonFileSave, FailuresAreNoticedOncePerFileUntilTheFileIsWritten)
{
    using QuillonAppTest::SmallFileSystem;
    // The writer below is not handed a list of problems, so its reports are looked up in the
    // shared one.
    Vorp::FileProblems* problems = Vorp::FileProblems::shared();
    // Small next to the 64 KiB file system, so the same document fits once the cause of the
    // failure is gone.
    const QJsonDocument document(QJsonObject { { "rows", QJsonArray { QString(2000, QLatin1Char('x')) } } });
    const struct
    {
        const char* name;
        bool readOnly;
        const char* reason;
    } cases[] = {
        { "folder where the file should be", false, "directory" },
        { "read-only file system", true, "Read-only file system" },
        { "full file system", false, "No space left on device" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmallFileSystem disk(64 * 1024, c.readOnly);
        // GTEST_SKIP returns from the test function, so the remaining cases are skipped along with
        // this one.
        if (!disk.mounted())
            GTEST_SKIP() << "no tmpfs can be mounted here: run the tests through scripts/netns-run";
        const QString file = disk.path() + QStringLiteral("/speakers.json");
        // The first word of a case's name chooses its setup, so renaming a case can change what it
        // tests. Here mkpath() makes a directory at the very path the file should have.
        if (QByteArray(c.name).startsWith("folder")) {
            ASSERT_TRUE(QDir().mkpath(file));
        }
        if (QByteArray(c.name).startsWith("full"))
            disk.fill();
        Vorp::FileProblems::forgetShared();
        // Delivers what is still queued before the spy exists, so that changed counts the signals
        // of this case only.
        QCoreApplication::processEvents();
        Vorp::SystemFileWriter writer;
        QSignalSpy changed(problems, &Vorp::FileProblems::noticesChanged);
        // The later attempts fail for the same reason and must add neither a notice nor a signal.
        for (int attempt = 0; attempt < 3; ++attempt)
            EXPECT_FALSE(writer.save(file, document));
        ASSERT_EQ(problems->notices().size(), 1);
        const QString message = problems->message(file);
        EXPECT_TRUE(message.startsWith(QStringLiteral("Could not write ") + file)) << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(c.reason))) << message.toStdString();
        EXPECT_EQ(changed.size(), 1);
        // No temporary file is left behind.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
            QFile::exists(disk.fillerPath()) ? QStringList { "filler" } : QStringList {});

        // Takes the possible causes away one after another: the directory in the file's place, the
        // filler and the read-only mount. After that the same writer has to succeed.
        QDir(file).removeRecursively();
        disk.free();
        if (c.readOnly) {
            ASSERT_TRUE(disk.remount(false));
        }
        EXPECT_TRUE(writer.save(file, document));
        EXPECT_TRUE(problems->notices().isEmpty());
        // One signal came with the first failure and one with the notice's removal, which makes 2
        // for the whole case.
        EXPECT_EQ(changed.size(), 2);
    }
}

// A notice the user has closed stays closed while the file keeps failing,
// and comes back only for a failure after the file was written again.
TEST(JsonFileSave, AClosedNoticeStaysClosedUntilTheFileFailsAfresh)
{
    // A list of its own, fed by hand, so no file has to fail and the shared list is left alone.
    Vorp::FileProblems problems;
    problems.report("a", "Could not write a: No space left on device");
    problems.report("b", "Could not write b: Permission denied");
    problems.dismiss("a");
    // The dismissal is remembered under the file's key: this report stays hidden and only the
    // notice for b is left.
    problems.report("a", "Could not write a: No space left on device");
    ASSERT_EQ(problems.notices().size(), 1);
    EXPECT_EQ(problems.message("b"), "Could not write b: Permission denied");
    // Stands for a successful save. It also ends the dismissal, which is why the next report for a
    // is shown.
    problems.resolve("a");
    problems.report("a", "Could not write a: Read-only file system");
    EXPECT_EQ(problems.message("a"), "Could not write a: Read-only file system");
    // A new reason for the same file replaces its notice.
    problems.report("b", "Could not write b: No space left on device");
    EXPECT_EQ(problems.notices().size(), 2);
    EXPECT_EQ(problems.message("b"), "Could not write b: No space left on device");
}
