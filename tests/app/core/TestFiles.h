#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>

namespace QuillonAppTest {

// Writes bytes as the whole file, making its folder first.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The whole file; empty when there is none.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lets writes beyond a size fail for its lifetime, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous {};
    void (*m_previousHandler)(int) = SIG_DFL;
};

// A file system of its own in a fresh folder for its lifetime (a tmpfs of
// that many bytes, read-only on request), so a save meets a full or a
// read-only disk as the system reports it. Mounting needs the sandbox's own
// mount namespace (scripts/netns-run); mounted() says whether it was made.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(qint64 bytes, bool readOnly = false)
        : m_options(QStringLiteral("size=%1").arg(bytes).toLatin1())
    {
        m_mounted = m_folder.isValid()
            && ::mount("quillon-test", QFile::encodeName(path()).constData(), "tmpfs", readOnly ? MS_RDONLY : 0,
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
    QString path() const { return m_folder.path(); }
    // Makes it writable (or read-only) again.
    bool remount(bool readOnly)
    {
        return ::mount("quillon-test", QFile::encodeName(path()).constData(), "tmpfs",
                   MS_REMOUNT | (readOnly ? MS_RDONLY : 0), m_options.constData())
            == 0;
    }

private:
    QTemporaryDir m_folder;
    QByteArray m_options;
    bool m_mounted = false;
};

} // namespace QuillonAppTest
