/*
 * Changes a system's files and keeps the user's list of file problems in step. Operations that
 * touch the disk ask open() first and give up with false or an empty string when it refuses. A
 * failure is mostly filed under the path it concerns, and a later success on that path clears it.
 * The last save of a run goes through quitSave(), which emits saving(), sets m_shut and then emits
 * shut().
 */
#include "SystemFileWriter.h"

#include "AtomicFile.h"
#include "FileProblems.h"
#include "JsonFile.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>

namespace Vorp {

namespace {

// Returns false so that a caller can log, report and fail in one return statement.
bool failed(const QString& path, const QString& message)
{
    qWarning().noquote() << message;
    FileProblems::shared()->report(path, message);
    return false;
}

} // namespace

SystemFileWriter::SystemFileWriter(QObject* parent)
    : QObject(parent)
{ }

bool SystemFileWriter::save(
    const QString& path, const QJsonDocument& document, QJsonDocument::JsonFormat format, QString* error)
{
    if (!open())
        return false;
    const QByteArray text = document.toJson(format);
    if (m_digests.holds(path, text)) {
        // What an earlier failed write was to put there is there.
        FileProblems::shared()->resolve(path);
        return true;
    }
    QString reason;
    // error is filled only here: a refusal by open() also returns false but leaves it untouched.
    if (AtomicFile::writeWhole(path, text, &reason) != AtomicFile::WriteStatus::Written) {
        if (error != nullptr)
            *error = reason;
        return failed(path, QStringLiteral("Could not write %1: %2").arg(path, reason));
    }
    FileProblems::shared()->resolve(path);
    // Recorded only after a successful write, so text that failed to reach the disk is tried again
    // by the next save.
    m_digests.written(path, text);
    return true;
}

bool SystemFileWriter::holds(const QString& path, const QJsonDocument& document, QJsonDocument::JsonFormat format)
{
    return m_digests.holds(path, document.toJson(format));
}

bool SystemFileWriter::makeFolder(const QString& path)
{
    if (path.isEmpty() || !open())
        return false;
    if (QDir().mkpath(path))
        return true;
    qWarning() << "Could not make the folder" << path;
    return false;
}

bool SystemFileWriter::remove(const QString& path)
{
    return open() && removeFile(path);
}

bool SystemFileWriter::removeFile(const QString& path)
{
    QFile file(path);
    // exists() follows links and is false for a dangling one, so the link itself is asked about
    // too. A path with nothing there counts as removed.
    if (!file.exists() && !QFileInfo(path).isSymLink())
        return true;
    if (file.remove()) {
        FileProblems::shared()->resolve(path);
        return true;
    }
    return failed(path, QStringLiteral("Could not remove %1: %2").arg(path, file.errorString()));
}

bool SystemFileWriter::removeFolder(const QString& path)
{
    // QDir takes an empty path for the current directory, which would then be deleted with its
    // contents.
    if (path.isEmpty() || !open())
        return false;
    if (QFileInfo(path).isSymLink()) {
        qWarning() << "Folder is a link; the link alone is removed:" << path;
        return removeFile(path);
    }
    if (QDir(path).removeRecursively())
        return true;
    return failed(path, QStringLiteral("Could not remove the folder %1.").arg(path));
}

bool SystemFileWriter::rename(const QString& from, const QString& to)
{
    if (!open())
        return false;
    // Anything already at the target, even a dangling link, stops the move, so nothing is
    // replaced.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink() || !QDir().rename(from, to))
        return failed(to, QStringLiteral("Could not move %1 to %2.").arg(from, to));
    return true;
}

bool SystemFileWriter::copy(const QString& from, const QString& to)
{
    if (!open())
        return false;
    // A copy that came read-only (a system shared from elsewhere) is still replaced.
    if (QFileInfo::exists(to))
        QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    QFile in(from);
    AtomicFile out(to);
    if (!in.open(QIODevice::ReadOnly))
        return failed(to, QStringLiteral("Could not copy %1: %2").arg(from, in.errorString()));
    if (!out.open())
        return failed(to, QStringLiteral("Could not copy %1 to %2: %3").arg(from, to, out.errorString()));
    // In pieces: a file the user keeps in a system's folder may be large.
    constexpr qint64 piece = 64 * 1024;
    while (!in.atEnd()) {
        const QByteArray part = in.read(piece);
        // A file of 150 KiB passes in pieces of 64, 64 and 22 KiB. An empty read before the end,
        // or a short write, cancels the output, and the commit() below decides the result.
        if (part.isEmpty() || out.write(part) != part.size()) {
            out.cancelWriting();
            break;
        }
    }
    if (!out.commit())
        return failed(to, QStringLiteral("Could not copy %1 to %2: %3").arg(from, to, out.errorString()));
    FileProblems::shared()->resolve(to);
    return true;
}

QString SystemFileWriter::setAside(const QString& path, const QString& suffix)
{
    return open() ? JsonFile::setAside(path, suffix) : QString();
}

QString SystemFileWriter::keepCopy(const QString& path, const QString& suffix)
{
    return open() ? JsonFile::keepCopy(path, suffix) : QString();
}

void SystemFileWriter::removeStaleTemporaries(const QString& folder)
{
    // Looks at this folder alone, not its subfolders; hidden files are listed too, links are not.
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (!AtomicFile::isTemporary(entry.fileName()))
            continue;
        qWarning() << "Removing what a save that did not finish left:" << entry.filePath();
        remove(entry.filePath());
    }
}

void SystemFileWriter::saveSystem()
{
    if (open())
        emit saving();
}

void SystemFileWriter::quitSave()
{
    if (!open())
        return;
    saveSystem();
    // Set after saving() has been emitted, so that directly connected listeners write their files
    // before the flag goes up.
    m_shut.store(true);
    emit shut();
}

} // namespace Vorp
