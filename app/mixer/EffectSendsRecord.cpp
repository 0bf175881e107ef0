/*
 * Copies a strip's effect sends to and from JSON. One table pairs each key with its getter and
 * setter, so write() and restore() cannot drift apart, and a further send needs only a new row.
 */
#include "EffectSendsRecord.h"

#include "mixer/ChModel.h"

namespace Vorp::EffectSendsRecord {

namespace {

struct Send
{
    const char* level;
    double (ChModel::*getLevel)() const;
    void (ChModel::*setLevel)(double, bool, bool);
    const char* mute;
    bool (ChModel::*getMute)() const;
    void (ChModel::*setMute)(bool, bool, bool);
};

// The strings are the keys of saved records; after a rename, older records would no longer supply
// that value.
const Send sends[] = {
    { "fxReverb", &ChModel::fxReverb, &ChModel::setFxReverb, "fxReverbMute", &ChModel::fxReverbMute,
        &ChModel::setFxReverbMute },
    { "fxDelay", &ChModel::fxDelay, &ChModel::setFxDelay, "fxDelayMute", &ChModel::fxDelayMute,
        &ChModel::setFxDelayMute },
    { "fxChorus", &ChModel::fxChorus, &ChModel::setFxChorus, "fxChorusMute", &ChModel::fxChorusMute,
        &ChModel::setFxChorusMute },
    { "fxRoom", &ChModel::fxRoom, &ChModel::setFxRoom, "fxRoomMute", &ChModel::fxRoomMute, &ChModel::setFxRoomMute },
};

} // namespace

void write(const ChModel& strip, QJsonObject& record)
{
    for (const Send& send : sends) {
        record.insert(QLatin1String(send.level), (strip.*send.getLevel)());
        record.insert(QLatin1String(send.mute), (strip.*send.getMute)());
    }
}

void restore(ChModel& strip, const QJsonObject& record)
{
    for (const Send& send : sends) {
        // A missing key yields an undefined value, which fails the type check, as does a number
        // saved as text. Level and mute are checked separately, so either can be restored alone.
        if (const QJsonValue level = record.value(QLatin1String(send.level)); level.isDouble())
            (strip.*send.setLevel)(level.toDouble(), true, false);
        if (const QJsonValue mute = record.value(QLatin1String(send.mute)); mute.isBool())
            (strip.*send.setMute)(mute.toBool(), true, false);
    }
}

} // namespace Vorp::EffectSendsRecord
