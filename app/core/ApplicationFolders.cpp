/*
 * Derives the application's folders from the user's standard locations, keeps their paths in
 * global strings and creates them on disk.
 */
#include "ApplicationFolders.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

namespace Vorp {

QString dataFolder;
QString documentsFolder;
QString downloadsFolder;
QString mySystemsDefaultFolder;

namespace {

QString quillonFolderIn(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location) + QStringLiteral("/Quillon");
}

} // namespace

QString userDataFolder()
{
    return quillonFolderIn(QStandardPaths::GenericDataLocation);
}

void makeApplicationFolders()
{
    // Set first, because the default systems folder and the last two entries of the list below are
    // built from it.
    dataFolder = userDataFolder();
    documentsFolder = quillonFolderIn(QStandardPaths::DocumentsLocation);
    downloadsFolder = quillonFolderIn(QStandardPaths::DownloadLocation);
    mySystemsDefaultFolder = dataFolder + QStringLiteral("/MySystems/default");

    QDir root;
    // mkpath() also makes missing parents, so "MySystems" comes with "MySystems/default".
    for (const QString& folder : { dataFolder, documentsFolder, downloadsFolder, mySystemsDefaultFolder,
             dataFolder + QStringLiteral("/lanbus/"), dataFolder + QStringLiteral("/Logs") })
        root.mkpath(folder);
}

} // namespace Vorp
