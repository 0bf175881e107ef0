#include "JsonFile.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

#include <cerrno>
#include <cstring>

namespace Vorp {

JsonFile::ReadResult JsonFile::read(const QString& path)
{
    ReadResult result;
    QFile file(path);
    // Asked only when it does not open: loading a system reads many files.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (!file.exists())
            return result;
        result.status = ReadStatus::Unreadable;
        result.error = file.errorString();
        return result;
    }
    const QByteArray text = readAtMost(file, largestFile);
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

QByteArray JsonFile::readAtMost(QIODevice& device, qint64 limit)
{
    // The size a file reports only sizes the first piece: a special file may
    // report none, or less than it holds.
    constexpr qint64 piece = 64 * 1024;
    QByteArray text;
    qint64 next = qBound<qint64>(1, device.size() + 1, piece);
    while (text.size() <= limit) {
        const QByteArray part = device.read(qMin(next, limit + 1 - text.size()));
        if (part.isEmpty())
            break;
        text.append(part);
        next = piece;
    }
    return text;
}

QString JsonFile::setAside(const QString& path)
{
    QString target = path + QStringLiteral(".damaged");
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".damaged.%1").arg(n);
    return QFile::rename(path, target) ? target : QString();
}

JsonFile::WriteStatus JsonFile::write(
    const QString& path, const QJsonDocument& document, QJsonDocument::JsonFormat format, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (error != nullptr)
            *error = file.errorString();
        return WriteStatus::NotOpened;
    }
    const QByteArray text = document.toJson(format);
    // A short write or a failed flush (a full disk) is not seen by commit():
    // the file must not replace the old one.
    QString reason;
    errno = 0;
    if (file.write(text) != text.size() || !file.flush()) {
        const int code = errno;
        reason = file.errorString();
        // A failed flush of Qt's buffer is reported only as "Unknown error";
        // the system's reason (a full disk, a size limit) is still in errno.
        if (code != 0 && reason == QFile().errorString())
            reason = QString::fromLocal8Bit(std::strerror(code));
        file.cancelWriting();
    }
    if (file.commit())
        return WriteStatus::Written;
    if (error != nullptr)
        *error = reason.isEmpty() ? file.errorString() : reason;
    return WriteStatus::NotCommitted;
}

} // namespace Vorp
