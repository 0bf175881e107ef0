/*
 * Builds a stamp from a single stat() call, which follows symbolic links, so a link gets its
 * target's stamp.
 */
#include "FileStamp.h"

#include <QtCore/QFile>

#include <sys/stat.h>

namespace Vorp {

FileStamp FileStamp::of(const QString& path)
{
    struct stat status
    {
    };
    // Any failure, such as a folder that may not be searched, reads as missing.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    FileStamp stamp;
    stamp.exists = true;
    stamp.inode = static_cast<std::uint64_t>(status.st_ino);
    stamp.size = static_cast<std::int64_t>(status.st_size);
    stamp.changedNs = static_cast<std::int64_t>(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
    return stamp;
}

} // namespace Vorp
