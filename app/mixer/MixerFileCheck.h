#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <functional>

namespace Vorp {

struct MixerValueDescription;

// The numbers of a record read from a saved mixer file, checked as the
// mixer's own lines are (MixerValueCheck), each by its key's description
// (MixerValueTable): a position outside its range is held to it, a number that is not finite is dropped, so its reader
// keeps its default. A damaged file cannot hand the models, and through them the mixer, a value the mixer would never
// send. The presets a record holds are left to the presets, which check their values themselves.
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
    // A value is checked by the description of its key (null: the table
    // knows no such key).
    void addChecked(const MixerValueDescription* described, const QJsonValue& value,
        const std::function<void(const QJsonValue&)>& add);
    QJsonValue checkedValue(const MixerValueDescription* described, const QJsonValue& value);

    int m_held = 0;
    int m_dropped = 0;
};

} // namespace Vorp
