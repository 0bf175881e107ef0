/*
 * Walks a JSON record by recursion and builds a copy in which the numbers have passed the check
 * for their key. checked takes an object key by key, checkedValue decides by the type of the
 * value, and addChecked stores what comes back. The counts of held and dropped numbers add up over
 * all calls on one instance, and notice reports those sums.
 */
#include "MixerFileCheck.h"

#include "mixerlink/MixerValueCheck.h"

#include <QtCore/QJsonArray>

namespace Vorp {

QJsonObject MixerFileCheck::checked(const QJsonObject& record)
{
    QJsonObject result;
    for (auto it = record.constBegin(); it != record.constEnd(); ++it)
        addChecked(MixerValueTable::forFileKey(it.key()), it.value(),
            [&](const QJsonValue& kept) { result.insert(it.key(), kept); });
    return result;
}

void MixerFileCheck::addChecked(
    const MixerValueDescription* described, const QJsonValue& value, const std::function<void(const QJsonValue&)>& add)
{
    const bool isPreset = described != nullptr && described->kind == MixerValueKind::Preset;
    const QJsonValue kept = isPreset ? value : checkedValue(described, value);
    if (!kept.isUndefined())
        add(kept);
}

QJsonValue MixerFileCheck::checkedValue(const MixerValueDescription* described, const QJsonValue& value)
{
    // Keys inside a nested object are looked up on their own; the outer key's description does not
    // reach them.
    if (value.isObject())
        return checked(value.toObject());
    if (value.isArray()) {
        QJsonArray items;
        // Each item is checked by the description of the array's key. A dropped item is left out,
        // so the items after it move up.
        for (const QJsonValue item : value.toArray())
            addChecked(described, item, [&](const QJsonValue& kept) { items.append(kept); });
        return items;
    }
    if (!value.isDouble())
        return value;
    // A key the table does not know holds any finite number.
    static const MixerValueDescription anyNumber { nullptr, MixerValueKind::Number, 0, 0, 0, nullptr, nullptr };
    const MixerValueCheck::Verdict verdict
        = MixerValueCheck::check(described != nullptr ? *described : anyNumber, value.toDouble());
    switch (verdict.outcome) {
    case MixerValueCheck::Outcome::Taken:
        return value;
    case MixerValueCheck::Outcome::Held:
        ++m_held;
        return verdict.value;
    case MixerValueCheck::Outcome::Refused:
        break;
    }
    ++m_dropped;
    // Undefined tells addChecked to store nothing, so the key is absent from the result.
    return QJsonValue(QJsonValue::Undefined);
}

QString MixerFileCheck::notice(const QString& fileName) const
{
    return QStringLiteral("The mixer file \"%1\" of this system held values no mixer takes: %2 held to their "
                          "range, %3 not used.")
        .arg(fileName)
        .arg(m_held)
        .arg(m_dropped);
}

} // namespace Vorp
