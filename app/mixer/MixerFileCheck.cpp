#include "MixerFileCheck.h"

#include "mixerlink/MixerValueCheck.h"

#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QRegularExpression>

namespace Vorp {

namespace {

// Objects that are a preset's working values.
bool isPreset(const QString& key)
{
    static const QRegularExpression presetKeys(QStringLiteral("^(preset|presetChannel|presetFx|fxPreset[0-9]+)$"));
    return presetKeys.match(key).hasMatch();
}

// The word a mixer line ends with for the value a file's key holds
// ("auxMasterGain3" is an aux bus's "mix"); keys the line words name
// already stand for themselves.
QByteArray lineWord(const QString& key)
{
    QString base = key;
    while (!base.isEmpty() && base.back().isDigit())
        base.chop(1);
    static const QHash<QString, QByteArray> words {
        { QStringLiteral("preamp"), "gain" },
        { QStringLiteral("inputGain"), "gain" },
        { QStringLiteral("gain"), "mix" },
        { QStringLiteral("fxReverb"), "value" },
        { QStringLiteral("fxDelay"), "value" },
        { QStringLiteral("fxChorus"), "value" },
        { QStringLiteral("fxRoom"), "value" },
        { QStringLiteral("auxSendGain"), "value" },
        { QStringLiteral("masterChannelGain"), "mix" },
        { QStringLiteral("auxMasterGain"), "mix" },
        { QStringLiteral("vcaFader"), "mix" },
        { QStringLiteral("gateThreshold"), "thresh" },
    };
    return words.value(base, base.toUtf8());
}

} // namespace

QJsonObject MixerFileCheck::checked(const QJsonObject& record)
{
    QJsonObject result;
    for (auto it = record.constBegin(); it != record.constEnd(); ++it)
        addChecked(it.key(), it.value(), [&](const QJsonValue& kept) { result.insert(it.key(), kept); });
    return result;
}

void MixerFileCheck::addChecked(
    const QString& key, const QJsonValue& value, const std::function<void(const QJsonValue&)>& add)
{
    const QJsonValue kept = isPreset(key) ? value : checkedValue(key, value);
    if (!kept.isUndefined())
        add(kept);
}

QJsonValue MixerFileCheck::checkedValue(const QString& key, const QJsonValue& value)
{
    if (value.isObject())
        return checked(value.toObject());
    if (value.isArray()) {
        QJsonArray items;
        for (const QJsonValue item : value.toArray())
            addChecked(key, item, [&](const QJsonValue& kept) { items.append(kept); });
        return items;
    }
    if (!value.isDouble())
        return value;
    // A path of the word alone: the check reads the word, not the target.
    const QByteArray word = lineWord(key);
    const MixerValueCheck::Verdict verdict = MixerValueCheck::check(
        std::string_view(word.constData(), static_cast<std::size_t>(word.size())), value.toDouble());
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
