#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <functional>

namespace Vorp {

// The numbers of a record read from a saved mixer file, checked as the
// mixer's own lines are (MixerValueCheck): a position outside 0 to 1 is held
// to that range, a number that is not finite is dropped, so its reader keeps
// its default. A damaged file cannot hand the models, and through them the
// mixer, a value the mixer would never send. The presets a record holds are
// left to the presets, which check their values themselves.
class MixerFileCheck
{
public:
    QJsonObject checked(const QJsonObject& record);
    // Whether any value was held or dropped.
    bool changedAny() const { return m_held > 0 || m_dropped > 0; }
    // What the user is told about the file, once.
    QString notice(const QString& fileName) const;

private:
    // Hands add the value checked, unless it is dropped; a preset's values
    // are the preset's to check.
    void addChecked(const QString& key, const QJsonValue& value, const std::function<void(const QJsonValue&)>& add);
    QJsonValue checkedValue(const QString& key, const QJsonValue& value);

    int m_held = 0;
    int m_dropped = 0;
};

} // namespace Vorp
