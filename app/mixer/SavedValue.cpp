/*
 * Reads numbers, switches and indexes from a saved record, falling back to the table's initial
 * value when the entry is missing or of another type.
 */
#include "SavedValue.h"

#include "mixerlink/MixerValueTable.h"

namespace Vorp {

double SavedValue::number(const QJsonObject& record, const QString& key)
{
    return record.value(key).toDouble(MixerValueTable::initialOfKey(key));
}

bool SavedValue::flag(const QJsonObject& record, const QString& key)
{
    return record.value(key).toBool(MixerValueTable::initialOfKey(key) != 0);
}

int SavedValue::index(const QJsonObject& record, const QString& key)
{
    // A number with a fraction, such as 2.5, also reads as the initial value, since toInt accepts
    // whole numbers only.
    return record.value(key).toInt(static_cast<int>(MixerValueTable::initialOfKey(key)));
}

} // namespace Vorp
