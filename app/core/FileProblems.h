#pragma once

#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QVariantList>
#include <QtCore/QVector>

namespace Vorp {

// What the user must hear about their files: a save that failed, a file that
// was damaged and set aside. One notice per file, however often the same file
// fails (the autosave keeps trying); a later successful write of the file
// takes its notice away. Saves run on more than one thread, so every change
// is guarded and announced on the object's own thread.
class FileProblems : public QObject
{
    Q_OBJECT
    // One map per notice: "file" (the key the notice goes by) and "message".
    Q_PROPERTY(QVariantList notices READ notices NOTIFY noticesChanged)

public:
    // The process's one list, which the scene shows.
    static FileProblems* shared();
    // Nothing noticed any more (the user folders were emptied between test cases).
    static void forgetShared();

    QVariantList notices() const;
    // The message of the notice of file; empty when there is none.
    QString message(const QString& file) const;

    // file failed: its notice says message. Once the user has closed it, the
    // same file's failures stay quiet until it has been written again.
    void report(const QString& file, const QString& message);
    // file was written whole.
    void resolve(const QString& file);

public slots:
    // The user has read the notice of file.
    void dismiss(const QString& file);

signals:
    // Emitted on this object's thread; the scene's notices follow it.
    void noticesChanged();

private:
    // The row of file's notice, -1 for none; the caller holds m_lock.
    int indexOf(const QString& file) const;
    void announce();

    struct Notice
    {
        QString file;
        QString message;
    };
    // Guards m_notices and m_dismissed.
    mutable QMutex m_lock;
    QVector<Notice> m_notices;
    QSet<QString> m_dismissed;
};

} // namespace Vorp
