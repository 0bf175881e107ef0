/*
 * Keeps a group of mixer inputs together: a list model of the members plus a group fader, mute and
 * solo that act on them. Moving the group fader sets every member's gain from its stored offset,
 * while a member moved on its own makes the group measure fader and offsets anew. Flags and
 * remembered gains keep these two directions from feeding each other. Saving writes the switches,
 * member indexes and fader; restoring first has the mixer model form the group, then puts back the
 * group's own values without touching the members.
 */
#include "ViewGroupModel.h"

#include "MixerChModel.h"
#include "mixer/MixerModel.h"
#include "mixer/SavedValue.h"

#include <QtCore/QJsonArray>

#include <algorithm>
#include <cmath>

namespace Vorp {

namespace {

enum GroupRoles
{
    GroupModelRole = 0,
    GroupMixerChannelRole = 1
};

} // namespace

ViewGroupModel::ViewGroupModel(MixerModel* mixerModel, QObject* parent)
    : QAbstractListModel(parent)
    , m_mixerModel(mixerModel)
{ }

int ViewGroupModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_channels.size();
}

QVariant ViewGroupModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_channels.size() || role != GroupMixerChannelRole)
        return {};
    return QVariant::fromValue(static_cast<QObject*>(m_channels.at(index.row())));
}

QHash<int, QByteArray> ViewGroupModel::roleNames() const
{
    return { { GroupModelRole, "groupModel" }, { GroupMixerChannelRole, "mixerChannel" } };
}

void ViewGroupModel::setGroupIndex(int groupIndex)
{
    const bool changed = groupIndex != m_groupIndex;
    m_groupIndex = groupIndex;
    // The members are told even when the number is unchanged; only the signal depends on a change.
    for (MixerChModel* channel : qAsConst(m_channels))
        channel->setGroup(groupIndex, false, false);
    if (changed)
        emit groupIndexChanged(groupIndex);
}

void ViewGroupModel::addChannel(MixerChModel* channel, bool fromDevice)
{
    if (channel == nullptr || m_channelIndexes.contains(channel->channelIndex()))
        return;
    m_channelIndexes.append(channel->channelIndex());
    std::sort(m_channelIndexes.begin(), m_channelIndexes.end());
    // The place in the sorted indexes is also the row: 5 joining 2 and 7 gets row 1. Both lists
    // must stay parallel, as removeChannel uses one row for both.
    const int row = m_channelIndexes.indexOf(channel->channelIndex());
    beginInsertRows(QModelIndex(), row, row);
    m_channels.insert(row, channel);
    endInsertRows();
    channel->setGroup(m_groupIndex, fromDevice, false);
    m_channelGains.insert(channel->channelIndex(), channel->gain());
    recalculateGRatio();
    // Naming this object as the receiver lets the disconnect calls in removeChannel and clearGroup
    // cut the lambda off.
    connect(channel, &ChModel::gainChanged, this,
        [this, channel](double gain, bool fromDevice) { memberGainChanged(channel, gain, fromDevice); });
}

void ViewGroupModel::removeChannel(MixerChModel* channel)
{
    const int row = m_channels.indexOf(channel);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    channel->setGroup(-1, false, false);
    // The gain maps are keyed by channel index, not by row, so the index is read before its entry
    // goes.
    const int index = m_channelIndexes.at(row);
    m_channelIndexes.removeAt(row);
    m_gainRatios.remove(index);
    m_channelGains.remove(index);
    m_channels.removeAt(row);
    disconnect(channel, nullptr, this, nullptr);
    endRemoveRows();
    recalculateGRatio();
}

QList<MixerChModel*> ViewGroupModel::clearGroup()
{
    beginResetModel();
    const QList<MixerChModel*> former = m_channels;
    for (MixerChModel* channel : former) {
        channel->setGroup(-1, false, false);
        disconnect(channel, nullptr, this, nullptr);
    }
    m_channels.clear();
    m_channelIndexes.clear();
    // The member list is already empty here, so the switches return to their initial state without
    // changing the mute or solo of the former members.
    setMute(MixerValueTable::initiallyOn("mute"), false, false);
    setSolo(MixerValueTable::initiallyOn("solo"), false, false);
    m_vcaFader = MixerValueTable::initial("vcaFader");
    m_gainRatios.clear();
    m_channelGains.clear();
    endResetModel();
    return former;
}

void ViewGroupModel::recalculateGRatio()
{
    // Lies below the gain range 0..1, so the first member replaces it; a group without members
    // ends at -1.
    double highest = -1;
    for (const MixerChModel* channel : qAsConst(m_channels)) {
        m_channelGains.insert(channel->channelIndex(), channel->gain());
        highest = std::max(highest, channel->gain());
    }
    m_vcaFader = highest;
    // Members at 0.8 and 0.5 put the fader at 0.8 and get the offsets 0 and 0.3.
    measureOffsets();
    emit vcaFaderChanged(m_vcaFader);
}

void ViewGroupModel::measureOffsets()
{
    for (MixerChModel* channel : qAsConst(m_channels)) {
        // Negative when a restored fader stands below a member: fader 0.6 and gain 0.7 give -0.1.
        const double offset = m_vcaFader - channel->gain();
        channel->setGRatio(offset);
        m_gainRatios.insert(channel->channelIndex(), offset);
    }
}

void ViewGroupModel::channelGainChanged(double, bool)
{
    // While the group fader is held, member reports leave it and the offsets alone as well.
    if (!m_vcaPressed && !m_movingMembers)
        recalculateGRatio();
}

