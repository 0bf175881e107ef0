#include "core/ProtocolLibrary.h"

// Intake of discovered loudspeakers and placement of loudspeakers in the venue.
#include "SpeakersModeModel.h"

#include "DirtyFlagKeeper.h"

#include "core/QmlEnums.h"
#include "loudspeakerlink/WaypostInformation.h"
#include "shell/ApplicationState.h"
#include "shell/ServiceLocator.h"

#include "objects/Device.h"

#include <QtCore/QScopedValueRollback>

#include <algorithm>
#include <optional>

namespace Vorp {

void SpeakersModeModel::connectLanbus(SpeakerModel* speaker)
{
    for (auto notify :
        { &SpeakerModel::lanBusXLR1Changed, &SpeakerModel::lanBusXLR2Changed, &SpeakerModel::lanBusRCAChanged })
        connect(speaker, notify, &m_lanbusMapper, QOverload<>::of(&QSignalMapper::map), Qt::UniqueConnection);
    m_lanbusMapper.setMapping(speaker, speaker);
}

void SpeakersModeModel::sendSync(TQ2::Device* device)
{
    ServiceLocator* locator = ServiceLocator::instance();
    if (locator == nullptr)
        return;
    Vexlink3::IVexlinkCommandResponse* commands = locator->commandResponse();
    const Vexlink3::ConnectionHandle connection = locator->connectionHandle(device);
    if (commands != nullptr && connection.IsValid())
        commands->SendSync(connection, std::string());
}

bool SpeakersModeModel::inPlacementGroup(const SpeakerModel* speaker) const
{
    for (const GroupModel* group : m_placementGroups)
        if (group->speakers()->contains(speaker))
            return true;
    return false;
}

// Intake ------------------------------------------------------------------------

SpeakerModel* SpeakersModeModel::addFoundSpeaker(TQ2::Device* device, const char* className, const QUuid* key)
{
    ApplicationState* state = applicationState();
    auto* speaker = new SpeakerModel(this, state);
    speaker->setModelName(className != nullptr ? QString::fromLatin1(className) : QStringLiteral("Unnamed"));
    if (key != nullptr)
        speaker->setKey(*key);
    speaker->setDevice(device, false);
    if (m_editSpeakers) {
        sendSync(device);
        speaker->getLanbusValues();
    }
    speaker->subscribeLanbus();
    registerFoundSpeaker(speaker);
    if (m_waypostInformation != nullptr)
        m_waypostInformation->addDevice(device, std::string());
    speaker->setLocateOn(false);
    adoptPlannedPlace(speaker);
    if (state != nullptr)
        state->setOnlineState(ApplicationState::Online);
    return speaker;
}

void SpeakersModeModel::registerFoundSpeaker(SpeakerModel* speaker)
{
    // name falls back to the model name, so the editable one decides.
    if (speaker->editableName().isEmpty())
        speaker->setEditableName(
            numberedName(speaker->modelName(), m_foundSpeakers.numDevicesOfModel(speaker->modelName())));
    speaker->setStatusImage(speaker->name(), true);
    m_foundSpeakers.add(speaker);
    const QList<SpeakerModel*> entries = m_firmwareSpeakers.deviceList();
    for (SpeakerModel* entry : entries)
        if (entry != speaker && entry->getKey() == speaker->getKey() && entry->modelName() == speaker->modelName())
            releaseFirmwareEntry(entry);
    speaker->setFrmUpdateOfflineSpkStatus(false);
    m_firmwareSpeakers.add(speaker);
    emit changedList();
    emit SpeakerModelsChanged(speaker->name(), true);
    updateMatchable(speaker->getKey());
    speaker->setSubscriptionFlags(subscribedFlags);
    onLanbusSvValuesChanged(speaker);
}

void SpeakersModeModel::releaseFirmwareEntry(SpeakerModel* entry)
{
    if (entry == nullptr || !m_firmwareSpeakers.contains(entry))
        return;
    m_firmwareSpeakers.remove(entry);
    if (entry->frmUpdateOfflineSpkStatus() && !m_foundSpeakers.contains(entry) && !m_venueDevices.contains(entry))
        entry->dispose();
}

SpeakerModel* SpeakersModeModel::findKnownMatch(SpeakerModel* speaker, SpeakerListModel* list)
{
    if (speaker == nullptr || list->contains(speaker) || speaker->getKey().isNull())
        return nullptr;
    for (SpeakerModel* member : list->deviceList())
        if (member->getKey() == speaker->getKey() && member->modelName() == speaker->modelName())
            return member;
    return nullptr;
}

void SpeakersModeModel::adoptFoundSpeaker(SpeakerModel* planned, SpeakerModel* found)
{
    const DirtyFlagKeeper keeper(applicationState());
    found->copyEditableName(planned);
    planned->setFake(found->fake());
    const int group = planned->group();
    m_venueDevices.replaceItem(planned, found);
    if (GroupModel* placed = groupOfType(group))
        placed->speakers()->replaceItem(planned, found);
    found->setGroup(group);
    planned->setGroup(QmlEnums::DevicePool);
    found->setWasMatched(true);
    found->keepSavedReportsOf(*planned);
    found->refreshFromDevice();
    keepSavedConnection(planned, found);
    updateMatchable(found->getKey());
    setSelectedSpeaker(nullptr);
}

void SpeakersModeModel::keepSavedConnection(const SpeakerModel* planned, SpeakerModel* found)
{
    // The mixer output that Check Connections found for the saved place
    // stays the loudspeaker's, and is shown on the mixer's outputs again,
    // until the loudspeaker reports one of its own. A place never connected
    // has no LanBus source, and its port 0 means nothing.
    const std::array<int, 3>& reported = found->auxPorts();
    if (std::any_of(reported.begin(), reported.end(), [](int port) { return port >= 0; }))
        return;
    const SavedReports::Links links = planned->savedLinks();
    if (std::all_of(links.begin(), links.end(), [](const QString& link) { return link.isEmpty(); }))
        return;
    found->setAuxPort(planned->auxPort());
    emit lanbusSpeakerValueChanged(found->name(), true, found->auxPort(), found->image(), found->keyString());
}

bool SpeakersModeModel::settleKnownPlace(SpeakerModel* planned, SpeakerModel* found)
{
    // A unit may come back at other settings than its place holds (a power
    // cycle, a replaced unit): the place keeps the saved ones until the user
    // says which way they go, and that answer settles the units found later.
    if (m_matchMode != Push && m_matchMode != Pull)
        return false;
    m_matcher.settle(planned, found, m_matchMode == Push);
    return true;
}

void SpeakersModeModel::adoptPlannedPlace(SpeakerModel* found)
{
    for (GroupModel* group : m_placementGroups) {
        const QList<SpeakerModel*> own = group->speakers()->deviceList();
        for (SpeakerModel* speaker : own) {
            if (speaker->getKey() != found->getKey() || speaker->wasMatched())
                continue;
            SpeakerModel* match = findKnownMatch(speaker, &m_foundSpeakers);
            if (match != nullptr && match != speaker) {
                settleKnownPlace(speaker, match);
                return;
            }
        }
    }
}

void SpeakersModeModel::adoptKnownSpeakers()
{
    for (int row = m_venueDevices.count() - 1; row >= 0; --row) {
        SpeakerModel* venue = m_venueDevices.deviceAt(row);
        if (venue == nullptr)
            break;
        SpeakerModel* match = findKnownMatch(venue, &m_foundSpeakers);
        if (match != nullptr && match != venue)
            settleKnownPlace(venue, match);
    }
    recheckAutomatch();
}

SpeakerModel* SpeakersModeModel::refoundSpeaker(SpeakerModel* speaker, TQ2::Device* device)
{
    if (speaker == nullptr)
        return nullptr;
    // A unit that comes back (a power cut, a cable, a replaced unit) is a
    // report, never a recall: the answer given for this venue says which way
    // the settings go, and without one the place waits for it as at the start.
    // After Pull the units' settings were the system's, and the user's edits
    // since are: a unit back at other settings is asked about again. Its
    // device holds what the unit reported so far (at first its defaults), so
    // a unit back unchanged may be asked about too, never taken unasked.
    if (m_matchMode == Pull && !speaker->svLookup().sameSettingsIn(device))
        setMatchMode(Unknown);
    if (m_matchMode != Push && m_matchMode != Pull)
        return awaitAnswerFor(speaker, device);
    const bool doPush = m_matchMode == Push;
    std::optional<DirtyFlagKeeper> keeper;
    if (doPush)
        keeper.emplace(applicationState());
    connectLanbus(speaker);
    speaker->setStatusImage(speaker->name(), true);
    speaker->setSubscriptionFlags(0);
    // Before the unit's folders are subscribed: what it reports from then on
    // follows the settings sent.
    m_matcher.rebind(speaker, device, doPush);
    speaker->setSubscriptionFlags(subscribedFlags);
    m_foundSpeakers.add(speaker);
    const QList<SpeakerModel*> entries = m_firmwareSpeakers.deviceList();
    for (SpeakerModel* entry : entries)
        if (entry != speaker && entry->getKey() == speaker->getKey() && entry->modelName() == speaker->modelName()
            && entry->frmUpdateOfflineSpkStatus())
            releaseFirmwareEntry(entry);
    speaker->setFrmUpdateOfflineSpkStatus(false);
    m_firmwareSpeakers.add(speaker);
    if (m_waypostInformation != nullptr)
        m_waypostInformation->addDevice(device, std::string());
    speaker->setWasMatched(true);
    speaker->setNodeOnline(true);
    // Read back: after a push the unit holds the system's values. While
    // editing, the unit's values are asked for now too, as for a new unit.
    if (doPush || m_editSpeakers)
        sendSync(device);
    if (!doPush)
        speaker->refreshFromDevice();
    onLanbusSvValuesChanged(speaker);
    return speaker;
}

SpeakerModel* SpeakersModeModel::awaitAnswerFor(SpeakerModel* place, TQ2::Device* device)
{
    const DirtyFlagKeeper keeper(applicationState());
    // The place keeps the system's values on a stand-in device of its own and
    // is matchable again; the unit is found as a new one.
    place->setSubscriptionFlags(0);
    place->bindOwnDevice(place->name(), true);
    place->setWasMatched(false);
    const QUuid key = place->getKey();
    const QByteArray className = place->modelName().toLatin1();
    SpeakerModel* found = addFoundSpeaker(device, className.constData(), &key);
    emit answerNeeded();
    return found;
}

void SpeakersModeModel::lostSpeaker(SpeakerModel* speaker)
{
    if (speaker == nullptr || speaker->device() == nullptr || m_foundSpeakers.findDevice(speaker->device()) == nullptr)
        return;
    connectLanbus(speaker);
    speaker->setLocateSweepOn(false);
    speaker->setLocateOn(false);
    speaker->setStatusImage(speaker->name(), false);
    m_foundSpeakers.remove(speaker);
    if (speaker->frmUpdateOfflineSpkStatus()) {
        speaker->setSpkFirmStatus(3);
        const int ticked = m_checkCountHolder != nullptr ? m_checkCountHolder->property("checkCount").toInt() : 0;
        if (ticked >= 1)
            emit checkCountChanged(ticked - 1);
        m_firmwareSpeakers.remove(speaker);
        // The update screens keep showing the loudspeaker while it is away.
        auto* copy = new SpeakerModel(this, applicationState(), *speaker);
        copy->setKey(speaker->getKey());
        copy->setFrmUpdateOfflineSpkStatus(true);
        copy->setupdateChecked(false);
        copy->setFwVersion(speaker->fwVersion());
        m_firmwareSpeakers.add(copy);
    } else {
        m_firmwareSpeakers.remove(speaker);
    }
    if (SpeakerModel* placed = m_venueDevices.findDevice(speaker->device()))
        placed->setNodeOnline(false);
    else
        speaker->dispose();
    onLanbusSvValuesChanged(speaker);
}

// Placement ---------------------------------------------------------------------

SpeakerModel* SpeakersModeModel::dropFoundSpeaker(SpeakerModel* devmdl, GroupModel* group, int targSlot)
{
    if (devmdl == nullptr)
        return nullptr;
    devmdl->setWasMatched(true);
    if (devmdl->isFullRange2() && group != nullptr)
        devmdl->setTuning(group->group() >= QmlEnums::Monitor1 && group->group() <= QmlEnums::Monitor8);
    return addToVenue(devmdl, group, targSlot, false);
}

SpeakerModel* SpeakersModeModel::newDesignModeSpeaker(SpeakerModel* devmdl, GroupModel* group, int targSlot)
{
    if (devmdl == nullptr)
        return nullptr;
    auto* speaker = new SpeakerModel(this, applicationState(), *devmdl);
    connectLanbus(speaker);
    speaker->bindOwnDevice(QString(), false);
    speaker->eqModel()->reloadBands();
    speaker->setGain(0);
    speaker->setMute(false);
    speaker->setEditableName(QString());
    return addToVenue(speaker, group, targSlot, false);
}

SpeakerModel* SpeakersModeModel::addToVenue(SpeakerModel* speakerModel, GroupModel* group, int targSlot)
{
    return addToVenue(speakerModel, group, targSlot, false);
}

SpeakerModel* SpeakersModeModel::addToVenue(
    SpeakerModel* speakerModel, GroupModel* group, int targSlot, bool fromSerialization)
{
    if (speakerModel == nullptr)
        return nullptr;
    // Only a loudspeaker that still has a place leaves a planned stand-in
    // there; one taken out of every group first would leave an unseen copy.
    if (m_venueDevices.contains(speakerModel) && inPlacementGroup(speakerModel))
        unmatch(speakerModel, group);
    m_venueDevices.add(speakerModel);
    if (group != nullptr)
        placeInGroup(speakerModel, group, targSlot, fromSerialization);
    emit droppedDevicesCountChanged();
    emit fullSystemDevicesCountChanged();
    emit createdDevice(speakerModel);
    return speakerModel;
}

void SpeakersModeModel::placeInGroup(SpeakerModel* speaker, GroupModel* group, int targSlot, bool fromSerialization)
{
    speaker->settleSavedReports();
    group->insert(targSlot, speaker);
    emit droppedDevicesCountChanged();
    emit fullSystemDevicesCountChanged();
    emit changedList();
    if (fromSerialization)
        return;
    if (!speaker->isNodeOnline()) {
        group->pushGroupData(speaker);
    } else {
        const bool clearing = !(group->isInSystemGroup() && otherMemberOf(QmlEnums::SystemGroup, speaker) != nullptr);
        emit pushGroupSpeaker(group, speaker, clearing);
    }
    sendOnRunShow(speaker);
}

SpeakerModel* SpeakersModeModel::makePlannedCopy(SpeakerModel* speaker)
{
    auto* planned = new SpeakerModel(this, applicationState());
    connectLanbus(planned);
    QVariantMap map = speaker->toVariant().toMap();
    map.remove(QStringLiteral("group"));
    // The stand-in is a model of its own: the discovered one's id would let
    // a later removal by id take the stand-in out of its place.
    map.insert(QStringLiteral("idString"), QUuid::createUuid().toString());
    planned->fromVariant(map);
    planned->bindOwnDevice(speaker->name(), true);
    planned->fromVariant(map);
    return planned;
}

void SpeakersModeModel::swapInVenue(SpeakerModel* speaker, SpeakerModel* replacement)
{
    const int group = speaker->group();
    m_venueDevices.replaceItem(speaker, replacement);
    if (GroupModel* placed = groupOfType(group))
        placed->speakers()->replaceItem(speaker, replacement);
    replacement->setGroup(group);
    speaker->setGroup(QmlEnums::DevicePool);
}

void SpeakersModeModel::unmatch(SpeakerModel* speaker, GroupModel* group)
{
    if (group == nullptr || speaker == nullptr || !m_venueDevices.contains(speaker)
        || !m_foundSpeakers.contains(speaker))
        return;
    SpeakerModel* planned = makePlannedCopy(speaker);
    swapInVenue(speaker, planned);
    speaker->setWasMatched(false);
    emit planned->isNodeOnlineChanged();
    m_venueDevices.inGroupValChanged(speaker);
    m_venueDevices.inGroupValChanged(planned);
    if (m_selectedSpeaker == speaker || m_selectedSpeaker == planned)
        unselectSpeaker();
    updateMatchable(planned->getKey());
}

void SpeakersModeModel::moveSpeaker(SpeakerModel* foundSpeaker, const QString& destString)
{
    if (foundSpeaker == nullptr)
        return;
    if (GroupModel* group = groupOfType(foundSpeaker->group()))
        group->moveSpeaker(foundSpeaker, destString.toInt(nullptr, 10));
}

void SpeakersModeModel::removeDeviceFromDropGroups(const QString& devId)
{
    const QScopedValueRollback<bool> keeping(m_keepingInVenue, true);
    clearLocates();
    for (GroupModel* group : m_placementGroups) {
        if (SpeakerModel* member = group->findId(devId)) {
            group->removeSpeaker(member);
            m_venueDevices.inGroupValChanged(member);
        }
    }
    emit droppedDevicesCountChanged();
    emit fullSystemDevicesCountChanged();
    emit changedList();
}

void SpeakersModeModel::deletedSpeakerFromGroup(SpeakerModel* speaker)
{
    if (speaker == nullptr)
        return;
    if (speaker == m_selectedSpeaker)
        unselectSpeaker();
    if (m_keepingInVenue || inPlacementGroup(speaker))
        return;
    m_venueDevices.remove(speaker);
    speaker->setLocateOn(false);
}

void SpeakersModeModel::clearSpeakers()
{
    // The planned loudspeakers go with their venue, unless the firmware list
    // still shows one. Taken now: leaving its group takes one off the list.
    const QList<SpeakerModel*> planned = m_venueDevices.deviceList();
    clearLocates();
    for (GroupModel* group : m_placementGroups) {
        const QSet<QUuid> ids = group->speakers()->idSet();
        for (const QUuid& id : ids) {
            if (SpeakerModel* member = group->speakers()->findUuid(id)) {
                group->removeSpeaker(member);
                group->speakers()->inGroupValChanged(member);
            }
        }
    }
    for (SpeakerModel* found : m_foundSpeakers.deviceList())
        m_venueDevices.remove(found);
    for (SpeakerModel* speaker : m_subscribed)
        speaker->setSubscriptionFlags(0);
    m_subscribed.clear();
    // The next venue's places wait for an answer of their own.
    setMatchMode(Unknown);
    m_venueDevices.removeAll();
    for (SpeakerModel* speaker : planned)
        if (!m_foundSpeakers.contains(speaker) && !m_firmwareSpeakers.contains(speaker))
            speaker->dispose();
    recheckAutomatch();
    emit answerNeeded();
}

void SpeakersModeModel::clearVenue()
{
    clearSpeakers();
}

void SpeakersModeModel::finishLoading(const QString& systemPath)
{
    clearSpeakers();
    m_systemPath = systemPath;
    m_speakerFileBlocked = false;
}

bool SpeakersModeModel::isUniqueName(const QString& name)
{
    for (const SpeakerListModel* list : { &m_foundSpeakers, &m_venueDevices })
        for (const SpeakerModel* speaker : list->deviceList())
            if (speaker->name() == name)
                return false;
    return true;
}

} // namespace Vorp
