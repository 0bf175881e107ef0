#pragma once

#include <QtCore/QString>

QT_FORWARD_DECLARE_CLASS(QFile)

namespace Vorp {

// What the application reads from a user's folders is read only from a
// regular file: a named pipe or a device put in a file's place would hold
// open() or read() for ever, and would hang the start.
enum class RegularFileOpen
{
    Opened,
    Missing,
    // Not opened: error says why ("not a regular file", the system's reason).
    Refused
};

// Opens path read-only into file (which must not be open) when it is a
// regular file; the file keeps no name, so callers name path in messages.
RegularFileOpen openRegularFile(QFile& file, const QString& path, QString* error = nullptr);

} // namespace Vorp
