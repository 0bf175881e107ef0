#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QString>

namespace Vorp {

// A value a mixer file keeps under its key, read as the key's description
// says (MixerValueTable): a key the file lacks reads as the value a new
// system starts with.
class SavedValue
{
public:
    static double number(const QJsonObject& record, const QString& key);
    static bool flag(const QJsonObject& record, const QString& key);
    static int index(const QJsonObject& record, const QString& key);
};

} // namespace Vorp
