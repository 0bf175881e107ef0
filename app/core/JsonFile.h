#pragma once

#include <QtCore/QJsonDocument>
#include <QtCore/QString>

namespace Vorp {

// The application's own JSON files: read whole up to a size limit, so a
// damaged or foreign file is refused instead of filling memory, and written
// atomically, so a failed save leaves the previous file whole.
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

    enum class WriteStatus
    {
        Written,
        NotOpened,
        NotCommitted
    };
    // Indented JSON unless told otherwise; the file is replaced only once the
    // whole text is written.
    static WriteStatus write(
        const QString& path, const QJsonDocument& document, QJsonDocument::JsonFormat format = QJsonDocument::Indented);
};

} // namespace Vorp
