#include "JsonFile.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>

namespace Vorp {

JsonFile::ReadResult JsonFile::read(const QString& path)
{
    ReadResult result;
    QFile file(path);
    if (!file.exists())
        return result;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        result.status = ReadStatus::Unreadable;
        result.error = file.errorString();
        return result;
    }
    // Read one byte past the limit rather than trust the size a special file reports.
    const QByteArray text = file.read(largestFile + 1);
    if (text.size() > largestFile) {
        result.status = ReadStatus::TooLarge;
        result.error = QStringLiteral("file larger than 16 MiB");
        return result;
    }
    if (text.isEmpty()) {
        result.status = ReadStatus::Empty;
        return result;
    }
    QJsonParseError error;
    result.document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        result.status = ReadStatus::Damaged;
        result.error = error.errorString();
        result.document = {};
        return result;
    }
    result.status = ReadStatus::Read;
    return result;
}

JsonFile::WriteStatus JsonFile::write(
    const QString& path, const QJsonDocument& document, QJsonDocument::JsonFormat format)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return WriteStatus::NotOpened;
    const QByteArray text = document.toJson(format);
    // A short write or a failed flush (a full disk) is not seen by commit():
    // the file must not replace the old one.
    if (file.write(text) != text.size() || !file.flush())
        file.cancelWriting();
    return file.commit() ? WriteStatus::Written : WriteStatus::NotCommitted;
}

} // namespace Vorp
