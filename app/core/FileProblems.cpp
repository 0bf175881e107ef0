/*
 * Keeps one failure notice per file in a list that several threads may change and the user
 * interface reads. Reporting adds or rewrites a notice, resolving or dismissing removes it, and a
 * dismissed file stays silent until it is resolved. Each change is made under m_lock and announced
 * only after the lock is released: the mutex is not recursive, so a slot that called notices()
 * while it was held would deadlock.
 */
#include "FileProblems.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMutexLocker>
#include <QtCore/QVariantMap>

namespace Vorp {

FileProblems* FileProblems::shared()
{
    // Never destroyed: saves run from destructors of other process-wide
    // objects too, in whatever order the process ends.
    static FileProblems* const problems = [] {
        // A static local is initialised once even when two threads arrive together, so both get
        // the same object.
        auto* made = new FileProblems;
        // Its announcements belong to the user-interface thread, whichever
        // thread first failed a save.
        if (QCoreApplication* application = QCoreApplication::instance())
            made->moveToThread(application->thread());
        return made;
    }();
    return problems;
}

void FileProblems::forgetShared()
{
    FileProblems* problems = shared();
    {
        QMutexLocker locker(&problems->m_lock);
        problems->m_notices.clear();
        problems->m_dismissed.clear();
    }
    problems->announce();
}

QVariantList FileProblems::notices() const
{
    QMutexLocker locker(&m_lock);
    QVariantList list;
    for (const Notice& notice : m_notices)
        list.append(
            QVariantMap { { QStringLiteral("file"), notice.file }, { QStringLiteral("message"), notice.message } });
    return list;
}

QString FileProblems::message(const QString& file) const
{
    QMutexLocker locker(&m_lock);
    const int row = indexOf(file);
    return row < 0 ? QString() : m_notices.at(row).message;
}

void FileProblems::report(const QString& file, const QString& message)
{
    {
        QMutexLocker locker(&m_lock);
        if (m_dismissed.contains(file))
            return;
        // A new file or a changed message goes on to announce(); the same message again returns
        // early, so a save that keeps failing alike emits nothing.
        const int row = indexOf(file);
        if (row < 0)
            m_notices.append({ file, message });
        else if (m_notices[row].message != message)
            m_notices[row].message = message;
        else
            return;
    }
    announce();
}

void FileProblems::resolve(const QString& file)
{
    {
        QMutexLocker locker(&m_lock);
        // Comes before the row check because dismiss() has already removed the row: a closed
        // notice leaves only this mark, and clearing it lets the next failure show.
        m_dismissed.remove(file);
        const int row = indexOf(file);
        if (row < 0)
            return;
        m_notices.remove(row);
    }
    announce();
}

void FileProblems::dismiss(const QString& file)
{
    {
        QMutexLocker locker(&m_lock);
        const int row = indexOf(file);
        if (row < 0)
            return;
        m_notices.remove(row);
        m_dismissed.insert(file);
    }
    announce();
}

int FileProblems::indexOf(const QString& file) const
{
    for (int row = 0; row < m_notices.size(); ++row)
        if (m_notices.at(row).file == file)
            return row;
    return -1;
}

void FileProblems::announce()
{
    // Runs at once when called on the object's own thread and is queued from another. The signal
    // carries no data, so receivers read the list as it is by then.
    QMetaObject::invokeMethod(this, [this] { emit noticesChanged(); });
}

} // namespace Vorp
