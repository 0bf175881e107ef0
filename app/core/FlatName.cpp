/*
 * Accepts a name only if it can stand as a single folder entry, then joins it to the folder and
 * checks that the result is still a direct child.
 */
#include "FlatName.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>

namespace Vorp {

bool isFlatName(const QString& name)
{
    // A lone surrogate is written to the file system as '?', so two names
    // would share one entry.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || !name.isValidUtf16()
        || flatNameBytes(name) > longestFlatNameBytes)
        return false;
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control;
    });
}

int flatNameBytes(const QString& name)
{
    // Counts encoded bytes, not characters: where file names are UTF-8, 128 letters "é" take 256
    // bytes and exceed the limit.
    return QFile::encodeName(name).size();
}

QString flatNamePath(const QString& folder, const QString& name)
{
    if (!isFlatName(name))
        return {};
    const QString parent = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(parent + QLatin1Char('/') + name);
    if (QFileInfo(path).path() != parent)
        return {};
    return path;
}

} // namespace Vorp
