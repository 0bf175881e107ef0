/*
 * Maps preset names to JSON files below the documents folder and reads them back within a size
 * limit. filePath and names apply the same isValidName test, so listing and opening agree on which
 * names count. read takes a finished path, reports a refusal through FileProblems and withdraws
 * that report once a later read passes the checks.
 */
#include "PresetFiles.h"

#include "core/ApplicationFolders.h"
#include "core/FileProblems.h"
#include "core/FlatName.h"
#include "core/RegularFile.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>

namespace Vorp {

namespace {

// The user asked for the preset: a file that is there but cannot be read
// gets a notice with the system's reason, not a silent nothing.
void refuseRead(const QString& path, const QString& reason)
{
    qWarning() << "Preset file not read:" << path << reason;
    // The key must stay the same as in read's resolve call, or a later good read would not
    // withdraw this notice.
    FileProblems::shared()->report(
        path + QStringLiteral(" (read)"), QStringLiteral("The preset file %1 was not read: %2.").arg(path, reason));
}

} // namespace

QString PresetFiles::folder(const QByteArray& modelKey, const QString& type)
{
    // Without this check the result would start at "/presets/", the root of the file system.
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
    QString reason;
    switch (openRegularFile(file, path, &reason)) {
    case RegularFileOpen::Missing:
        return std::nullopt;
    case RegularFileOpen::Refused:
        refuseRead(path, reason);
        return std::nullopt;
    case RegularFileOpen::Opened:
        break;
    }
    if (file.size() > maxFileBytes) {
        refuseRead(path, QStringLiteral("larger than %1 bytes").arg(maxFileBytes));
        return std::nullopt;
    }
    FileProblems::shared()->resolve(path + QStringLiteral(" (read)"));
    // The limit holds here too: if the file grew after the size check, no more than maxFileBytes
    // come back.
    return file.read(maxFileBytes);
}

QStringList PresetFiles::names(const QString& folder)
{
    QStringList names;
    const QFileInfoList files
        = QDir(folder).entryInfoList({ QStringLiteral("*.json") }, QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& info : files) {
        // Only the last suffix is cut: "Vocal.v2.json" lists as "Vocal.v2", and filePath adds
        // ".json" to reach the same file again.
        const QString name = info.completeBaseName();
        if (isValidName(name))
            names.append(name);
    }
    return names;
}

} // namespace Vorp
