/*
 * Joins two mixer channels into one stereo pair and shows its legs as a two-row list model. The
 * pair keeps its own copy of the shared values, taken from the left leg when pairing. After that,
 * a setter called from this side writes the legs and then stores and announces the pair's value,
 * while a value restored from a file changes the pair's copy alone. Pairing fills the list of legs
 * that the setters loop over, and unpairing empties it and hands the legs back. The JSON form
 * records the legs by channel index, and restoring it first has the mixer pair those channels and
 * then lays the saved values on top.
 */
#include "PairModel.h"

#include "MixerChModel.h"
#include "mixer/MixerModel.h"
#include "mixer/SavedValue.h"
#include "presets/PresetCh.h"

#include <QtCore/QDebug>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <algorithm>

namespace Vorp {

namespace {

enum PairRoles
{
    PairedModelRole = 0,
    PairMixerChannelRole = 1
};

} // namespace

PairModel::PairModel(MixerModel* mixer, QObject* parent)
    : QAbstractListModel(parent)
    , m_mixer(mixer)
{ }

int PairModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_channels.size();
}

QVariant PairModel::data(const QModelIndex& index, int role) const
{
    // The mixerChannel role alone yields a value; every other role gets an empty variant.
    if (!index.isValid() || index.row() >= m_channels.size() || role != PairMixerChannelRole)
        return {};
    // Stored as a plain QObject pointer, which QML can use without knowing the channel's own type.
    return QVariant::fromValue(static_cast<QObject*>(m_channels.at(index.row())));
}

QHash<int, QByteArray> PairModel::roleNames() const
{
    return { { PairedModelRole, "pairedModel" }, { PairMixerChannelRole, "mixerChannel" } };
}

// Expects an empty pair whose id is already set. ch1 becomes the left leg in row 0, ch2 the right
// leg in row 1; if either is null, nothing changes.
void PairModel::pairChannels(MixerChModel* ch1, MixerChModel* ch2, bool fromCache)
{
    if (ch1 == nullptr || ch2 == nullptr)
        return;
    beginInsertRows(QModelIndex(), 0, 1);
    // The legs are announced to the mixer also when a saved pair is restored.
    ch1->setStereoIndex(0, false, false);
    ch2->setStereoIndex(1, false, false);
    ch1->setPairId(m_pairId, false);
    ch2->setPairId(m_pairId, false);
    // The pair's own values start from the left leg's. Pairing gives the
    // right leg the left one's settings; a saved pair restored from its file
    // (fromCache) finds each leg holding its own saved values, which the
    // mixer may have reported apart, and keeps them.
    m_gain = ch1->gain();
    emit gainChanged(m_gain);
    m_mute = ch1->mute();
    emit muteChanged(m_mute);
    m_solo = ch1->solo();
    emit soloChanged(m_solo);
    m_inputGain = ch1->inputGain();
    emit inputGainChanged(m_inputGain);
    setInputGainInDB(ch1->inputGaininDb(), false, fromCache);
    m_inputName = ch1->inputNameText();
    const QString presetName = ch1->presetNameText();
    setPresetText(presetName, false, fromCache);
    m_phantom = ch1->phantom();
    if (!fromCache)
        giveTheRightLegTheLeftLegsSettings(ch1, ch2);

    m_channels = { ch1, ch2 };
    // Sorted, unlike m_channels: with channel 5 on the left and 4 on the right, the indexes read
    // 4, 5 while row 0 still holds channel 5.
    m_channelIndexes = { ch1->channelIndex(), ch2->channelIndex() };
    std::sort(m_channelIndexes.begin(), m_channelIndexes.end());
    // A restored pair takes the starting pan for itself only, so the legs keep their saved pans. A
    // new pair goes through setPan, which reaches the legs because m_channels is filled by now.
    if (fromCache) {
        m_pan = MixerValueTable::initial("pan");
        emit panChanged(m_pan);
    } else {
        setPan(MixerValueTable::initial("pan"));
    }
    endInsertRows();
}

