#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>

namespace Vorp {

// A file replaced whole or not at all, as with QSaveFile: the text goes to a
// temporary beside the file, which replaces the file only once all of it is
// written. QSaveFile names its temporary "name.XXXXXX", the shape of a copy a
// user keeps ("speakers.json.backup", "ch0.before"), so what a killed save
// leaves could not be told from the user's own files. This temporary's name
// starts with a prefix of the application's own, which a user does not choose:
// such a file is known to be one the application wrote.
class AtomicFile
{
public:
    explicit AtomicFile(const QString& path);
    // An uncommitted temporary goes with it.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Makes the temporary, with the permissions of the file it replaces.
    bool open();
    qint64 write(const QByteArray& data);
    bool flush();
    // The next commit() fails and leaves the file as it was.
    void cancelWriting();
    // Replaces the file by the temporary; on failure the file is as it was
    // and the temporary is gone.
    bool commit();
    QString errorString() const;

    // Whether fileName (a name, without its folder) is the temporary of an
    // unfinished save.
    static bool isTemporary(const QString& fileName);

    enum class WriteStatus
    {
        Written,
        NotOpened,
        NotCommitted
    };
    // text into path, which is replaced only once all of it is written. A
    // failure's reason goes to error when given. A user's file is written by
    // SystemFileWriter, which also tells the user of a failure and shuts on
    // quitting; this is for the application's own files (caches, queues).
    static WriteStatus writeWhole(const QString& path, const QByteArray& text, QString* error = nullptr);

private:
    bool fail(const QString& reason);
    void discardTemporary();

    QString m_target;
    QFile m_temporary;
    QString m_error;
    bool m_cancelled = false;
};

} // namespace Vorp
