/*
 * Null objects for two firmware interfaces: queries answer with an empty list, a null pointer, an
 * empty optional or a default handle, and commands do nothing. Neither class holds state, so code
 * written against the interfaces runs without a loudspeaker system or a network.
 */
#pragma once

#include "FirmwareLink.h"
#include "FirmwareSpeakers.h"

namespace Vorp {

// A loudspeaker system without loudspeakers: the firmware manager's view when
// it is given none.
class NoFirmwareSpeakers : public FirmwareSpeakers
{
public:
    QList<FirmwareSpeaker*> foundSpeakers() const override { return {}; }
    QList<FirmwareSpeaker*> firmwareSpeakers() const override { return {}; }
    FirmwareSpeaker* findDeviceId(std::uint32_t) const override { return nullptr; }
    void removeFirmwareSpeaker(FirmwareSpeaker*) override { }
    void removeAllFirmwareSpeakers() override { }
    void refreshListView() override { }
    void changeSubscriptions(bool) override { }
    void setCldVersion(const QString&) override { }
    // Null, unlike the list queries, which return empty lists: a caller has to test it before use.
    SpeakerListModel* firmwareListModel() const override { return nullptr; }
};

// A link with no loudspeaker connected and networking stopped.
class OfflineFirmwareLink : public FirmwareLink
{
public:
    std::optional<Vexlink3::FirmwareNode> FindFirmwareNode(std::uint32_t) const override { return std::nullopt; }
    std::vector<Vexlink3::FirmwareNode> GetFirmwareNodes() const override { return {}; }
    Vexlink3::ConnectionHandle GetConnectionHandle(std::uint32_t) override { return {}; }
    // False on each call: no update mode request goes out.
    bool SendEnterFirmwareUpdateMode(Vexlink3::ConnectionHandle) override { return false; }
    Vexlink3::IFWUPDTEventSink* GetFirmwareEventSink() override { return nullptr; }
};

} // namespace Vorp