void ViewGroupModel::memberGainChanged(const MixerChModel* channel, double gain, bool fromDevice)
{
    // A member's gain sent again or echoed by the mixer, rounded on the way,
    // has not moved: the group fader stays where it stands.
    const auto known = m_channelGains.constFind(channel->channelIndex());
    // A known gain of 0.5 reported as 0.5004 is within 0.001 and ignored. A channel without a
    // remembered gain counts as moved.
    if (known != m_channelGains.cend() && std::abs(*known - gain) < sameGain)
        return;
    channelGainChanged(gain, fromDevice);
}

void ViewGroupModel::setVcaFader(double vcaFader)
{
    if (std::abs(vcaFader - m_vcaFader) < sameGain)
        return;
    m_vcaFader = vcaFader;
    // The members' own gain notifications must not re-measure the offsets
    // halfway through the move, nor forget an offset a clamp at 0 or 1 hid.
    m_movingMembers = true;
    for (MixerChModel* channel : qAsConst(m_channels)) {
        const int index = channel->channelIndex();
        // With offsets 0 and 0.3, a fader at 0.2 gives 0.2 and, clamped from -0.1, 0. Back at 0.8
        // the members return to 0.8 and 0.5, because the offsets were not rewritten.
        const double gain = std::clamp(vcaFader - m_gainRatios.value(index), 0.0, 1.0);
        // Remembered before it is set, so that a later echo from the mixer matches it in
        // memberGainChanged.
        m_channelGains.insert(index, gain);
        channel->setGain(gain, false, false);
    }
    m_movingMembers = false;
    emit vcaFaderChanged(vcaFader);
}

void ViewGroupModel::setVcaPressed(bool vcaPressed)
{
    if (m_vcaPressed == vcaPressed)
        return;
    m_vcaPressed = vcaPressed;
    emit vcaPressedChanged(vcaPressed);
}

void ViewGroupModel::setMute(bool mute, bool, bool fromCache)
{
    // A value from the cache is pushed to the members even if the group already has it.
    if (m_mute == mute && !fromCache)
        return;
    m_mute = mute;
    for (MixerChModel* channel : qAsConst(m_channels))
        channel->setMute(mute, false, false);
    emit muteChanged(mute);
}

void ViewGroupModel::setSolo(bool solo, bool, bool)
{
    // Unlike mute, a saved solo is not pushed again onto a soloed group.
    if (m_solo == solo)
        return;
    m_solo = solo;
    for (MixerChModel* channel : qAsConst(m_channels))
        channel->setSolo(solo, false, false);
    emit soloChanged(solo);
}

void ViewGroupModel::setVuVCAmeter(double vuVCAmeter)
{
    if (m_vuVCAmeter == vuVCAmeter)
        return;
    m_vuVCAmeter = vuVCAmeter;
    emit vuVCAmeterChanged(vuVCAmeter);
}

QJsonObject ViewGroupModel::toJsonObject() const
{
    QJsonArray indices;
    for (int index : m_channelIndexes)
        indices.append(index);
    return { { QStringLiteral("mute"), m_mute }, { QStringLiteral("solo"), m_solo },
        { QStringLiteral("indices"), indices }, { QStringLiteral("vcaFader"), m_vcaFader } };
}

void ViewGroupModel::fromJsonObject(MixerModel* mixer, const QJsonObject& json)
{
    if (mixer == nullptr || json.isEmpty() || json.value(QStringLiteral("indices")).isNull())
        return;
    int groupIndex = -1;
    for (const QJsonValue index : json.value(QStringLiteral("indices")).toArray()) {
        // Only inputs of the mixer type are ever grouped.
        const int channelIndex = index.toInt(-1);
        MixerChModel* channel = channelIndex < mixer->numInputs() ? mixer->channelModelAt(channelIndex) : nullptr;
        if (channel == nullptr)
            continue;
        channel->setSelectedforGrouping(true);
        // The last listed input that exists decides the group number; it stays -1 if none does.
        groupIndex = channel->group();
    }
    // Has to follow the loop, since the ticks set there choose the inputs to be grouped.
    ViewGroupModel* group = mixer->group(groupIndex, false, true);
    if (group == nullptr)
        return;
    group->restoreSwitches(
        SavedValue::flag(json, QStringLiteral("mute")), SavedValue::flag(json, QStringLiteral("solo")));
    // A fader held while the mixer reported its members may stand apart
    // from the loudest member: it comes back where it was saved.
    const double fader = json.value(QStringLiteral("vcaFader")).toDouble(-1);
    // A missing or non-numeric fader reads as -1 and fails this check, leaving the fader as it is.
    // The restore comes last because a later recalculateGRatio would move the fader back to the
    // loudest member.
    if (fader >= 0 && fader <= 1)
        group->restoreFader(fader);
}

void ViewGroupModel::restoreFader(double vcaFader)
{
    // Set directly, not through setVcaFader, so no member moves: a fader saved at 0.9 over a
    // loudest member at 0.7 gives that member the offset 0.2.
    m_vcaFader = vcaFader;
    measureOffsets();
    emit vcaFaderChanged(vcaFader);
}

void ViewGroupModel::restoreSwitches(bool mute, bool solo)
{
    // Each member's own file has restored and sent its mute and solo already;
    // pushing the group's switches onto them would undo a member muted or
    // soloed on its own.
    if (m_mute != mute) {
        m_mute = mute;
        emit muteChanged(mute);
    }
    if (m_solo != solo) {
        m_solo = solo;
        emit soloChanged(solo);
    }
}

} // namespace Vorp
