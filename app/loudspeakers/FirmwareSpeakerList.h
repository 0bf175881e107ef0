#pragma once

#include "loudspeakerlink/firmware/FirmwareSpeakers.h"

namespace Vorp {

class SpeakersModeModel;

// The firmware objects' view of the loudspeaker system model: the found
// loudspeakers and the firmware screen's list.
class FirmwareSpeakerList : public FirmwareSpeakers
{
public:
    explicit FirmwareSpeakerList(SpeakersModeModel& model)
        : m_model(model)
    { }

    QList<FirmwareSpeaker*> foundSpeakers() const override;
    QList<FirmwareSpeaker*> firmwareSpeakers() const override;
    FirmwareSpeaker* findDeviceId(std::uint32_t deviceNumber) const override;
    void removeFirmwareSpeaker(FirmwareSpeaker* speaker) override;
    // Empties the firmware list; found loudspeakers stay, offline copies go.
    void removeAllFirmwareSpeakers() override;
    void refreshListView() override;
    void changeSubscriptions(bool on) override;
    void setCldVersion(const QString& version) override;
    SpeakerListModel* firmwareListModel() const override;

private:
    SpeakersModeModel& m_model;
};

} // namespace Vorp
