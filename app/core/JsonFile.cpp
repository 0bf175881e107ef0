#include "JsonFile.h"

#include "JsonParser.h"
#include "RegularFile.h"

#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cstring>

namespace Vorp {

namespace {

// path, or path numbered ".1", ".2" ... when taken: nothing kept is overwritten.
QString freePath(const QString& path)
{
    QString target = path;
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".%1").arg(n);
    return target;
}

} // namespace

JsonFile::ReadResult JsonFile::read(const QString& path)
{
    return read(path, Text::Strict);
}

JsonFile::ReadResult JsonFile::readLenient(const QString& path)
{
    return read(path, Text::Repaired);
}

JsonFile::ReadResult JsonFile::read(const QString& path, Text text)
{
    ReadResult result;
    QFile file;
    switch (openRegularFile(file, path, &result.error)) {
    case RegularFileOpen::Missing:
        return result;
    case RegularFileOpen::Refused:
        result.status = ReadStatus::Unreadable;
        return result;
    case RegularFileOpen::Opened:
        break;
    }
    // A file larger than the limit is refused unread; one that grows while
    // it is read, once past the limit.
    const bool largerThanLimit = file.size() > largestFile;
    QByteArray bytes = largerThanLimit ? QByteArray() : readAtMost(file, largestFile);
    if (largerThanLimit || bytes.size() > largestFile) {
        result.status = ReadStatus::TooLarge;
        result.error = QStringLiteral("file larger than 16 MiB");
        return result;
    }
    if (bytes.isEmpty()) {
        result.status = ReadStatus::Empty;
        return result;
    }
    // A byte that is no UTF-8 becomes U+FFFD, as a text viewer shows it.
    if (text == Text::Repaired)
        bytes = QString::fromUtf8(bytes).toUtf8();
    QJsonParseError error;
    result.document = parseJson(bytes, &error);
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

QString JsonFile::setAside(const QString& path, const QString& suffix)
{
    const QString target = freePath(path + suffix);
    return QFile::rename(path, target) ? target : QString();
}

qint64 JsonFile::countKeys(const QString& path, const QByteArray& key)
{
    QFile file;
    if (openRegularFile(file, path) != RegularFileOpen::Opened)
        return -1;
    const qint64 size = file.size();
    if (size == 0)
        return 0;
    // Mapped, not read: the pages are the file's, not the process's heap.
    const uchar* mapped = file.map(0, size);
    if (mapped == nullptr)
        return -1;
    const char* text = reinterpret_cast<const char*>(mapped);
    const QByteArray quoted = '"' + key + '"';
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    qint64 count = 0;
    for (qint64 at = 0; at + quoted.size() <= size; ++at) {
        if (text[at] != '"' || std::memcmp(text + at, quoted.constData(), static_cast<std::size_t>(quoted.size())) != 0)
            continue;
        // A member name follows "{" or "," and is followed by ":"; inside a
        // string value its quotes would be escaped.
        qint64 before = at - 1;
        while (before >= 0 && isSpace(text[before]))
            --before;
        qint64 after = at + quoted.size();
        while (after < size && isSpace(text[after]))
            ++after;
        if (before >= 0 && (text[before] == '{' || text[before] == ',') && after < size && text[after] == ':')
            ++count;
        at += quoted.size() - 1;
    }
    file.unmap(const_cast<uchar*>(mapped));
    return count;
}

QString JsonFile::keepCopy(const QString& path, const QString& suffix)
{
    const QString target = freePath(path + suffix);
    return QFile::copy(path, target) ? target : QString();
}

} // namespace Vorp