void PairModel::giveTheRightLegTheLeftLegsSettings(MixerChModel* ch1, MixerChModel* ch2)
{
    // Hard left and hard right, the same leg positions that setPan gives for a pair pan of 0.5.
    ch1->setPan(0, false, false);
    ch2->setPan(1, false, false);
    ch2->setGain(ch1->gain(), false, false);
    ch2->setMute(ch1->mute(), false, false);
    ch2->setSolo(ch1->solo(), false, false);
    ch2->setInputGain(ch1->inputGain(), false, false);
    ch2->setInputName(ch1->inputNameText(), false, false);
    const QString presetName = ch1->presetNameText();
    ch2->setPresetName(presetName, false);
    const Preset* source = ch1->channelPreset();
    if (PresetCh* target = ch2->channelPreset(); source != nullptr && target != nullptr) {
        if (source->recallUnderway()) {
            // The left leg's values are still on their way and its working
            // object holds none of them: the right leg awaits the same answer.
            if (!target->recallUnderway() || target->presetName() != source->presetName())
                target->loadPreset(source->presetName(), false);
        } else {
            // The left leg's present preset values are handed over as JSON text, so the right leg
            // gets what the left one holds now instead of loading the preset by name.
            target->loadPresetFromJsonData(presetName, QString::fromUtf8(QJsonDocument(source->presetJson()).toJson()),
                source->isFactoryPreset(presetName));
        }
    }
    ch2->setPhantom(ch1->phantom(), false, false);
}

// The legs keep their gain, mute and other values; only their stereo index and pair id go back to
// -1. The list is copied before it is cleared so that the caller still gets the legs, left one
// first.
QList<MixerChModel*> PairModel::unPairChannels(bool fromDevice, bool fromCache)
{
    beginResetModel();
    for (MixerChModel* leg : qAsConst(m_channels)) {
        leg->setStereoIndex(-1, fromDevice, fromCache);
        leg->setPairId(-1, false);
    }
    const QList<MixerChModel*> legs = m_channels;
    m_channels.clear();
    m_channelIndexes.clear();
    endResetModel();
    return legs;
}

// Does nothing without both legs. The pair's preset text changes at once, without waiting for the
// legs to finish loading.
void PairModel::loadPreset(const QString& presetName, bool)
{
    if (m_channels.size() < 2)
        return;
    for (MixerChModel* leg : qAsConst(m_channels))
        if (leg->channelPreset() != nullptr)
            leg->channelPreset()->loadPreset(presetName, false);
    setPresetText(presetName, false, false);
}

// An unchanged value is dropped, except from the cache, where it is stored and announced anyway. A
// value reported by the device updates the pair without being written back to the legs.
void PairModel::setMute(bool mute, bool fromDevice, bool fromCache)
{
    if (m_mute == mute && !fromCache)
        return;
    if (!fromDevice && !fromCache)
        for (MixerChModel* leg : qAsConst(m_channels))
            leg->setMute(mute, false, false);
    m_mute = mute;
    emit muteChanged(mute);
}

void PairModel::setSolo(bool solo, bool fromDevice, bool fromCache)
{
    if (m_solo == solo && !fromCache)
        return;
    if (!fromDevice && !fromCache)
        for (MixerChModel* leg : qAsConst(m_channels))
            leg->setSolo(solo, false, false);
    m_solo = solo;
    emit soloChanged(solo);
}

void PairModel::setGain(double gain, bool fromDevice, bool fromCache)
{
    // The comparison is relative, so a stored 0 matches only an exact 0.
    if (qFuzzyCompare(m_gain, gain) && !fromCache)
        return;
    m_gain = gain;
    // Unlike mute or solo, a gain from the device is passed on to both legs too, with fromDevice
    // kept so that they know its origin.
    if (!fromCache)
        for (MixerChModel* leg : qAsConst(m_channels))
            leg->setGain(gain, fromDevice, false);
    emit gainChanged(gain);
}

void PairModel::setInputGain(double inputGain, bool fromDevice, bool fromCache)
{
    if (qFuzzyCompare(m_inputGain, inputGain) && !fromCache)
        return;
    if (!fromDevice && !fromCache && !m_channels.isEmpty()) {
        for (MixerChModel* leg : qAsConst(m_channels))
            leg->setInputGain(inputGain, false, false);
        // The text is read back from the left leg, so this must follow the loop that gives the leg
        // its new gain.
        setInputGainInDB(m_channels.first()->inputGaininDb(), false, false);
    }
    m_inputGain = inputGain;
    emit inputGainChanged(inputGain);
}

void PairModel::setPan(double pan, bool fromDevice, bool fromCache)
{
    if (qFuzzyCompare(m_pan, pan) && !fromCache)
        return;
    if (!fromDevice && !fromCache && m_channels.size() == 2) {
        MixerChModel* left = m_channels.at(0);
        MixerChModel* right = m_channels.at(1);
        // Above the middle the left leg moves towards the right: 0.75 gives left 0.5 and right 1.
        // Below it the right leg moves towards the left: 0.25 gives left 0 and right 0.5. At
        // exactly 0.5 both branches run and agree on 0 and 1.
        if (pan >= 0.5) {
            left->setPan((pan - 0.5) * 2, false, false);
            right->setPan(1, false, false);
        }
        if (pan <= 0.5) {
            left->setPan(0, false, false);
            right->setPan(pan * 2, false, false);
        }
    }
    m_pan = pan;
    emit panChanged(pan);
}

