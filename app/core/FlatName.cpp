#include "FlatName.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>

namespace Vorp {

bool isFlatName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control;
    });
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
