#include "FileDigests.h"

#include "JsonFile.h"
#include "RegularFile.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>

#include <chrono>

namespace Vorp {

namespace {

// Coarser than any file system's clock we write to: a few milliseconds on
// most, a second on some, two on FAT.
constexpr std::chrono::nanoseconds stampGrain = std::chrono::seconds(2);

} // namespace

QByteArray FileDigests::digestOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

bool FileDigests::settled(const FileStamp& stamp)
{
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return now.count() - stamp.changedNs >= stampGrain.count();
}

bool FileDigests::holds(const QString& path, const QByteArray& text)
{
    const FileStamp stamp = FileStamp::of(path);
    if (!stamp.exists) {
        m_files.remove(path);
        return false;
    }
    auto known = m_files.find(path);
    if (known == m_files.end() || known->stamp != stamp || !known->settled) {
        QFile file;
        if (openRegularFile(file, path) != RegularFileOpen::Opened) {
            m_files.remove(path);
            return false;
        }
        // The stamp taken before the read: a change meanwhile shows in the next one.
        known = m_files.insert(path, { stamp, digestOf(JsonFile::readAtMost(file, JsonFile::largestFile)), settled(stamp) });
    }
    return known->digest == digestOf(text);
}

void FileDigests::written(const QString& path, const QByteArray& text)
{
    const FileStamp stamp = FileStamp::of(path);
    if (stamp.exists)
        m_files.insert(path, { stamp, digestOf(text), settled(stamp) });
    else
        m_files.remove(path);
}

} // namespace Vorp
