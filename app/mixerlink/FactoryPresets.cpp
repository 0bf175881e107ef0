#include "FactoryPresets.h"

#include <QtCore/QDebug>
#include <QtCore/QFile>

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

} // namespace Vorp
