/*
 * Moves channels between the mixer's row list and its groups and pairs. Both start from ticks: the
 * functions that take channel indexes tick the channels, then group() or pair() collects the
 * ticks, takes those rows out of m_rows and inserts one master or pair strip to stand for them.
 * unGroup() and unPair() go the other way and insert the channels as rows again. A channel inside
 * a group or pair stays in m_channels without a row of its own, so it matters which of the two
 * lists a search walks.
 */
#include "MixerModel.h"

#include "mixer/MixerChModel.h"
#include "mixer/PairModel.h"
#include "mixer/ViewGroupModel.h"

#include <QtCore/QDebug>

#include <algorithm>

namespace Vorp {

namespace {

constexpr int groupMemberLimit = 5;

// Members carry the group's number as well, so the number alone would not tell the master strip
// from them.
bool isGroupMasterOf(const MixerChModel* row, int group)
{
    return row->channelState() == ChannelInfo::GroupMaster && row->group() == group;
}

} // namespace

// A channel without a row is left alone. Callers go on using the channel afterwards, to hand it to
// a group or pair or to insert it again, so the object has to outlive its row.
void MixerModel::takeRow(MixerChModel* channel)
{
    const int row = m_rows.indexOf(channel);
    if (row >= 0)
        removeRows(row, 1);
}

// Groups ------------------------------------------------------------------------

ViewGroupModel* MixerModel::group(int groupIndex, bool fromDevice, bool fromCache)
{
    QList<MixerChModel*> ticked;
    for (MixerChModel* channel : qAsConst(m_channels))
        if (channel->selectedforGrouping()) {
            // Ticks are used up as they are read, so a call that ends early below leaves none
            // behind for the next grouping.
            channel->setSelectedforGrouping(false);
            ticked.append(channel);
        }
    std::sort(ticked.begin(), ticked.end(),
        [](const MixerChModel* a, const MixerChModel* b) { return a->channelIndex() < b->channelIndex(); });
    // Five ticked channels pass and six are refused, except from the cache, where a saved group is
    // formed whatever its size.
    if (ticked.size() > groupMemberLimit && !fromCache) {
        emit groupChannelLimitExceeded();
        return nullptr;
    }
    ViewGroupModel* slot = nullptr;
    if (groupIndex == -1) {
        for (ViewGroupModel* candidate : qAsConst(m_groups))
            if (candidate->rowCount() == 0) {
                slot = candidate;
                break;
            }
    } else {
        slot = groupAt(groupIndex);
    }
    if (slot == nullptr) {
        emit noGroupSlotsAvailable();
        setMultiSelectMode(false);
        return nullptr;
    }
    // Channels without a row, such as those already in a group or pair, are skipped. Ticks on 5, 2
    // and 7 are sorted to 2, 5, 7 and added here as 7, 5, 2.
    for (auto it = ticked.crbegin(); it != ticked.crend(); ++it)
        if (m_rows.contains(*it)) {
            takeRow(*it);
            slot->addChannel(*it, fromDevice);
        }
    // A group without members would leave a master strip standing for nothing.
    if (slot->rowCount() == 0) {
        setMultiSelectMode(false);
        return nullptr;
    }
    // A slot that already has a master strip keeps it when members join. A new one gets its state,
    // group and index before it is inserted.
    const int number = slot->groupIndex();
    if (std::none_of(
            m_rows.cbegin(), m_rows.cend(), [&](const MixerChModel* row) { return isGroupMasterOf(row, number); })) {
        auto* master = new MixerChModel(this);
        master->setChannelState(ChannelInfo::GroupMaster);
        master->setGroup(number, true, false);
        master->setChannelIndex(slot->channelIndexes().constFirst());
        insertChannelRow(master);
    }
    setMultiSelectMode(false);
    return slot;
}

void MixerModel::group(int channelIndex1, int channelIndex2)
{
    for (int index : { channelIndex1, channelIndex2 })
        if (MixerChModel* channel = channelModelAt(index))
            channel->setSelectedforGrouping(true);
    group(-1, false, false);
}

// Group -1 means leaving the present group. Otherwise the channel is ticked first, because group()
// finds its members by tick alone.
void MixerModel::addChanneltoExistingGroup(int channelIndex, int groupIndex, bool fromDevice)
{
    if (channelIndex >= numInputs())
        return;
    MixerChModel* channel = channelModelAt(channelIndex);
    if (channel == nullptr)
        return;
    if (groupIndex == -1) {
        if (channel->isInGroup())
            unGroup(channel->channelIndex(), false);
        return;
    }
    if (channel->group() != groupIndex && channel->channelType() == ChannelInfo::InputChannel) {
        channel->setSelectedforGrouping(true);
        group(groupIndex, fromDevice, false);
    }
}

void MixerModel::unGroup(int channelIndex, bool)
{
    MixerChModel* channel = channelModelAt(channelIndex);
    if (channel == nullptr || !channel->isInGroup())
        return;
    const int number = channel->group();
    ViewGroupModel* grouping = groupAt(number);
    if (grouping == nullptr)
        return;
    grouping->removeChannel(channel);
    MixerChModel* master = nullptr;
    for (MixerChModel* row : qAsConst(m_rows))
        if (isGroupMasterOf(row, number)) {
            master = row;
            break;
        }
    // The master bears the index of the first channel the group lists, and that one may just have
    // left. Its row is therefore taken out and inserted anew with the current index.
    if (master != nullptr) {
        takeRow(master);
        if (grouping->rowCount() > 0)
            master->setChannelIndex(grouping->channelIndexes().constFirst());
        insertChannelRow(master);
    }
    insertChannelRow(channel);
    channel->setSelectedforGrouping(false);
    if (!grouping->isTooSmall())
        return;
    // Too few members remain, so the group is dissolved: they become rows again and the master,
    // inserted once more just above, goes for good.
    const QList<MixerChModel*> released = grouping->clearGroup();
    if (master != nullptr) {
        takeRow(master);
        master->deleteLater();
    }
    for (MixerChModel* member : released) {
        insertChannelRow(member);
        member->setSelectedforGrouping(false);
    }
}

void MixerModel::handleVCACommand(int, int) { }

// Pairs ---------------------------------------------------------------------------

PairModel* MixerModel::pair(bool fromCache)
{
    // Only channels with a row can become legs of a new pair. Ticks beyond the first two are
    // cleared and otherwise ignored.
    QList<MixerChModel*> ticked;
    for (MixerChModel* row : qAsConst(m_rows))
        if (row->selectedforGrouping()) {
            row->setSelectedforGrouping(false);
            ticked.append(row);
        }
    if (ticked.size() < 2 && fromCache) {
        // A saved pair already in place: its legs are ticked but out of the
        // list. Only the pair of exactly those inputs is it.
        QList<int> marked;
        for (MixerChModel* channel : qAsConst(m_channels))
            if (channel->selectedforGrouping()) {
                channel->setSelectedforGrouping(false);
                marked.append(channel->channelIndex());
            }
        // A leg that still has a row lost its tick in the first loop and is added here. With 4 out
        // of the list and 5 in it, marked ends as 4, 5.
        for (const MixerChModel* row : qAsConst(ticked))
            marked.append(row->channelIndex());
        std::sort(marked.begin(), marked.end());
        for (PairModel* existing : qAsConst(m_pairs))
            if (existing->channelIndexes() == marked)
                return existing;
        return nullptr;
    }
    if (ticked.size() < 2) {
        emit pairingError();
        setMultiSelectMode(false);
        return nullptr;
    }
    MixerChModel* a = ticked.at(0);
    MixerChModel* b = ticked.at(1);
    // Outside the cache the second leg must directly follow the first: 2 and 3 pair, 2 and 4 do
    // not.
    if (b->channelIndex() != a->channelIndex() + 1 && !fromCache) {
        emit pairingError();
        setMultiSelectMode(false);
        return nullptr;
    }
    auto* made = new PairModel(this, this);
    m_pairs.append(made);
    takeRow(b);
    takeRow(a);
    // The id packs both indexes: legs 2 and 3 give 3 * 100 + 2 = 302. The strip below gets the
    // same id, by which unPair() finds both.
    made->setPairId(b->channelIndex() * 100 + a->channelIndex(), false, fromCache);
    made->pairChannels(a, b, fromCache);

    auto* strip = new MixerChModel(this);
    strip->setPairId(made->pairId(), true);
    strip->setChannelIndex(made->channelIndexes().constFirst());
    strip->setStereoIndex(a->stereoIndex(), true, false);
    strip->setInstrument(InstrumentBase::UnKnown, InstrumentBase::InstrNone, true, false);
    strip->setChannelView(ChannelInfo::NormalView);
    strip->setChannelState(ChannelInfo::Paired);
    insertChannelRow(strip);
    setMultiSelectMode(false);
    return made;
}

void MixerModel::pair(int channelIndex1, int channelIndex2, bool fromCache)
{
    for (int index : { channelIndex1, channelIndex2 }) {
        // Only inputs pair: the store's entries past them are effect returns.
        MixerChModel* channel = index >= 0 && index < numInputs() ? channelModelAt(index) : nullptr;
        if (channel == nullptr)
            continue;
        // Ungrouping comes before the tick: unGroup() clears ticks, and it gives the channel back
        // the row where pair() looks for it.
        if (channel->isInGroup()) {
            unGroup(channel->channelIndex(), false);
            channel->setGroup(-1, false, false);
        }
        channel->setSelectedforGrouping(true);
    }
    pair(fromCache);
}

void MixerModel::unPair(int pairId, bool fromDevice, bool fromCache)
{
    PairModel* found = nullptr;
    for (PairModel* candidate : qAsConst(m_pairs))
        if (candidate->pairId() == pairId) {
            found = candidate;
            break;
        }
    QList<MixerChModel*> legs;
    if (found != nullptr) {
        m_pairs.removeOne(found);
        legs = found->unPairChannels(fromDevice, fromCache);
    }
    for (MixerChModel* row : qAsConst(m_rows))
        if (row->channelState() == ChannelInfo::Paired && row->getPairId() == pairId) {
            // This changes the list being walked, so the loop must end right after it.
            takeRow(row);
            row->disconnect();
            row->deleteLater();
            break;
        }
    if (found != nullptr) {
        found->disconnect();
        found->deleteLater();
    }
    for (MixerChModel* leg : qAsConst(legs))
        insertChannelRow(leg);
}

void MixerModel::handleStereoCommand(int channelIndex, int stereoIndex)
{
    MixerChModel* channel = channelIndex >= 0 && channelIndex < numInputs() ? channelModelAt(channelIndex) : nullptr;
    if (channel == nullptr)
        return;
    // -1 splits a pair, 0 forms one with the next input. A 0 for an input already paired changes
    // nothing.
    if (stereoIndex == -1 && channel->isPaired())
        unPair(channel->getPairId(), true, false);
    if (channel->isPaired() || stereoIndex != 0)
        return;
    // A report that cannot pair is the mixer's fault: the user sees no
    // pairing error for it, and no input is left ticked.
    MixerChModel* next = channelIndex + 1 < numInputs() ? channelModelAt(channelIndex + 1) : nullptr;
    if (next == nullptr || next->isPaired()) {
        QByteArray untold;
        if (admitReportRefusal("stereo pair", untold))
            qWarning().nospace() << "Mixer reports input " << channelIndex + 1
                                 << " as the left of a pair, but it has no unpaired input beside it"
                                 << untold.constData();
        return;
    }
    // Only these two pair, whatever the user has ticked.
    for (MixerChModel* row : qAsConst(m_rows))
        row->setSelectedforGrouping(false);
    pair(channelIndex, channelIndex + 1, false);
}

} // namespace Vorp
