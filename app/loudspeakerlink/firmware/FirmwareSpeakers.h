#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>

namespace Vorp {

class SpeakerListModel;

// What the firmware manager reads and sets on one loudspeaker model.
class FirmwareSpeaker
{
public:
    virtual ~FirmwareSpeaker() = default;

    virtual QString name() const = 0;
    virtual QString modelName() const = 0;
    virtual QString key() const = 0;
    // Of its framework device; 0 without one.
    virtual std::uint32_t deviceNumber() const = 0;
    // The version installed on the loudspeaker.
    virtual QString fwVersion() const = 0;
    virtual void setSpkFirmStatus(int status) = 0;
    // What became of its update, for its row: started, or why it failed;
    // empty when there is nothing to add to the status.
    virtual void setFirmwareNote(const QString& note) = 0;
    virtual bool updateChecked() const = 0;
    virtual void setupdateChecked(bool checked) = 0;
    virtual void setprogressPCT(double fraction) = 0;
    virtual bool frmUpdateOfflineSpkStatus() const = 0;
    virtual void setFrmUpdateOfflineSpkStatus(bool offline) = 0;
    virtual void clear() = 0;
};

// What the firmware manager needs of the loudspeaker system model: the found
// loudspeakers and the firmware screen's list.
class FirmwareSpeakers
{
public:
    virtual ~FirmwareSpeakers() = default;

    virtual QList<FirmwareSpeaker*> foundSpeakers() const = 0;
    virtual QList<FirmwareSpeaker*> firmwareSpeakers() const = 0;
    // In the found list; null when none has that device number.
    virtual FirmwareSpeaker* findDeviceId(std::uint32_t deviceNumber) const = 0;
    virtual void removeFirmwareSpeaker(FirmwareSpeaker* speaker) = 0;
    virtual void removeAllFirmwareSpeakers() = 0;
    virtual void refreshListView() = 0;
    virtual void changeSubscriptions(bool on) = 0;
    // The newest version known, shown for every loudspeaker.
    virtual void setCldVersion(const QString& version) = 0;
    // The firmware list as the screen shows it; may be null.
    virtual SpeakerListModel* firmwareListModel() const = 0;
};

} // namespace Vorp
