#include "PresetFiles.h"

#include "core/ApplicationFolders.h"
#include "core/FlatName.h"
#include "core/JsonFile.h"
#include "core/RegularFile.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>

namespace Vorp {

QString PresetFiles::folder(const QByteArray& modelKey, const QString& type)
{
    if (documentsFolder.isEmpty())
        return {};
    return documentsFolder + QStringLiteral("/presets/") + QString::fromLatin1(modelKey) + QLatin1Char('/') + type;
}

bool PresetFiles::isValidName(const QString& presetName)
{
    return isFlatName(presetName) && presetName.size() <= maxNameLength && !presetName.startsWith(QLatin1Char('.'));
}

QString PresetFiles::filePath(const QString& folder, const QString& presetName)
{
    const QString path
        = isValidName(presetName) ? flatNamePath(folder, presetName + QStringLiteral(".json")) : QString();
    if (path.isEmpty())
        qWarning() << "Preset name refused as a file name:" << presetName;
    return path;
}

std::optional<QByteArray> PresetFiles::read(const QString& path)
{
    QFile file;
    if (openRegularFile(file, path) != RegularFileOpen::Opened)
        return std::nullopt;
    if (file.size() > maxFileBytes) {
        qWarning() << "Preset file too large, not read:" << path;
        return std::nullopt;
    }
    return file.read(maxFileBytes);
}

bool PresetFiles::write(const QString& path, const QJsonObject& object, QString* error)
{
    QString reason;
    if (JsonFile::write(path, QJsonDocument(object), QJsonDocument::Indented, &reason)
        == JsonFile::WriteStatus::Written)
        return true;
    qWarning() << "Preset file not written, the old one stays:" << path << reason;
    if (error != nullptr)
        *error = reason;
    return false;
}

QStringList PresetFiles::names(const QString& folder)
{
    QStringList names;
    const QFileInfoList files
        = QDir(folder).entryInfoList({ QStringLiteral("*.json") }, QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& info : files) {
        const QString name = info.completeBaseName();
        if (isValidName(name))
            names.append(name);
    }
    return names;
}

} // namespace Vorp
