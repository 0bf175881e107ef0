/*
 * Holds the current show's name and maps names to paths in the show folder. Both ways of changing
 * the name end in fileNameChanged(), and showFilePath() gives the path by which a rename is
 * checked against existing files.
 */
#include "FileService.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

namespace Vorp {

FileService::FileService(SpeakersModeModel* speakers, QObject* parent)
    : QObject(parent)
    , m_speakers(speakers)
{
    emit fileNameChanged();
}

QString FileService::fileName() const
{
    return m_fileName.isEmpty() ? QStringLiteral("New Show") : m_fileName;
}

QString FileService::venueFolder()
{
    // Worked out and created once per process; later calls return the stored path without touching
    // the disk.
    static const QString folder = [] {
        const QString path
            = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/KWD"))
                  .absolutePath();
        QDir().mkpath(path);
        return path;
    }();
    return folder;
}

QString FileService::showFilePath(const QString& name)
{
    QString path = QDir(venueFolder()).filePath(name);
    const QString suffix = QFileInfo(path).suffix();
    // The extra one takes the dot as well: "hall.json" and "hall" both end as "hall.js".
    if (!suffix.isEmpty())
        path.chop(suffix.size() + 1);
    return path + QStringLiteral(".js");
}

void FileService::setFileName(const QString& name)
{
    if (name.isEmpty() || name == m_fileName || QFileInfo::exists(showFilePath(name)))
        return;
    m_fileName = name;
    emit fileNameChanged();
}

void FileService::save() { }

void FileService::readVenue(const QString& newFileName)
{
    // Only the last suffix goes, so "a.b.json" becomes the path "a.b.js" and the name "a.b".
    m_fileName = QFileInfo(showFilePath(newFileName)).completeBaseName();
    emit fileNameChanged();
}

} // namespace Vorp
