#include "SpeakerMatcher.h"

#include "DirtyFlagKeeper.h"
#include "SpeakerListModel.h"
#include "SpeakerModel.h"
#include "SpeakersModeModel.h"
#include "loudspeakerlink/WaypostInformation.h"

namespace Vorp {

bool SpeakerMatcher::canMatch(const SpeakerModel* a, const SpeakerModel* b) const
{
    return a != nullptr && b != nullptr && a->device() != nullptr && b->device() != nullptr && !a->wasMatched()
        && !b->wasMatched() && a->id() != b->id() && !a->getKey().isNull() && a->getKey() == b->getKey()
        && a->modelName() == b->modelName();
}

SpeakerModel* SpeakerMatcher::findMatch(const SpeakerModel* speaker, const SpeakerListModel* list) const
{
    if (list->contains(speaker))
        return nullptr;
    for (SpeakerModel* member : list->deviceList())
        if (canMatch(speaker, member))
            return member;
    return nullptr;
}

void SpeakerMatcher::matchAll(bool doPush)
{
    SpeakerListModel* venue = m_system->venueDevices();
    // A match replaces an entry in its own row, so each row is seen once.
    for (int row = 0; row < venue->count(); ++row) {
        SpeakerModel* planned = venue->deviceAt(row);
        SpeakerModel* found = findMatch(planned, m_system->foundSpeakers());
        if (found != nullptr && found != planned)
            settle(planned, found, doPush);
    }
    m_system->recheckAutomatch();
}

void SpeakerMatcher::settle(SpeakerModel* planned, SpeakerModel* found, bool doPush)
{
    if (!doPush) {
        pullMatch(planned, found);
        return;
    }
    pushMatch(planned, found);
    if (m_system->editSpeakers())
        planned->sendSettings(planned->device());
}

void SpeakerMatcher::rebind(SpeakerModel* place, TQ2::Device* device, bool doPush)
{
    if (!doPush) {
        place->bindReturnedUnit(device, false);
        return;
    }
    const DirtyFlagKeeper keeper(m_system->applicationState());
    place->bindReturnedUnit(device, true);
    place->pushSettings(device);
    if (m_system->editSpeakers())
        place->sendSettings(device);
}

void SpeakerMatcher::pushMatch(SpeakerModel* planned, SpeakerModel* found)
{
    const DirtyFlagKeeper keeper(m_system->applicationState());
    found->copyEditableName(planned);
    planned->setFake(found->fake());
    planned->setTypeAndName(found->type(), found->storedName());
    // The unit's polling and folder subscriptions go on unbroken: the
    // planned loudspeaker takes them over before it takes the key and device.
    planned->setSubscriptionFlags(found->subscriptionFlags());
    if (planned->getKey() != found->getKey())
        planned->setKey(found->getKey());
    planned->setWasMatched(true);
    // The place becomes the unit and keeps its saved mixer output; asked
    // while it still reads its saved LanBus sources, not the unit's.
    m_system->keepSavedConnection(planned, planned);
    TQ2::Device* device = found->device();
    planned->pushSettings(device);
    TQ2::Device* standIn = planned->device();
    planned->setDevice(device, true);
    // The stand-in is no longer the planned loudspeaker's device.
    WaypostInformation* information = m_system->waypostInformation();
    if (information != nullptr && standIn != nullptr && planned->ownsDevice(standIn))
        information->removeDevice(standIn);
    m_system->foundSpeakers()->replaceItem(found, planned);
    if (m_system->firmwareSpeakers()->contains(found))
        m_system->firmwareSpeakers()->replaceItem(found, planned);
    // Taking found's type and name showed planned offline; it is found's device now.
    planned->setStatusImage(planned->name(), found->deviceStatus());
    // planned now holds found's device and key: disposal leaves both alone.
    found->dispose();
    m_system->updateMatchable(planned->getKey());
    m_system->setSelectedSpeaker(nullptr);
}

void SpeakerMatcher::pullMatch(SpeakerModel* planned, SpeakerModel* found)
{
    m_system->adoptFoundSpeaker(planned, found);
    const DirtyFlagKeeper keeper(m_system->applicationState());
    planned->dispose();
}

} // namespace Vorp
