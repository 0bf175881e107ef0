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

// Qt's rewrite of the store file at path (its size, -1 when it could not be
// made) and whether it holds the file's bytes as they are. A key set and
// removed again has Qt write the store with no value changed; a copy of the
// file takes the writes, so the user's file is left as it is.
struct Rewrite
{
    qint64 size = -1;
    bool same = false;
};

Rewrite rewriteOf(const QString& path)
{
    Rewrite rewrite;
    const QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("store.conf"));
    if (!folder.isValid() || !QFile::copy(path, copy))
        return rewrite;
    {
        QSettings store(copy, QSettings::IniFormat);
        const QString probe = QStringLiteral("SettingsFilesRewriteProbe");
        // Qt writes nothing for a key set and removed before a sync.
        store.setValue(probe, 0);
        store.sync();
        store.remove(probe);
        store.sync();
    }
    QFile original(path);
    QFile rewritten(copy);
    if (!original.open(QIODevice::ReadOnly) || !rewritten.open(QIODevice::ReadOnly))
        return rewrite;
    rewrite.size = rewritten.size();
    rewrite.same = rewrite.size == original.size()
        && JsonFile::readAtMost(original, SettingsFiles::largestFile) == rewritten.readAll();
    return rewrite;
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

QString SettingsFiles::rewriteProblem(const QString& path)
{
    if (!QFileInfo::exists(path))
        return {};
    const Rewrite rewrite = rewriteOf(path);
    const qint64 largestRewrite = largestFile - ownValuesRoom;
    if (rewrite.size < 0 || rewrite.same || rewrite.size <= largestRewrite)
        return {};
    return QStringLiteral("too large to be saved again (%1 MB as the application writes it, at most %2 MB)")
        .arg(double(rewrite.size) / 1e6, 0, 'f', 2)
        .arg(double(largestRewrite) / 1e6, 0, 'f', 2);
}

QStringList SettingsFiles::setAsideUnusable(const QList<QPair<QString, QString>>& stores)
{
    QStringList paths;
    // The program writes the stores' own files; an organisation's file it only reads.
    QStringList written;
    for (const auto& store : stores) {
        written.append(userFile(store.first, store.second));
        for (const QString& path : { written.last(), organisationFile(store.first) })
            if (!paths.contains(path))
                paths.append(path);
    }
    QStringList refused;
    for (const QString& path : qAsConst(paths)) {
        QString reason = problem(path);
        if (reason.isEmpty() && written.contains(path))
            reason = rewriteProblem(path);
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
