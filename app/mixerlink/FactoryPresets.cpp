/*
 * Builds resource paths from a preset type and name and reads the embedded files whole. names()
 * parses a type's list and keeps the result in a cache without a lock, which is why it is tied to
 * one thread.
 */
#include "FactoryPresets.h"

#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QHash>

namespace Vorp {

QString FactoryPresets::listPath(const QString& type)
{
    return QStringLiteral(":/Presets/") + type + QStringLiteral("/PresetList.txt");
}

QString FactoryPresets::presetPath(const QString& type, const QString& name)
{
    return QStringLiteral(":/Presets/") + type + QLatin1Char('/') + name + QStringLiteral(".txt");
}

std::optional<QByteArray> FactoryPresets::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Factory preset" << path << "cannot be opened:" << file.errorString();
        return std::nullopt;
    }
    return file.readAll();
}

QStringList FactoryPresets::names(const QString& type)
{
    // The resources never change: each list is read once.
    static QHash<QString, QStringList> lists;
    const auto known = lists.constFind(type);
    if (known != lists.constEnd())
        return *known;
    QStringList names;
    const QString path = listPath(type);
    // Checked first so that a type without a list does not set off the warning in read().
    if (QFile::exists(path)) {
        if (const std::optional<QByteArray> line = read(path)) {
            // "PRESETLIST^x^f:Hall^f:Room" gives Hall and Room; fields without the prefix are
            // passed over.
            for (const QByteArray& entry : line->trimmed().split('^'))
                if (entry.startsWith("f:"))
                    names.append(QString::fromUtf8(entry.mid(2)));
        }
    }
    // An empty result is kept too, so a missing or unreadable list is not tried again.
    return *lists.insert(type, names);
}

} // namespace Vorp
