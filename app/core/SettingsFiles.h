#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace Vorp {

// The user's files of the application's Qt settings stores. Qt opens and
// reads a store's file whenever a settings object is made, and writes it
// through whatever is in its place: a named pipe there held the start for
// ever, and a link to a device had the device node replaced. So before the
// first settings object is made, each file that is not a regular file (nor a
// link to one), or is larger than any settings of ours, is set aside and the
// user is told; the store then starts empty, with the defaults.
class SettingsFiles
{
public:
    // The stores hold a few dozen short values, a few kilobytes; a file past
    // this was not written by us and would only slow every settings object.
    static constexpr qint64 largestFile = 1024 * 1024;
    // Qt rewrites a store's whole file when a value changes, each key and
    // value escaped its own way, and adds the program's values: a file
    // others made within the bound can come out past it, and be refused at
    // the next start with every setting in it. Such a file is taken only
    // when its rewrite leaves this much of the bound to the program's values.
    static constexpr qint64 ownValuesRoom = 64 * 1024;

    // The file Qt reads for the user's store of organisation and application
    // (native format, user scope), named without opening it.
    static QString userFile(const QString& organisation, const QString& application);
    // The organisation's file, which Qt reads as a fallback of every store of it.
    static QString organisationFile(const QString& organisation);

    // Why path cannot hold settings; empty when it is a regular file (or a
    // link to one) within the bound, or missing.
    static QString problem(const QString& path);
    // Why the store's file at path, which problem() takes, cannot be written
    // back by the program and read again: empty when it is as Qt writes it
    // (the program's own, held by the bound alone), or when its rewrite
    // leaves the room for the program's values.
    static QString rewriteProblem(const QString& path);

    // Sets aside each of the files (of the stores of organisation/application
    // pairs, and their organisations' files) that cannot hold settings, or
    // (the stores' own files, which the program writes) could not once the
    // program has written them. When one cannot be moved, the user's
    // settings of this run go to an empty folder of their own, so nothing
    // reads or writes through it. The paths refused.
    static QStringList setAsideUnusable(const QList<QPair<QString, QString>>& stores);
};

} // namespace Vorp
