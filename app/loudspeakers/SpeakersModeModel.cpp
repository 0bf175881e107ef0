#include "SpeakersModeModel.h"

#include "core/FileService.h"
#include "core/QmlEnums.h"

namespace Vorp {

SpeakersModeModel::SpeakersModeModel(WaypostInformation* info)
    : Singleton<SpeakersModeModel>(this)
    , m_waypostInformation(info)
    , m_systemGroup(this)
    , m_mainsLeftGroup(this)
    , m_mainsRightGroup(this)
    , m_subsLeftGroup(this)
    , m_subsRightGroup(this)
    , m_subsDelayModel(this)
    , m_mainsDelayModel(this)
{
    for (GroupModel*& monitor : m_monitorGroups)
        monitor = new GroupModel(this);
}

void SpeakersModeModel::initialise()
{
    m_systemGroup.setGroup(QmlEnums::SystemGroup);
    m_systemGroup.setMaxDevices(12);
    m_mainsLeftGroup.setGroup(QmlEnums::LeftMain);
    m_mainsRightGroup.setGroup(QmlEnums::RightMain);
    m_mainsLeftGroup.setMaxDevices(4);
    m_mainsRightGroup.setMaxDevices(4);
    int type = QmlEnums::LeftSubs;
    for (GroupModel* group : { &m_subsLeftGroup, &m_subsRightGroup }) {
        group->setGroup(type++);
        group->setMaxDevices(2);
    }
    for (GroupModel* monitor : m_monitorGroups) {
        monitor->setGroup(type++);
        monitor->setMaxDevices(2);
    }
}

EqModel* SpeakersModeModel::eqModel() const
{
    return m_selectedSpeaker != nullptr ? m_selectedSpeaker->eqModel() : nullptr;
}

QVariant SpeakersModeModel::toVariant() const
{
    return QVariantMap { { QStringLiteral("FileVersion"), FileService::fileVersion() },
        { QStringLiteral("Speakers"), QVariantList {} } };
}

void SpeakersModeModel::fromVariant(const QVariant&)
{
    clearVenue();
}

bool SpeakersModeModel::allowsDeviceValue(const QString& path) const
{
    if (path.isEmpty())
        return false;
    if (!m_editSpeakers || path.contains(QLatin1String("LanBus")))
        return true;
    return path.contains(QLatin1String("LocateSweep"));
}

void SpeakersModeModel::setEditSpeakers(bool editSpeakers)
{
    m_editSpeakers = editSpeakers;
    emit editSpeakersChanged();
}

void SpeakersModeModel::setSelectedGroupType(int type)
{
    if (type == m_selectedGroupType)
        return;
    m_selectedGroupType = type;
    emit eqModelChanged();
    if (type != QmlEnums::None)
        setSelectedSpeaker(nullptr);
    emit selectedGroupTypeChanged();
    emit selectedGroupChanged();
}

void SpeakersModeModel::setSelectedSpeaker(SpeakerModel* speaker)
{
    if (speaker == m_selectedSpeaker)
        return;
    if (speaker != nullptr)
        setSelectedGroupType(QmlEnums::None);
    m_selectedSpeaker = speaker;
    emit eqModelChanged();
    emit selectedSpeakerChanged();
}

void SpeakersModeModel::unselectSpeaker()
{
    setSelectedSpeaker(nullptr);
}

void SpeakersModeModel::saveSystemData() { }

void SpeakersModeModel::saveSystemData(const QString& systemPath)
{
    m_systemPath = systemPath;
    saveSystemData();
}

void SpeakersModeModel::loadSystemData(const QString& systemPath)
{
    clearVenue();
    m_systemPath = systemPath;
}

void SpeakersModeModel::finishLoading(const QString& systemPath)
{
    clearVenue();
    m_systemPath = systemPath;
}

void SpeakersModeModel::clearVenue()
{
    m_venueDevices.removeAll();
}

void SpeakersModeModel::stopDiags() { }

} // namespace Vorp
