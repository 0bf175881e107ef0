/*
 * Answers the live link's questions about nodes by looking them up in the system model's found and
 * venue lists, and passes arrivals, returns and losses on to that model. It keeps no state of its
 * own beyond the reference, so each answer reflects the lists at that moment. A returning node is
 * accepted only when its key belongs to a venue loudspeaker that was matched before.
 */
#include "SpeakerDirectoryLink.h"

#include "SpeakersModeModel.h"

namespace Vorp {

namespace {

void storeFacts(SpeakerModel* speaker, const Vexlink3::SpeakerDirectory::NodeFacts& facts)
{
    speaker->setIpString(facts.ip);
    speaker->setFwVersion(facts.firmwareVersion);
    speaker->setMacString(facts.mac);
}

// The venue loudspeaker with the key that a match bound before.
SpeakerModel* matchedVenueSpeaker(SpeakersModeModel& model, const QUuid& key)
{
    SpeakerModel* speaker = model.venueDevices()->findKey(key);
    return speaker != nullptr && speaker->wasMatched() ? speaker : nullptr;
}

} // namespace

WaypostInformation* SpeakerDirectoryLink::waypostInformation()
{
    return m_model.waypostInformation();
}

bool SpeakerDirectoryLink::isFound(const QUuid& key)
{
    return m_model.foundSpeakers()->findKey(key) != nullptr;
}

std::optional<QString> SpeakerDirectoryLink::matchedName(const QUuid& key)
{
    if (const SpeakerModel* speaker = matchedVenueSpeaker(m_model, key))
        return speaker->name();
    return std::nullopt;
}

void SpeakerDirectoryLink::refound(const QUuid& key, TQ2::Device* device, const NodeFacts& facts)
{
    SpeakerModel* speaker = matchedVenueSpeaker(m_model, key);
    if (speaker == nullptr)
        return;
    // The facts go to the loudspeaker refoundSpeaker() returns, which need not be the venue one;
    // on null they are dropped.
    if (SpeakerModel* unit = m_model.refoundSpeaker(speaker, device))
        storeFacts(unit, facts);
}

int SpeakerDirectoryLink::countOfModel(const QString& modelName)
{
    return m_model.foundSpeakers()->numDevicesOfModel(modelName);
}

void SpeakerDirectoryLink::addFound(
    TQ2::Device* device, const QString& modelName, const QUuid& key, const NodeFacts& facts)
{
    // Named so that the bytes outlive the call: constData() points into it.
    const QByteArray className = modelName.toLatin1();
    if (SpeakerModel* speaker = m_model.addFoundSpeaker(device, className.constData(), &key))
        storeFacts(speaker, facts);
}

void SpeakerDirectoryLink::lost(const QUuid& key)
{
    // A key that is not in the found list is ignored.
    if (SpeakerModel* speaker = m_model.foundSpeakers()->findKey(key))
        m_model.lostSpeaker(speaker);
}

bool SpeakerDirectoryLink::holdsDevice(const TQ2::Device* device)
{
    return m_model.otherHolderOfDevice(device, nullptr) != nullptr;
}

} // namespace Vorp
