#include "UserFolders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <cstdlib>
#include <stdexcept>

namespace QuillonAppTest {

QString isolateUserFolders()
{
    static QTemporaryDir root(QDir::tempPath() + QStringLiteral("/quillon-test-XXXXXX"));
    if (!root.isValid())
        throw std::runtime_error("cannot make a temporary home folder: " + root.errorString().toStdString());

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
    for (const auto& f : folders) {
        const QString path = root.path() + QLatin1Char('/') + QLatin1String(f.folder);
        QDir().mkpath(path);
        ::setenv(f.variable, QFile::encodeName(path).constData(), 1);
    }
    // The runtime folder must be private to its owner, or D-Bus and the
    // keyring refuse it.
    QFile::setPermissions(root.path() + QStringLiteral("/runtime"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return root.path();
}

} // namespace QuillonAppTest
