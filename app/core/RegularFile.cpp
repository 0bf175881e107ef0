/*
 * Opens the path first and judges it afterwards by its descriptor, so that the file checked is the
 * very one that gets read. Failures after the open close the descriptor; on success the QFile owns
 * it.
 */
#include "RegularFile.h"

#include <QtCore/QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vorp {

RegularFileOpen openRegularFile(QFile& file, const QString& path, QString* error)
{
    const auto refuse = [error](const QString& reason) {
        if (error != nullptr)
            *error = reason;
        return RegularFileOpen::Refused;
    };
    // Without O_NONBLOCK, opening a pipe waits for a writer that never comes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is reported apart from a refusal, and error stays untouched.
        if (errno == ENOENT)
            return RegularFileOpen::Missing;
        return refuse(QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0) {
        // Taken before close(), which may change errno.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return refuse(reason);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return refuse(QStringLiteral("not a regular file"));
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(file.errorString());
    }
    return RegularFileOpen::Opened;
}

} // namespace Vorp
