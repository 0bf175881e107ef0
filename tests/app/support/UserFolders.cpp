/*
 * Builds one temporary home tree per process and points the environment at it. One table of
 * variables and subfolders drives both the making of the folders and the setting of the variables,
 * so the two cannot drift apart.
 */
#include "UserFolders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <cstdlib>
#include <stdexcept>

namespace QuillonAppTest {

namespace {

QTemporaryDir& root()
{
    // Made on the first call and kept until static destruction, so each later call yields the same
    // path.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/quillon-test-XXXXXX"));
    if (!folder.isValid())
        throw std::runtime_error("cannot make a temporary home folder: " + folder.errorString().toStdString());
    return folder;
}

const struct
{
    const char* variable;
    const char* folder;
} folders[] = {
    { "HOME", "home" },
    { "XDG_CONFIG_HOME", "home/.config" },
    { "XDG_DATA_HOME", "home/.local/share" },
    { "XDG_CACHE_HOME", "home/.cache" },
    { "XDG_RUNTIME_DIR", "runtime" },
};

void makeFolders()
{
    for (const auto& f : folders)
        QDir().mkpath(root().path() + QLatin1Char('/') + QLatin1String(f.folder));
    // The runtime folder must be private to its owner, or D-Bus and the
    // keyring refuse it.
    QFile::setPermissions(root().path() + QStringLiteral("/runtime"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

QString isolateUserFolders()
{
    // The folders exist before a variable names them.
    makeFolders();
    for (const auto& f : folders) {
        const QString path = root().path() + QLatin1Char('/') + QLatin1String(f.folder);
        ::setenv(f.variable, QFile::encodeName(path).constData(), 1);
    }
    return root().path();
}

void emptyUserFolders()
{
    // The folders in the table all lie below these two, so the root itself stays and keeps its
    // name.
    for (const char* top : { "home", "runtime" })
        QDir(root().path() + QLatin1Char('/') + QLatin1String(top)).removeRecursively();
    makeFolders();
}

} // namespace QuillonAppTest
