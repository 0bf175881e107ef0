/*
 * Holds the state of the loudspeaker side and passes the detailed work to groups, list models and
 * a matcher. The selection is a group type or one loudspeaker: choosing one clears the other, and
 * the change signals then rebuild the match menu, the positions and the subscriptions. Leaving
 * edit mode sends or fetches the settings of each venue loudspeaker by its recorded direction, and
 * the selection is subscribed only outside edit mode. The set of matchable keys has its own lock,
 * which is released before the signals go out. initialise() has to run first, since it fills the
 * lists of groups that most queries walk.
 */
#include "SpeakersModeModel.h"

#include "core/QmlEnums.h"
#include "core/SystemFileWriter.h"
#include "loudspeakerlink/WaypostInformation.h"
#include "shell/ApplicationState.h"
#include "shell/ServiceLocator.h"

#include <QtCore/QMutexLocker>

namespace Vorp {

// The WaypostInformation object becomes the QObject parent, so it deletes this model if nothing
// else has done so before. Only the wiring is done here; the groups get their types, limits and
// links in initialise().
SpeakersModeModel::SpeakersModeModel(WaypostInformation* info, SystemFileWriter& files)
    : QObject(info)
    , Singleton<SpeakersModeModel>(this)
    , m_systemGroup(this)
    , m_mainsLeftGroup(this)
    , m_mainsRightGroup(this)
    , m_subsLeftGroup(this)
    , m_subsRightGroup(this)
    , m_subsDelayModel(this)
    , m_mainsDelayModel(this)
    , m_waypostInformation(info)
    , m_fileWriter(files)
    , m_potentialMatches("menuString", "speakerId")
    , m_possiblePositions("menuString", "position")
    , m_directoryLink(*this)
    , m_firmwareList(*this)
{
    // The monitor groups live on the heap as children of this model, while the other five groups
    // are plain members. The array starts out uninitialised, so it is filled before anything reads
    // it.
    for (GroupModel*& monitor : m_monitorGroups)
        monitor = new GroupModel(this);
    // This rebuilds the match list at once. The positions on the next line are only announced as
    // changed, and possiblePositions() builds them when they are read.
    connect(this, &SpeakersModeModel::selectedSpeakerChanged, this, &SpeakersModeModel::updatePotentialMatches);
    connect(this, &SpeakersModeModel::selectedSpeakerChanged, this, &SpeakersModeModel::possiblePositionsChanged);
    // updateSubscriptions() depends on edit mode, the selected loudspeaker and the selected group,
    // so a change of any of the three has to run it again.
    connect(this, &SpeakersModeModel::editSpeakersChanged, this, &SpeakersModeModel::updateSubscriptions);
    connect(this, &SpeakersModeModel::selectedSpeakerChanged, this, &SpeakersModeModel::updateSubscriptions);
    connect(this, &SpeakersModeModel::selectedGroupChanged, this, &SpeakersModeModel::updateSubscriptions);
    // For a combined selection eqModel() answers with the equaliser of a first member, and a
    // change in a group's size can make that a different loudspeaker.
    for (GroupModel* group : { &m_mainsLeftGroup, &m_mainsRightGroup, &m_subsLeftGroup, &m_subsRightGroup })
        connect(group, &GroupModel::countChanged, this, &SpeakersModeModel::eqModelChanged);
    // A single-shot timer stops after its timeout, so each further step needs a new start.
    m_diagnosticsTimer.setSingleShot(true);
    m_diagnosticsTimer.setInterval(5000);
    connect(&m_diagnosticsTimer, &QTimer::timeout, this, &SpeakersModeModel::diagnosticsStep);
    connect(&m_lanbusMapper, &QSignalMapper::mappedObject, this, &SpeakersModeModel::onLanbusSvValuesChanged);
}

SpeakersModeModel::~SpeakersModeModel()
{
    // The flags have to be cleared here, because deleteSpeakerModels() empties the list without
    // touching them.
    for (SpeakerModel* speaker : m_subscribed)
        speaker->setSubscriptionFlags(0);
    m_subscribed.clear();
    // The loudspeakers go while the lists and groups they name are whole.
    deleteSpeakerModels();
}

void SpeakersModeModel::deleteSpeakerModels()
{
    // The selection is dropped directly instead of through setSelectedSpeaker(), so no signal goes
    // out and no gains are read again while the models are being torn down.
    m_selectedSpeaker = nullptr;
    // The list, and the hash below, hold raw pointers that would dangle once the loudspeakers are
    // deleted.
    m_subscribed.clear();
    m_runShowDirections.clear();
    // Nothing here follows the lists and groups any more: one that lets go of a
    // dying loudspeaker would have this model walk another that still holds it.
    for (SpeakerListModel* list : { &m_speakerProducts, &m_venueDevices, &m_foundSpeakers, &m_firmwareSpeakers })
        disconnect(list, nullptr, this, nullptr);
    for (GroupModel* group : m_placementGroups)
        disconnect(group, nullptr, this, nullptr);
    disconnect(&m_systemGroup, nullptr, this, nullptr);
    // findChildren() returns a list of its own, so the deletions below, which take children away
    // from this object, do not disturb the walk. Loudspeakers with another parent are not in it.
    const QList<SpeakerModel*> speakers = findChildren<SpeakerModel*>(QString(), Qt::FindDirectChildrenOnly);
    for (SpeakerModel* speaker : speakers) {
        // The connections to this model go first, so that signals sent during the deletion do not
        // reach its slots.
        disconnect(speaker, nullptr, this, nullptr);
        delete speaker;
    }
}

QString SpeakersModeModel::numberedName(const QString& base, int count)
{
    // The unnumbered name counts as the first: base "Sub" gives "Sub" for count 0, "Sub(2)" for
    // count 1 and "Sub(3)" for count 2.
    return count == 0 ? base : base + QLatin1Char('(') + QString::number(count + 1) + QLatin1Char(')');
}

bool SpeakersModeModel::groupTypeCovers(int selectedType, int memberType)
{
    switch (selectedType) {
    case QmlEnums::MainsLR:
        return memberType == QmlEnums::RightMain || memberType == QmlEnums::LeftMain;
    case QmlEnums::SubsLR:
        return memberType == QmlEnums::LeftSubs || memberType == QmlEnums::RightSubs;
    // The range test relies on the enum keeping the main and sub types side by side, with
    // RightMain lowest and RightSubs highest. A type inserted between them would count as part of
    // the system.
    case QmlEnums::SystemGroup:
        return memberType >= QmlEnums::RightMain && memberType <= QmlEnums::RightSubs;
    // A single type covers just itself, so a left main is not covered by a selected right main.
    default:
        return selectedType == memberType;
    }
}

ApplicationState* SpeakersModeModel::applicationState() const
{
    ServiceLocator* locator = ServiceLocator::instance();
    return locator != nullptr ? locator->applicationState() : nullptr;
}

void SpeakersModeModel::initialise()
{
    m_systemGroup.setGroup(QmlEnums::SystemGroup);
    m_mainsLeftGroup.setGroup(QmlEnums::LeftMain);
    m_mainsRightGroup.setGroup(QmlEnums::RightMain);
    // The counter runs on through both loops, from LeftSubs over the right subs to the eight
    // monitors. The enum therefore has to keep these ten values consecutive and in this order.
    int type = QmlEnums::LeftSubs;
    for (GroupModel* group : { &m_subsLeftGroup, &m_subsRightGroup })
        group->setGroup(type++);
    for (GroupModel* monitor : m_monitorGroups)
        monitor->setGroup(type++);

    // The system limit is the sum of its four groups: 4 + 4 + 2 + 2 = 12. Change it together with
    // theirs.
    m_systemGroup.setMaxDevices(12);
    m_mainsLeftGroup.setMaxDevices(4);
    m_mainsRightGroup.setMaxDevices(4);
    m_subsLeftGroup.setMaxDevices(2);
    m_subsRightGroup.setMaxDevices(2);
    for (GroupModel* monitor : m_monitorGroups)
        monitor->setMaxDevices(2);

    // The order set here, mains, subs and then monitors, is the order in which the placement
    // groups are walked everywhere, including for the saved file. The system group is not among
    // them, as it stands for the first four.
    m_mainAndSubGroups = { &m_mainsLeftGroup, &m_mainsRightGroup, &m_subsLeftGroup, &m_subsRightGroup };
    m_placementGroups = m_mainAndSubGroups;
    for (GroupModel* monitor : m_monitorGroups)
        m_placementGroups.append(monitor);
    // The links tell which groups act together. groupMembersChanged() uses them to see that a
    // change in the right mains concerns a selection represented by the left mains.
    m_systemGroup.setLinkedGroups(m_mainAndSubGroups);
    m_mainsLeftGroup.setLinkedGroups({ &m_mainsRightGroup });
    m_mainsRightGroup.setLinkedGroups({ &m_mainsLeftGroup });
    m_subsLeftGroup.setLinkedGroups({ &m_subsRightGroup });
    m_subsRightGroup.setLinkedGroups({ &m_subsLeftGroup });
    for (GroupModel* group : m_placementGroups) {
        group->setParent(this);
        // The unique connection keeps the slot from running twice for one notice if this pair has
        // been connected before.
        connect(group, &GroupModel::NotifyDeleteModel, this, &SpeakersModeModel::deletedSpeakerFromGroup,
            Qt::UniqueConnection);
    }

    // Makes one entry for each device type, both ends included, which needs enum values without
    // gaps from KWD312 to KWD318SB_W.
    for (int productType = SpeakerModel::KWD312; productType <= SpeakerModel::KWD318SB_W; ++productType) {
        auto* product = new SpeakerModel(this, applicationState(), static_cast<SpeakerModel::DeviceType>(productType));
        // The entry is put in the list before the signal, so a listener already finds it there.
        m_speakerProducts.insertSorted(product);
        emit createdDevice(product);
    }
}

// Groups and selection ---------------------------------------------------------

GroupModel* SpeakersModeModel::groupOfType(int type)
{
    // Before initialise() the list is empty and the answer is null for each type. SystemGroup,
    // MainsLR and SubsLR also give null here; groupForType() is the lookup that resolves them.
    for (GroupModel* group : m_placementGroups)
        if (group->group() == type)
            return group;
    return nullptr;
}

GroupModel* SpeakersModeModel::groupForType(int type)
{
    switch (type) {
    case QmlEnums::None:
    case QmlEnums::DevicePool:
        return nullptr;
    case QmlEnums::SystemGroup:
        return &m_systemGroup;
    // The left group stands for the pair, and its right partner is reached through the linked
    // groups.
    case QmlEnums::MainsLR:
        return &m_mainsLeftGroup;
    case QmlEnums::SubsLR:
        return &m_subsLeftGroup;
    default:
        return groupOfType(type);
    }
}

GroupModel* SpeakersModeModel::monsAtAux(int n)
{
    // The number counts from 1: 1 gives array slot 0 and 8 gives slot 7. Values outside 1 to 8
    // give null instead of an access outside the array.
    return n >= 1 && n <= 8 ? m_monitorGroups[static_cast<std::size_t>(n - 1)] : nullptr;
}

GroupDelayModel* SpeakersModeModel::delayModelOf(int type)
{
    // Either side and the combined type share one delay model, so left and right have a common
    // delay. The system and the monitors have none, and callers have to check for null.
    switch (type) {
    case QmlEnums::RightMain:
    case QmlEnums::LeftMain:
    case QmlEnums::MainsLR:
        return &m_mainsDelayModel;
    case QmlEnums::LeftSubs:
    case QmlEnums::RightSubs:
    case QmlEnums::SubsLR:
        return &m_subsDelayModel;
    default:
        return nullptr;
    }
}

SpeakerModel* SpeakersModeModel::groupEqSpeaker()
{
    const bool combined = m_selectedGroupType == QmlEnums::SystemGroup || m_selectedGroupType == QmlEnums::MainsLR
        || m_selectedGroupType == QmlEnums::SubsLR;
    // Single groups are left out on purpose of the mirroring: for them the result is null, and
    // relinkGroupEq() then ends any existing link.
    GroupModel* group = combined ? groupForType(m_selectedGroupType) : nullptr;
    return group != nullptr ? group->firstMember() : nullptr;
}

EqModel* SpeakersModeModel::eqModel()
{
    const bool combined = m_selectedGroupType == QmlEnums::SystemGroup || m_selectedGroupType == QmlEnums::MainsLR
        || m_selectedGroupType == QmlEnums::SubsLR;
    if (combined) {
        SpeakerModel* first = groupEqSpeaker();
        return first != nullptr ? first->eqModel() : nullptr;
    }
    // Without a combined group the equaliser is that of the selected loudspeaker, and null when
    // there is none.
    return m_selectedSpeaker != nullptr ? m_selectedSpeaker->eqModel() : nullptr;
}

void SpeakersModeModel::setSelectedGroupType(int type)
{
    if (type == m_selectedGroupType)
        return;
    // This has to come before the new type is stored, since currentGroup() reads the stored type.
    // Afterwards the old members could no longer be found and would go on notifying the old group
    // and its delay model.
    if (GroupModel* old = currentGroup()) {
        GroupDelayModel* oldDelay = delayModelOf(m_selectedGroupType);
        for (SpeakerModel* member : old->members()) {
            disconnect(member, nullptr, old, nullptr);
            if (oldDelay != nullptr)
                disconnect(member, nullptr, oldDelay, nullptr);
        }
    }
    m_selectedGroupType = type;
    emit eqModelChanged();
    // Runs after the type is stored, because groupEqSpeaker() picks the loudspeaker by the stored
    // type.
    relinkGroupEq();
    if (GroupModel* group = currentGroup()) {
        GroupDelayModel* delay = delayModelOf(type);
        // The group and the delay model have no values of their own to announce here; the signals
        // of the members are passed on as theirs while the group is selected.
        for (SpeakerModel* member : group->members()) {
            connect(member, &SpeakerModel::ampOutChanged, group, &GroupModel::rmsMeterChanged);
            if (delay != nullptr) {
                connect(member, &SpeakerModel::delayAmountChanged, delay, &GroupDelayModel::delayChanged);
                connect(member, &SpeakerModel::delayBypassChanged, delay, &GroupDelayModel::bypassedChanged);
            }
        }
        emit group->grpMuteChanged();
    }
    // A real group type ends the selection of a single loudspeaker. With None that step is
    // skipped, because setSelectedSpeaker() passes None while it is itself changing the
    // loudspeaker, and setEditSpeakers() clears it in a separate call.
    if (type != QmlEnums::None) {
        const bool combined = type == QmlEnums::SystemGroup || type == QmlEnums::MainsLR || type == QmlEnums::SubsLR;
        if (combined)
            groupForType(type)->setInitialGainVals();
        setSelectedSpeaker(nullptr);
    }
    emit selectedGroupTypeChanged();
    emit selectedGroupChanged();
}

void SpeakersModeModel::relinkGroupEq()
{
    // The linked loudspeaker is remembered by id and not by pointer. If it has left the venue or
    // been deleted, the lookup finds nothing and there is nothing to disconnect.
    if (!m_eqLinkId.isNull()) {
        if (SpeakerModel* linked = m_venueDevices.findUuid(m_eqLinkId))
            linked->disconnectEqMirroring();
    }
    SpeakerModel* first = groupEqSpeaker();
    if (first != nullptr) {
        first->connectEqMirroring();
        m_eqLinkId = first->id();
    } else {
        m_eqLinkId = QUuid();
    }
}

void SpeakersModeModel::groupMembersChanged(GroupModel* group)
{
    GroupModel* current = currentGroup();
    // With MainsLR selected the current group is the left mains, so a change in the right mains
    // counts through the link. A change in a group that is neither selected nor linked leaves the
    // mirroring alone.
    if (current != nullptr && (group == current || current->linkedGroups().contains(group)))
        relinkGroupEq();
}

void SpeakersModeModel::setSelectedSpeaker(SpeakerModel* speaker)
{
    if (speaker == m_selectedSpeaker)
        return;
    // setGroupGain() raises this flag for the mains or subs pair. The system group takes its
    // starting gains again once, at the next change of loudspeaker, and the flag is then spent.
    if (m_combinedGainTouched) {
        m_systemGroup.setInitialGainVals();
        m_combinedGainTouched = false;
    }
    if (SpeakerModel* old = m_selectedSpeaker) {
        old->setLocateOn(false);
        disconnect(old, &SpeakerModel::deletingModel, this, &SpeakersModeModel::unselectSpeaker);
        // A gain set on the old loudspeaker alone changes the balance in its pair and in the
        // system, so both take new starting gains. setSpeakerGain() raises at most one of the two
        // flags, hence the else.
        if (m_mainsGainTouched) {
            m_mainsLeftGroup.setInitialGainVals();
            m_systemGroup.setInitialGainVals();
        } else if (m_subsGainTouched) {
            m_subsLeftGroup.setInitialGainVals();
            m_systemGroup.setInitialGainVals();
        }
    }
    // The nested call with None does not come back to this method, so the two setters cannot call
    // each other endlessly.
    if (speaker != nullptr)
        setSelectedGroupType(QmlEnums::None);
    m_selectedSpeaker = speaker;
    emit eqModelChanged();
    // While editing, the chosen loudspeaker is made to locate itself and is deselected when it
    // announces its deletion. Outside edit mode its values are fetched instead. The connection is
    // unique because the same loudspeaker can be selected repeatedly.
    if (speaker != nullptr && m_editSpeakers) {
        speaker->setLocateOn(true);
        connect(speaker, &SpeakerModel::deletingModel, this, &SpeakersModeModel::unselectSpeaker, Qt::UniqueConnection);
    }
    if (speaker != nullptr && !m_editSpeakers)
        speaker->refreshFromDevice();
    emit selectedSpeakerChanged();
}

void SpeakersModeModel::unselectSpeaker()
{
    setSelectedSpeaker(nullptr);
}

void SpeakersModeModel::clearGainTouched()
{
    // The flag for combined gains is left as it is, since setSelectedSpeaker() clears that one
    // after using it.
    m_mainsGainTouched = false;
    m_subsGainTouched = false;
}

int SpeakersModeModel::droppedDevicesCount() const
{
    // Counts mains, subs and monitors. With two left mains and one monitor placed this gives 3,
    // while fullSystemDevicesCount(), which leaves the monitors out, gives 2.
    int count = 0;
    for (const GroupModel* group : m_placementGroups)
        count += group->count();
    return count;
}

int SpeakersModeModel::fullSystemDevicesCount() const
{
    int count = 0;
    for (const GroupModel* group : m_mainAndSubGroups)
        count += group->count();
    return count;
}

SpeakerModel* SpeakersModeModel::otherMemberOf(int type, const SpeakerModel* dev)
{
    GroupModel* group = groupForType(type);
    if (group == nullptr)
        return nullptr;
    for (SpeakerModel* member : group->members())
        if (member != dev)
            return member;
    return nullptr;
}

SpeakerModel* SpeakersModeModel::otherHolderOfDevice(const TQ2::Device* device, const SpeakerModel* speaker)
{
    // The lists are searched in this order and the first hit wins. Pass a real device: null would
    // equal the device of any entry that has none.
    for (const SpeakerListModel* list : { &m_foundSpeakers, &m_venueDevices, &m_firmwareSpeakers })
        for (SpeakerModel* listed : list->deviceList())
            if (listed != speaker && listed->device() == device)
                return listed;
    return nullptr;
}

SpeakerModel* SpeakersModeModel::otherHolderOfKey(const QUuid& key, const SpeakerModel* speaker)
{
    // The firmware list is not searched here, unlike in otherHolderOfDevice().
    for (const SpeakerListModel* list : { &m_foundSpeakers, &m_venueDevices })
        for (SpeakerModel* listed : list->deviceList())
            if (listed != speaker && listed->getKey() == key)
                return listed;
    return nullptr;
}

// Gain and mute ------------------------------------------------------------------

void SpeakersModeModel::setGroupGain(int type, double val)
{
    // Only the three combined types are handled; other types are ignored without notice.
    switch (type) {
    case QmlEnums::SystemGroup:
        m_systemGroup.setGain(val);
        break;
    case QmlEnums::SubsLR:
        m_subsLeftGroup.setGain(val);
        m_combinedGainTouched = true;
        break;
    case QmlEnums::MainsLR:
        m_mainsLeftGroup.setGain(val);
        m_combinedGainTouched = true;
        break;
    default:
        break;
    }
}

void SpeakersModeModel::setSpeakerGain(SpeakerModel* speaker, double val)
{
    // Gains run from 0.0 to 1.0, both included. A value outside, such as 1.2, is dropped and not
    // clamped, so the old gain stays.
    if (speaker == nullptr || val < 0.0 || val > 1.0)
        return;
    // Notes which pair the change belongs to, for setSelectedSpeaker() to act on later. Monitors
    // belong to neither pair and leave the flags as they are.
    if (speaker == m_selectedSpeaker && !speaker->isMonitor()) {
        m_subsGainTouched = speaker->isSub();
        m_mainsGainTouched = !speaker->isSub();
    }
    speaker->setGain(val);
}

void SpeakersModeModel::setGroupMute(int type, bool val)
{
    // One side is muted through the same call as the whole pair, so LeftSubs, RightSubs and SubsLR
    // have the same effect. Monitor types do nothing.
    switch (type) {
    case QmlEnums::LeftSubs:
    case QmlEnums::RightSubs:
    case QmlEnums::SubsLR:
        m_subsLeftGroup.setMute(val);
        break;
    case QmlEnums::RightMain:
    case QmlEnums::LeftMain:
    case QmlEnums::MainsLR:
        m_mainsLeftGroup.setMute(val);
        break;
    case QmlEnums::SystemGroup:
        m_systemGroup.setMute(val);
        break;
    default:
        break;
    }
}

void SpeakersModeModel::setSpeakerMute(SpeakerModel* speaker, bool val)
{
    if (speaker == nullptr)
        return;
    speaker->setMute(val);
    // groupOfType() gives null for the combined types, so the rest applies only while a single
    // placement group is selected.
    GroupModel* group = groupOfType(m_selectedGroupType);
    if (group == nullptr || group->firstMember() != speaker)
        return;
    // The first member's mute stands for the group. When it changes, the group and the remaining
    // members announce a change too, so that views read their state again.
    emit group->grpMuteChanged();
    for (SpeakerModel* member : group->members())
        if (member != speaker)
            emit member->muteChanged();
}

bool SpeakersModeModel::mute(int grp)
{
    // One muted member is enough to report the whole group as muted, and an empty group is not
    // muted.
    const auto ownMute = [](const GroupModel& group) {
        for (const SpeakerModel* member : group.speakers()->deviceList())
            if (member->mute())
                return true;
        return false;
    };
    switch (grp) {
    case QmlEnums::MainsLR:
        return ownMute(m_mainsLeftGroup) || ownMute(m_mainsRightGroup);
    case QmlEnums::SubsLR:
        return ownMute(m_subsLeftGroup) || ownMute(m_subsRightGroup);
    case QmlEnums::SystemGroup:
        return ownMute(m_mainsLeftGroup) || ownMute(m_mainsRightGroup) || ownMute(m_subsLeftGroup)
            || ownMute(m_subsRightGroup);
    default:
        return false;
    }
}

bool SpeakersModeModel::hasMainSpeakers() const
{
    return m_mainsLeftGroup.count() > 0 || m_mainsRightGroup.count() > 0;
}

bool SpeakersModeModel::hasSubSpeakers() const
{
    return m_subsLeftGroup.count() > 0 || m_subsRightGroup.count() > 0;
}

void SpeakersModeModel::refreshFullSystemGrpModel()
{
    for (GroupModel* group : m_placementGroups)
        for (SpeakerModel* speaker : group->speakers()->deviceList())
            speaker->refreshSpeakerGain();
}

// Edit mode and subscriptions ------------------------------------------------------

bool SpeakersModeModel::allowsDeviceValue(const QString& path) const
{
    if (path.isEmpty())
        return false;
    // Outside edit mode any path that is not empty passes. While editing, the path has to contain
    // "LanBus" or "LocateSweep" somewhere, in exactly this case.
    if (!m_editSpeakers || path.contains(QLatin1String("LanBus")))
        return true;
    return path.contains(QLatin1String("LocateSweep"));
}

void SpeakersModeModel::setEditSpeakers(bool editSpeakers)
{
    // The flag changes first, because the selection setters, updateSubscriptions() and
    // allowsDeviceValue() all read it during the steps below.
    m_editSpeakers = editSpeakers;
    if (editSpeakers) {
        setSelectedGroupType(QmlEnums::None);
        unselectSpeaker();
    } else {
        const QList<SpeakerModel*> venue = m_venueDevices.deviceList();
        for (SpeakerModel* speaker : venue) {
            // A loudspeaker without a recorded direction counts as 1 and is fetched. Only an
            // explicit 0 from sendOnRunShow() makes it send its settings.
            if (m_runShowDirections.value(speaker, 1) == 0)
                speaker->pushSettings();
            else
                speaker->refreshFromDevice();
        }
        // The directions hold for one change to the show only; the next one needs new answers.
        m_runShowDirections.clear();
    }
    emit editSpeakersChanged();
    if (ApplicationState* state = applicationState())
        emit state->showLeftColumnChanged();
}

void SpeakersModeModel::refreshSpeakerSetting(bool val)
{
    // Unlike setEditSpeakers(), this keeps the selection and the recorded directions, and it
    // fetches nothing: loudspeakers not marked for sending are left alone.
    m_editSpeakers = val;
    const QList<SpeakerModel*> venue = m_venueDevices.deviceList();
    for (SpeakerModel* speaker : venue)
        if (m_runShowDirections.value(speaker, 1) == 0)
            speaker->pushSettings();
    emit editSpeakersChanged();
}

void SpeakersModeModel::sendOnRunShow(SpeakerModel* speaker)
{
    // A later answer for the same loudspeaker replaces the earlier one, whichever of the two
    // methods gave it.
    if (speaker != nullptr)
        m_runShowDirections.insert(speaker, 0);
}

void SpeakersModeModel::receiveOnRunShow(SpeakerModel* speaker)
{
    if (speaker != nullptr)
        m_runShowDirections.insert(speaker, 1);
}

int SpeakersModeModel::runShowDirection(const SpeakerModel* speaker) const
{
    // The cast only makes a key of the type the hash uses; the loudspeaker is not changed.
    return m_runShowDirections.value(const_cast<SpeakerModel*>(speaker), -1);
}

void SpeakersModeModel::updateSubscriptions()
{
    // The old set is switched off completely before the new one is chosen. A loudspeaker in both
    // sets goes to 0 and back to its flags.
    for (SpeakerModel* speaker : m_subscribed)
        speaker->setSubscriptionFlags(0);
    m_subscribed.clear();
    if (m_editSpeakers)
        return;
    // A single loudspeaker takes precedence over the group. With neither selected the list stays
    // empty.
    if (m_selectedSpeaker != nullptr)
        m_subscribed.append(m_selectedSpeaker);
    else if (GroupModel* group = currentGroup())
        m_subscribed = group->members();
    for (SpeakerModel* speaker : m_subscribed)
        speaker->setSubscriptionFlags(subscribedFlags);
}

void SpeakersModeModel::changeSubscriptions(bool doSubscribe)
{
    // Works on the found loudspeakers and does not enter them in m_subscribed, so the next
    // updateSubscriptions() does not switch them off unless the selection had listed them.
    for (SpeakerModel* speaker : m_foundSpeakers.deviceList())
        speaker->setSubscriptionFlags(doSubscribe ? subscribedFlags : 0);
}

void SpeakersModeModel::toggleAllDeviceSubscriptions()
{
    if (ApplicationState* state = applicationState())
        changeSubscriptions(state->subscribeMeters());
}

void SpeakersModeModel::deleteSpeaker(SpeakerModel* speaker)
{
    if (speaker == nullptr)
        return;
    // Nothing is deleted here: the model only drops its raw pointers to the loudspeaker. Call it
    // while the object still exists, since its flags are set first.
    speaker->setSubscriptionFlags(0);
    m_subscribed.removeAll(speaker);
    m_runShowDirections.remove(speaker);
}

// Menus and locate ------------------------------------------------------------------

void SpeakersModeModel::updatePotentialMatches()
{
    if (m_selectedSpeaker == nullptr) {
        m_potentialMatches.clear();
        return;
    }
    QList<StringPairList::Pair> pairs;
    // The menu order differs from the placement order: left and right mains, monitors 1 to 8, then
    // the subs.
    QList<int> order = { QmlEnums::LeftMain, QmlEnums::RightMain };
    for (int monitor = QmlEnums::Monitor1; monitor <= QmlEnums::Monitor8; ++monitor)
        order.append(monitor);
    order += { QmlEnums::LeftSubs, QmlEnums::RightSubs };
    for (int type : order) {
        GroupModel* group = groupOfType(type);
        if (group == nullptr)
            continue;
        const bool allowed = m_selectedSpeaker->allowedInGroup(type);
        // The flag is set for refused groups as well, so a mark left by the previously selected
        // loudspeaker does not remain.
        group->setIsMatchable(allowed);
        if (allowed)
            pairs += group->matchLabels(m_selectedSpeaker);
    }
    m_potentialMatches.setList(pairs);
}

StringPairList* SpeakersModeModel::possiblePositions()
{
    QList<StringPairList::Pair> pairs;
    GroupModel* group = m_selectedSpeaker != nullptr ? groupOfType(m_selectedSpeaker->group()) : nullptr;
    if (group != nullptr) {
        // The loudspeaker's own slot is left out. In slot 1 of a group of three, the entries are
        // "Move to position 1" with value "0" and "Move to position 3" with value "2": labels
        // count from 1, values from 0.
        const int own = group->indexOfItem(m_selectedSpeaker);
        for (int slot = 0; slot < group->count(); ++slot)
            if (slot != own)
                pairs.append(
                    { QStringLiteral("Move to position ") + QString::number(slot + 1), QString::number(slot) });
    }
    m_possiblePositions.setList(pairs);
    // The list belongs to this model and is refilled by each call, so earlier contents are gone
    // after the next read.
    return &m_possiblePositions;
}

void SpeakersModeModel::turnOffLocates()
{
    for (SpeakerModel* speaker : m_foundSpeakers.deviceList()) {
        speaker->setLocateOn(false);
        speaker->setLocateSweepOn(false);
    }
}

void SpeakersModeModel::clearLocates()
{
    for (SpeakerModel* speaker : m_foundSpeakers.deviceList()) {
        speaker->setLocateSweepOn(false);
        speaker->setLocateOn(false);
    }
}

// Queries no part of the program calls --------------------------------------------------

bool SpeakersModeModel::isKnownSpeaker(SpeakerModel* speaker)
{
    if (m_speakerProducts.contains(speaker) || m_foundSpeakers.contains(speaker) || m_venueDevices.contains(speaker))
        return true;
    for (GroupModel* group : m_placementGroups) {
        if (group->count() == 0)
            return false;
        if (group->speakers()->contains(speaker))
            return true;
    }
    return false;
}

bool SpeakersModeModel::isUnplaced(int type, SpeakerModel* speaker)
{
    if (speaker == nullptr)
        return false;
    if (GroupModel* group = groupForType(type))
        return group->speakers()->findUuid(speaker->id()) != nullptr;
    return !inPlacementGroup(speaker);
}

void SpeakersModeModel::refreshVenueEntries()
{
    // The walk uses a list of its own, so that changes set off by the calls in the loop do not
    // shift it.
    const QList<SpeakerModel*> venue = m_venueDevices.deviceList();
    for (SpeakerModel* speaker : venue) {
        removeDeviceFromDropGroups(speaker->idString());
        emit SpeakerModelsChanged(speaker->name(), true);
        updateMatchable(speaker->getKey());
    }
    // Sent once after the loop, when the entries have all been handled.
    emit changedList();
    emit m_venueDevices.countChanged();
}

// Matching -----------------------------------------------------------------------------------

QSet<QUuid> SpeakersModeModel::matchableSpeakers() const
{
    // The copy is made while the lock is held, so the caller can walk it without locking.
    QMutexLocker lock(&m_matchableLock);
    return m_matchableSpeakers;
}

void SpeakersModeModel::setMatchMode(MatchMode mode)
{
    if (mode == m_matchMode)
        return;
    m_matchMode = mode;
    emit matchModeChanged();
}

void SpeakersModeModel::setCanAutomatch(bool canAutomatch)
{
    if (canAutomatch == m_canAutomatch)
        return;
    m_canAutomatch = canAutomatch;
    emit canAutomatchChanged(canAutomatch);
}

bool SpeakersModeModel::matches(SpeakerModel*, SpeakerModel*)
{
    return false;
}

void SpeakersModeModel::matchSpeaker(SpeakerModel* foundSpeaker, const QString& venueId, bool doPush)
{
    SpeakerModel* planned = m_venueDevices.findId(venueId);
    // An unknown venue id, a missing loudspeaker or an attempt to match one with itself ends the
    // call without a signal.
    if (planned == nullptr || foundSpeaker == nullptr || planned == foundSpeaker)
        return;
    // A loudspeaker placed elsewhere leaves a planned stand-in at its old place.
    if (m_venueDevices.contains(foundSpeaker))
        unmatch(foundSpeaker, groupOfType(foundSpeaker->group()));
    if (doPush)
        m_matcher.pushMatch(planned, foundSpeaker);
    else
        m_matcher.pullMatch(planned, foundSpeaker);
}

void SpeakersModeModel::matchPushSpeaker(SpeakerModel* foundSpeaker, const QString& venueId)
{
    matchSpeaker(foundSpeaker, venueId, true);
}

void SpeakersModeModel::matchPullSpeaker(SpeakerModel* foundSpeaker, const QString& venueId)
{
    matchSpeaker(foundSpeaker, venueId, false);
}

void SpeakersModeModel::doAutomatch(bool doPush)
{
    m_matcher.matchAll(doPush);
}

void SpeakersModeModel::recheckAutomatch()
{
    // The search through the lists is done before locking, so that readers wait only for the
    // comparison and the assignment.
    const QSet<QUuid> matchable = computeMatchable();
    {
        QMutexLocker lock(&m_matchableLock);
        if (matchable == m_matchableSpeakers)
            return;
        m_matchableSpeakers = matchable;
    }
    // The signals go out after the lock is released. QMutex is not recursive, so a directly
    // connected slot that calls matchableSpeakers() would otherwise deadlock.
    setCanAutomatch(!matchable.isEmpty());
    emit matchableSpeakersChanged();
}

void SpeakersModeModel::updateMatchable(const QUuid& key)
{
    bool pairable = false;
    // A null key never becomes pairable. For other keys, one unmatched venue loudspeaker with a
    // counterpart among the found ones is enough.
    if (!key.isNull())
        for (const SpeakerModel* speaker : m_venueDevices.deviceList())
            if (speaker->getKey() == key && !speaker->wasMatched()
                && m_matcher.findMatch(speaker, &m_foundSpeakers) != nullptr)
                pairable = true;
    bool empty = false;
    {
        QMutexLocker lock(&m_matchableLock);
        // Returns when the set already agrees with the result: the key is in it and pairable, or
        // absent and not pairable. This avoids signals without a change.
        if (m_matchableSpeakers.contains(key) == pairable)
            return;
        if (pairable)
            m_matchableSpeakers.insert(key);
        else
            m_matchableSpeakers.remove(key);
        // Read under the lock and kept in a local variable, because the set may not be touched
        // after the unlock.
        empty = m_matchableSpeakers.isEmpty();
    }
    setCanAutomatch(!empty);
    emit matchableSpeakersChanged();
}

QSet<QUuid> SpeakersModeModel::computeMatchable()
{
    // Several places with the same key give one entry, so the size of the set is not a count of
    // places.
    QSet<QUuid> matchable;
    for (const SpeakerModel* speaker : m_venueDevices.deviceList())
        if (!speaker->wasMatched() && m_matcher.findMatch(speaker, &m_foundSpeakers) != nullptr)
            matchable.insert(speaker->getKey());
    return matchable;
}

} // namespace Vorp
