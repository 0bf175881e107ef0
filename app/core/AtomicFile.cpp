#include "AtomicFile.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace Vorp {

namespace {

// Hidden, and named for the application: no user names a file so.
const QString temporaryPrefix = QStringLiteral(".quillon-save-");
constexpr int randomLength = 6;

QString randomText()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString text;
    for (int i = 0; i < randomLength; ++i)
        text += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return text;
}

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

AtomicFile::AtomicFile(const QString& path)
    : m_target(path)
{ }

AtomicFile::~AtomicFile()
{
    discardTemporary();
}

void AtomicFile::discardTemporary()
{
    const QString name = m_temporary.fileName();
    if (name.isEmpty())
        return;
    // QFile::remove() keeps a file whose buffer cannot be flushed (a full
    // disk); closed first, the name goes whatever close() said.
    m_temporary.close();
    QFile::remove(name);
    m_temporary.setFileName(QString());
}

bool AtomicFile::fail(const QString& reason)
{
    m_error = reason;
    discardTemporary();
    return false;
}

bool AtomicFile::open()
{
    QFileInfo existing(m_target);
    if (existing.isDir())
        return fail(QStringLiteral("Filename refers to a directory"));
    if (existing.exists() && !existing.isWritable())
        return fail(QStringLiteral("Existing file %1 is not writable").arg(m_target));
    // A link is written through, as QSaveFile does: the file it names is replaced.
    for (int depth = 0; depth < 128 && existing.isSymLink(); ++depth)
        existing.setFile(existing.symLinkTarget());
    if (!existing.isSymLink())
        m_target = existing.filePath();
    const QFileInfo target(m_target);
    const QString stem
        = target.absolutePath() + QLatin1Char('/') + temporaryPrefix + target.fileName() + QLatin1Char('.');
    // A name already taken (a temporary of an earlier, killed save) is never opened.
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temporary.setFileName(stem + randomText());
        if (m_temporary.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (existing.exists())
                m_temporary.setPermissions(existing.permissions());
            return true;
        }
        if (!QFileInfo::exists(m_temporary.fileName()) && !QFileInfo(m_temporary.fileName()).isSymLink()) {
            const QString reason = m_temporary.errorString();
            m_temporary.setFileName(QString());
            return fail(reason);
        }
    }
    m_temporary.setFileName(QString());
    return fail(QStringLiteral("No free name for a temporary beside %1").arg(m_target));
}

qint64 AtomicFile::write(const QByteArray& data)
{
    return m_temporary.isOpen() ? m_temporary.write(data) : -1;
}

bool AtomicFile::flush()
{
    return m_temporary.isOpen() && m_temporary.flush();
}

void AtomicFile::cancelWriting()
{
    m_cancelled = true;
}

bool AtomicFile::commit()
{
    if (!m_temporary.isOpen())
        return m_error.isEmpty() ? fail(QStringLiteral("The file is not open")) : false;
    if (m_cancelled)
        return fail(QStringLiteral("Writing canceled by the application"));
    if (!m_temporary.flush())
        return fail(m_temporary.errorString());
    // On the disk before it takes the file's name: a power cut then leaves
    // the old file or the new one, whole.
    if (::fsync(m_temporary.handle()) != 0)
        return fail(systemReason());
    m_temporary.close();
    if (std::rename(QFile::encodeName(m_temporary.fileName()).constData(), QFile::encodeName(m_target).constData())
        != 0)
        return fail(systemReason());
    m_temporary.setFileName(QString());
    return true;
}

QString AtomicFile::errorString() const
{
    return m_error.isEmpty() ? m_temporary.errorString() : m_error;
}

AtomicFile::WriteStatus AtomicFile::writeWhole(const QString& path, const QByteArray& text, QString* error)
{
    AtomicFile file(path);
    if (!file.open()) {
        if (error != nullptr)
            *error = file.errorString();
        return WriteStatus::NotOpened;
    }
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

bool AtomicFile::isTemporary(const QString& fileName)
{
    if (!fileName.startsWith(temporaryPrefix) || fileName.size() <= temporaryPrefix.size() + randomLength + 1)
        return false;
    const int dot = fileName.size() - randomLength - 1;
    if (fileName.at(dot) != QLatin1Char('.'))
        return false;
    for (int i = dot + 1; i < fileName.size(); ++i)
        if (!fileName.at(i).isLetterOrNumber() || fileName.at(i).unicode() > 0x7f)
            return false;
    return true;
}

} // namespace Vorp
