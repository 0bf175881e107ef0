#include "SettingsFiles.h"

#include "FileProblems.h"
#include "JsonFile.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace Vorp {

namespace {

// Where Qt keeps the user's settings files: the user's configuration folder
// (XDG_CONFIG_HOME, else ~/.config).
QString userFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString reasonOf(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Qt parses a store's file whole into a map of every key: a file of two
// million keys (204 MB) held the start for over a minute and a half.
QString sizeProblem(qint64 bytes)
{
    if (bytes <= SettingsFiles::largestFile)
        return {};
    return QStringLiteral("larger than 1 MiB (%1 MB)").arg(double(bytes) / 1e6, 0, 'f', 1);
}

// Holds this run's settings when a file in the way could not be moved.
void useEmptySettingsFolder()
{
    static QTemporaryDir folder;
    if (folder.isValid())
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
}

} // namespace

QString SettingsFiles::userFile(const QString& organisation, const QString& application)
{
    return userFolder() + QLatin1Char('/') + organisation + QLatin1Char('/') + application + QStringLiteral(".conf");
}

QString SettingsFiles::organisationFile(const QString& organisation)
{
    return userFolder() + QLatin1Char('/') + organisation + QStringLiteral(".conf");
}

QString SettingsFiles::problem(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status
    {
    };
    if (::lstat(name.constData(), &status) != 0)
        return errno == ENOENT ? QString() : reasonOf(errno);
    if (S_ISREG(status.st_mode))
        return sizeProblem(status.st_size);
    if (!S_ISLNK(status.st_mode))
        return QStringLiteral("not a regular file");
    // A write through a link creates or replaces its target, wherever it is.
    if (::stat(name.constData(), &status) != 0)
        return errno == ENOENT ? QStringLiteral("a link to nothing") : reasonOf(errno);
    return S_ISREG(status.st_mode) ? sizeProblem(status.st_size)
                                   : QStringLiteral("a link to something that is not a regular file");
}

QStringList SettingsFiles::setAsideUnusable(const QList<QPair<QString, QString>>& stores)
{
    QStringList paths;
    for (const auto& store : stores)
        for (const QString& path : { userFile(store.first, store.second), organisationFile(store.first) })
            if (!paths.contains(path))
                paths.append(path);
    QStringList refused;
    for (const QString& path : qAsConst(paths)) {
        const QString reason = problem(path);
        if (reason.isEmpty())
            continue;
        refused.append(path);
        const QString keptAs = JsonFile::setAside(path);
        if (!keptAs.isEmpty()) {
            qWarning() << "Settings file" << path << "(" << reason << ") set aside as" << keptAs;
            FileProblems::shared()->report(path + QStringLiteral(" (read)"),
                QStringLiteral("The settings file \"%1\" was %2 and was set aside as \"%3\". The application starts "
                               "with its default settings.")
                    .arg(path, reason, QFileInfo(keptAs).fileName()));
            continue;
        }
        qWarning() << "Settings file" << path << "(" << reason << ") cannot be set aside; settings are not kept";
        useEmptySettingsFolder();
        FileProblems::shared()->report(path + QStringLiteral(" (read)"),
            QStringLiteral("The settings file \"%1\" is %2 and could not be set aside. The application runs with its "
                           "default settings, and changes to them are not kept.")
                .arg(path, reason));
    }
    return refused;
}

} // namespace Vorp