void PairModel::setInputName(const QString& inputName, bool fromDevice, bool fromCache)
{
    if (m_inputName == inputName && !fromCache)
        return;
    if (!fromDevice && !fromCache && m_channels.size() == 2)
        for (MixerChModel* leg : qAsConst(m_channels))
            leg->setInputName(inputName, false, false);
    m_inputName = inputName;
    emit inputNameChanged(inputName);
}

void PairModel::setPhantom(bool phantom, bool fromDevice, bool fromCache)
{
    if (m_phantom == phantom && !fromCache)
        return;
    if (!fromDevice && !fromCache)
        for (MixerChModel* leg : qAsConst(m_channels))
            leg->setPhantom(phantom, false, false);
    m_phantom = phantom;
    emit phantomChanged(phantom);
}

// Changes the pair's own number only. The legs receive it in pairChannels, so a later change does
// not reach legs already joined.
void PairModel::setPairId(int pairId, bool, bool fromCache)
{
    if (m_pairId == pairId && !fromCache)
        return;
    m_pairId = pairId;
    emit pairIdChanged(pairId);
}

// Keeps the display text alone; no leg is written.
void PairModel::setInputGainInDB(const QString& inputGainInDB, bool, bool fromCache)
{
    if (m_inputGainInDB == inputGainInDB && !fromCache)
        return;
    m_inputGainInDB = inputGainInDB;
    emit inputGainInDBChanged(inputGainInDB);
}

// Announced on every call, even when the text is the same.
void PairModel::setPresetText(const QString& presetText, bool, bool)
{
    m_presetText = presetText;
    emit presetTextChanged(presetText);
}

// Gain is not among the values; a newly restored pair takes it from its left leg in pairChannels.
QJsonObject PairModel::toJsonObject() const
{
    QJsonArray indices;
    for (int index : m_channelIndexes)
        indices.append(index);
    return { { QStringLiteral("mute"), m_mute }, { QStringLiteral("solo"), m_solo },
        { QStringLiteral("phantom"), m_phantom }, { QStringLiteral("pan"), m_pan },
        { QStringLiteral("inputGain"), m_inputGain }, { QStringLiteral("inputName"), m_inputName },
        { QStringLiteral("presetText"), m_presetText }, { QStringLiteral("inputGainInDB"), m_inputGainInDB },
        { QStringLiteral("indices"), indices } };
}

void PairModel::fromJsonObject(MixerModel* mixer, const QJsonObject& json)
{
    if (mixer == nullptr || json.isEmpty() || json.value(QStringLiteral("indices")).isNull())
        return;
    for (const QJsonValue value : json.value(QStringLiteral("indices")).toArray()) {
        // An entry that is not a number becomes -1 and is skipped like any index outside 0 to
        // numInputs() - 1.
        const int index = value.toInt(-1);
        if (index < 0 || index >= mixer->numInputs())
            continue;
        // The marks tell the mixer which inputs to pair, so they must be set before pair() is
        // called.
        if (MixerChModel* channel = mixer->channelModelAt(index))
            channel->setSelectedforGrouping(true);
    }
    // Either pairs the marked inputs or finds the pair of exactly them in place.
    PairModel* pair = mixer->pair(true);
    if (pair == nullptr) {
        qWarning() << "Channel Pairing Error";
        return;
    }
    // With fromCache set, these calls store and announce even equal values and leave the legs
    // alone, since each leg has its own saved ones.
    pair->setMute(SavedValue::flag(json, QStringLiteral("mute")), false, true);
    pair->setSolo(SavedValue::flag(json, QStringLiteral("solo")), false, true);
    pair->setPhantom(SavedValue::flag(json, QStringLiteral("phantom")), false, true);
    pair->setPan(SavedValue::number(json, QStringLiteral("pan")), false, true);
    pair->setInputGain(SavedValue::number(json, QStringLiteral("inputGain")), false, true);
    pair->setInputName(json.value(QStringLiteral("inputName")).toString(), false, true);
    pair->setPresetText(json.value(QStringLiteral("presetText")).toString(), false, true);
    // Needed separately because setInputGain refreshes this text only for a change that it writes
    // to the legs.
    pair->setInputGainInDB(json.value(QStringLiteral("inputGainInDB")).toString(), false, true);
}

} // namespace Vorp
