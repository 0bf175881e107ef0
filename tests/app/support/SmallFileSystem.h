#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <sys/mount.h>

namespace QuillonAppTest {

// A file system of its own for its lifetime (a tmpfs of that many bytes,
// read-only on request), over a fresh folder or over the folder at, so a
// save meets a full or a read-only disk as the system reports it. Mounting
// needs the sandbox's own mount namespace (scripts/netns-run); mounted() says
// whether it was made.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(qint64 bytes, bool readOnly = false, const QString& at = {})
        : m_path(at.isEmpty() ? m_folder.path() : at)
        , m_options(QStringLiteral("size=%1").arg(bytes).toLatin1())
    {
        m_mounted = m_folder.isValid()
            && ::mount("quillon-test", QFile::encodeName(m_path).constData(), "tmpfs", readOnly ? MS_RDONLY : 0,
                   m_options.constData())
                == 0;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_path; }
    // Fills it with one file, so that the next write finds no space; free()
    // takes that file away again.
    void fill() const
    {
        QFile filler(fillerPath());
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) { }
    }
    void free() const { QFile::remove(fillerPath()); }
    QString fillerPath() const { return m_path + QStringLiteral("/filler"); }
    // Makes it writable (or read-only) again.
    bool remount(bool readOnly)
    {
        return ::mount("quillon-test", QFile::encodeName(path()).constData(), "tmpfs",
                   MS_REMOUNT | (readOnly ? MS_RDONLY : 0), m_options.constData())
            == 0;
    }

private:
    QTemporaryDir m_folder;
    QString m_path;
    QByteArray m_options;
    bool m_mounted = false;
};

} // namespace QuillonAppTest
