#include "TestFiles.h"

#include "core/JsonFile.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

using QuillonAppTest::FileSizeLimit;
using Vorp::JsonFile;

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
    ASSERT_EQ(JsonFile::write(path("a.json"), document), JsonFile::WriteStatus::Written);
    const auto result = JsonFile::read(path("a.json"));
    EXPECT_EQ(result.status, JsonFile::ReadStatus::Read);
    EXPECT_EQ(result.document, document);
    EXPECT_TRUE(readRaw("a.json").contains("\n    \"name\": \"Gig\""));
}

TEST_F(JsonFileTest, FilesThatCannotBeUsedAreRefusedWithTheirReason)
{
    writeRaw("empty.json", {});
    writeRaw("damaged.json", "{\"a\": ");
    writeRaw("array.json", "[1]");
    QDir(m_folder.path()).mkdir("folder.json");
    {
        QFile big(path("big.json"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(JsonFile::largestFile + 1));
    }
    // Exactly at the limit: whitespace after the object.
    writeRaw("full.json", "{}" + QByteArray(JsonFile::largestFile - 2, ' '));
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
        { "big.json", JsonFile::ReadStatus::TooLarge, true },
        { "full.json", JsonFile::ReadStatus::Read, false },
        // Not an object is for the reader to judge: the document is whole.
        { "array.json", JsonFile::ReadStatus::Read, false },
    };
    for (const auto& c : cases) {
        const auto result = JsonFile::read(path(c.name));
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(!result.error.isEmpty(), c.hasError) << c.name;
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
    explicit UnsizedDevice(QByteArray text)
        : m_text(std::move(text))
    {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return 0; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 size = std::min<qint64>({ maxSize, 1000, m_text.size() - m_offset });
        std::memcpy(data, m_text.constData() + m_offset, static_cast<std::size_t>(size));
        m_offset += size;
        return size;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_text;
    qint64 m_offset = 0;
};

} // namespace

TEST(JsonFileReadAtMost, ReadsWholeTextsUpToOneBytePastTheLimit)
{
    constexpr qint64 limit = 200 * 1024;
    const struct
    {
        qint64 size;
        qint64 expected;
    } cases[] = { { 0, 0 }, { 10, 10 }, { limit, limit }, { limit + 1, limit + 1 }, { 3 * limit, limit + 1 } };
    for (const auto& c : cases) {
        QByteArray text(static_cast<int>(c.size), 'x');
        for (int i = 0; i < text.size(); i += 997)
            text[i] = static_cast<char>('a' + i % 26);
        UnsizedDevice unsized(text);
        EXPECT_EQ(JsonFile::readAtMost(unsized, limit), text.left(static_cast<int>(c.expected))) << c.size;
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
        ASSERT_EQ(JsonFile::write(path("a.json"), previous), JsonFile::WriteStatus::Written);
        const QByteArray before = readRaw("a.json");
        QJsonArray rows;
        for (int i = 0; i < rowCount; ++i)
            rows.append(QStringLiteral("row %1").arg(i));
        {
            FileSizeLimit limit(8);
            EXPECT_EQ(JsonFile::write(path("a.json"), QJsonDocument(QJsonObject { { "rows", rows } })),
                JsonFile::WriteStatus::NotCommitted)
                << rowCount;
        }
        EXPECT_EQ(readRaw("a.json"), before) << rowCount;
        EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList { "a.json" });
    }
}

TEST_F(JsonFileTest, FolderThatCannotHoldTheFileIsReported)
{
    writeRaw("plain", "x");
    EXPECT_EQ(JsonFile::write(path("plain/a.json"), QJsonDocument(QJsonObject {})), JsonFile::WriteStatus::NotOpened);
}
