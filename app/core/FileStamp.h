#pragma once

#include <QtCore/QString>

#include <cstdint>

namespace Vorp {

// What tells one version of a file from another without reading it: its
// inode (an atomic save makes a new one), size and time of change.
struct FileStamp
{
    bool exists = false;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t changedNs = 0;

    // The stamp of path as it is now; a missing file's is the empty stamp.
    static FileStamp of(const QString& path);

    friend bool operator==(const FileStamp& a, const FileStamp& b)
    {
        return a.exists == b.exists && a.inode == b.inode && a.size == b.size && a.changedNs == b.changedNs;
    }
    friend bool operator!=(const FileStamp& a, const FileStamp& b) { return !(a == b); }
};

} // namespace Vorp
