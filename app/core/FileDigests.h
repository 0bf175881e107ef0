#pragma once

#include "FileStamp.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>

namespace Vorp {

// What each file held when it was last written or read here: its stamp and a
// digest of its bytes. A save asks whether a file holds its text already
// without reading the file back each time: the digest answers while the
// stamp shows the same version. A version not seen yet (changed outside,
// replaced, or never read) is read once. So is one whose last change is too
// recent for its stamp to tell it from a change in the same tick of the file
// system's clock that kept inode and size (on some file systems a second or
// two): such a version is read again until its stamp can be trusted.
class FileDigests
{
public:
    // Whether path holds exactly text now.
    bool holds(const QString& path, const QByteArray& text);
    // path has just been written with text.
    void written(const QString& path, const QByteArray& text);

private:
    struct Known
    {
        FileStamp stamp;
        QByteArray digest;
        // Changed long enough ago that a later change shows in the stamp.
        bool settled = false;
    };

    static QByteArray digestOf(const QByteArray& bytes);
    static bool settled(const FileStamp& stamp);

    QHash<QString, Known> m_files;
};

} // namespace Vorp
