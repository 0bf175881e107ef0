#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace Vorp {

// The factory presets embedded under ":/Presets/<type>/": "PresetList.txt"
// holds the mixer's answer line to "PRESETLIST^<type>", "<name>.txt" the answer
// line to "READPRESET^<type>^f:<name>", each without a line end.
class FactoryPresets
{
public:
    static QString listPath(const QString& type);
    static QString presetPath(const QString& type, const QString& name);
    // The whole resource; nothing, and a warning naming the file, when it
    // cannot be opened.
    static std::optional<QByteArray> read(const QString& path);
    // The names a type's list holds ("f:" taken off); none for a type without
    // a list. User-interface thread.
    static QStringList names(const QString& type);
};

} // namespace Vorp
