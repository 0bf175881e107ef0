#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace Vorp {

// The local user presets: one indented JSON file per preset, named after the
// preset, in a folder per mixer model and type below the documents folder.
// Preset names come from users, files and the mixer, so a name becomes a file
// only as one flat, visible entry of that folder.
class PresetFiles
{
public:
    // Larger files are refused.
    static constexpr qint64 maxFileBytes = 16 * 1024 * 1024;
    static constexpr int maxNameLength = 64;

    // documentsFolder + "/presets/" + model key + "/" + type; empty without a
    // documents folder.
    static QString folder(const QByteArray& modelKey, const QString& type);
    // One flat name of at most maxNameLength characters, not starting with
    // "." (a hidden file would list as an empty name).
    static bool isValidName(const QString& presetName);
    // The preset's file in folder; empty, with a warning, for a refused name.
    static QString filePath(const QString& folder, const QString& presetName);
    // The whole file; nothing when it is missing or cannot be read (too
    // large, no regular file, no access), the latter logged and noticed for
    // the user with the reason.
    static std::optional<QByteArray> read(const QString& path);
    // The preset names of the folder's "*.json" files, in listing order;
    // files whose name is refused are left out.
    static QStringList names(const QString& folder);
};

} // namespace Vorp
