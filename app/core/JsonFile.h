#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QString>

QT_FORWARD_DECLARE_CLASS(QIODevice)

namespace Vorp {

// The application's own JSON files, read whole up to a size limit and only
// from a regular file, so a damaged or foreign file is refused instead of
// filling memory or holding the reader. A user's file is written by
// SystemFileWriter alone; the application's own (caches, queues) through
// AtomicFile.
class JsonFile
{
public:
    static constexpr qint64 largestFile = 16 * 1024 * 1024;

    enum class ReadStatus
    {
        Read,
        Missing,
        Unreadable,
        Empty,
        TooLarge,
        Damaged
    };
    struct ReadResult
    {
        ReadStatus status = ReadStatus::Missing;
        QJsonDocument document;
        // Why a file that exists was refused.
        QString error;
    };
    static ReadResult read(const QString& path);
    // read() of a damaged file, to offer what it still holds: bytes that are
    // no UTF-8 are read as U+FFFD instead of failing the whole document.
    static ReadResult readLenient(const QString& path);
    // At most limit + 1 bytes of device, so a caller sees a text past the
    // limit without holding more. Read in pieces: asking for the whole limit
    // at once reserves it, which costs more than reading a small file.
    static QByteArray readAtMost(QIODevice& device, qint64 limit);

    // Moves a damaged file out of the way, so that a later save cannot
    // overwrite what it still holds: to path + suffix, numbered when that is
    // taken. The new path; empty when the file could not be moved.
    static QString setAside(const QString& path, const QString& suffix = QStringLiteral(".damaged"));

    // How many members named key the JSON text of path holds, at any depth,
    // counted without reading the file into memory (for a file past the
    // limit); -1 when it cannot be read. A key's text inside a string value
    // is escaped and is not counted.
    static qint64 countKeys(const QString& path, const QByteArray& key);

    // Copies path to path + suffix (numbered when taken): the whole file is
    // kept while only a part of it is used. The copy's path; empty on failure.
    static QString keepCopy(const QString& path, const QString& suffix);

private:
    enum class Text
    {
        Strict,
        Repaired
    };
    static ReadResult read(const QString& path, Text text);
};

} // namespace Vorp
