#pragma once

#include "loudspeakerlink/firmware/FirmwareLink.h"
#include "loudspeakerlink/firmware/FirmwareSpeakers.h"

namespace QuillonAppTest {

// A loudspeaker system without loudspeakers: records the version shown.
class EmptyFirmwareSpeakers : public Vorp::FirmwareSpeakers
{
public:
    QList<Vorp::FirmwareSpeaker*> foundSpeakers() const override { return {}; }
    QList<Vorp::FirmwareSpeaker*> firmwareSpeakers() const override { return {}; }
    Vorp::FirmwareSpeaker* findDeviceId(std::uint32_t) const override { return nullptr; }
    void removeFirmwareSpeaker(Vorp::FirmwareSpeaker*) override { }
    void removeAllFirmwareSpeakers() override { }
    void refreshListView() override { }
    void changeSubscriptions(bool) override { }
    void setCldVersion(const QString& version) override { cldVersion = version; }
    Vorp::SpeakerListModel* firmwareListModel() const override { return nullptr; }

    QString cldVersion;
};

// An application object with no loudspeaker connected.
class OfflineFirmwareLink : public Vorp::FirmwareLink
{
public:
    std::optional<Vexlink3::FirmwareNode> FindFirmwareNode(std::uint32_t) const override { return std::nullopt; }
    std::vector<Vexlink3::FirmwareNode> GetFirmwareNodes() const override { return {}; }
    Vexlink3::ConnectionHandle GetConnectionHandle(std::uint32_t) override { return {}; }
    bool SendEnterFirmwareUpdateMode(Vexlink3::ConnectionHandle) override { return false; }
    Vexlink3::IFWUPDTEventSink* GetFirmwareEventSink() override { return nullptr; }
};

} // namespace QuillonAppTest
