#pragma once

#include "GroupDelayModel.h"
#include "GroupModel.h"
#include "SpeakerListModel.h"
#include "SpeakerModel.h"
#include "core/Serializable.h"
#include "core/Singleton.h"
#include "equaliser/EqModel.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <array>

namespace Vorp {

class WaypostInformation;

// The root of the loudspeaker side: the lists of loudspeakers, the groups,
// the selection and the edit mode. Declared early with what the application
// state and the locator use; its lists can be filled, its selection is kept
// but drives nothing yet.
class SpeakersModeModel : public QObject, public Singleton<SpeakersModeModel>, public Serializable
{
    Q_OBJECT
    Q_PROPERTY(bool editSpeakers READ editSpeakers WRITE setEditSpeakers NOTIFY editSpeakersChanged)
    Q_PROPERTY(int selectedGroupType READ selectedGroupType WRITE setSelectedGroupType NOTIFY selectedGroupTypeChanged)
    Q_PROPERTY(
        Vorp::SpeakerModel* selectedSpeaker READ selectedSpeaker WRITE setSelectedSpeaker NOTIFY selectedSpeakerChanged)
    Q_PROPERTY(Vorp::EqModel* eqModel READ eqModel NOTIFY eqModelChanged)
    // Declared early for the firmware screen: the latency diagnostics are the
    // loudspeaker screens' to build, so they never run yet.
    Q_PROPERTY(bool inDiag READ inDiag NOTIFY inDiagChanged)

public:
    explicit SpeakersModeModel(WaypostInformation* info);

    // The locator's set-up step: group types and sizes.
    void initialise();

    WaypostInformation* waypostInformation() const { return m_waypostInformation; }
    SpeakerListModel* speakerProducts() { return &m_speakerProducts; }
    SpeakerListModel* foundSpeakers() { return &m_foundSpeakers; }
    SpeakerListModel* venueDevices() { return &m_venueDevices; }
    GroupModel* mainsLeftGroup() { return &m_mainsLeftGroup; }
    GroupModel* mainsRightGroup() { return &m_mainsRightGroup; }
    GroupModel* subsLeftGroup() { return &m_subsLeftGroup; }
    GroupModel* subsRightGroup() { return &m_subsRightGroup; }
    GroupDelayModel* mainsDelayModel() { return &m_mainsDelayModel; }
    GroupDelayModel* subsDelayModel() { return &m_subsDelayModel; }

    bool editSpeakers() const { return m_editSpeakers; }
    int selectedGroupType() const { return m_selectedGroupType; }
    SpeakerModel* selectedSpeaker() const { return m_selectedSpeaker; }
    // The selected loudspeaker's equaliser; null without one.
    EqModel* eqModel() const;

    // The venue as the show and loudspeaker files hold it: "FileVersion" and
    // the "Speakers" list (empty until the loudspeakers write their maps).
    QVariant toVariant() const override;
    // Restores the venue from such a map; the venue is cleared first.
    void fromVariant(const QVariant& variant) override;

    // The saved system's folder "speakers.json" is read from and saved into.
    QString systemPath() const { return m_systemPath; }

    // Whether a state-variable path may be exchanged with the loudspeakers
    // now: while editing only LanBus and locate-sweep values are.
    bool allowsDeviceValue(const QString& path) const;

public slots:
    void setEditSpeakers(bool editSpeakers);
    void setSelectedGroupType(int type);
    void setSelectedSpeaker(Vorp::SpeakerModel* speaker);
    void unselectSpeaker();
    // Writes the venue's loudspeakers into the system folder.
    void saveSystemData();
    // systemPath becomes the system folder, then saveSystemData().
    void saveSystemData(const QString& systemPath);
    // Clears the venue and takes systemPath as the system folder; loading
    // restores the venue from its "speakers.json".
    void loadSystemData(const QString& systemPath);
    void finishLoading(const QString& systemPath);
    void clearVenue();
    void stopDiags();
    bool inDiag() const { return false; }
    // Declared early for the firmware screen: the parameter subscriptions
    // are the loudspeaker models' to build, so there is nothing to switch yet.
    void changeSubscriptions(bool doSubscribe) { Q_UNUSED(doSubscribe) }
    // Declared early for the main window and its settings: locating is the
    // loudspeaker screens' to build, so there is nothing to switch off yet.
    void turnOffLocates() { }
    void clearLocates() { }

signals:
    void createdDevice(Vorp::SpeakerModel* devModel);
    void changedList();
    void editSpeakersChanged();
    void selectedGroupTypeChanged();
    void selectedGroupChanged();
    void selectedSpeakerChanged();
    void eqModelChanged();
    void inDiagChanged();

private:
    WaypostInformation* m_waypostInformation;
    SpeakerListModel m_speakerProducts;
    SpeakerListModel m_venueDevices;
    SpeakerListModel m_foundSpeakers;
    GroupModel m_systemGroup;
    GroupModel m_mainsLeftGroup;
    GroupModel m_mainsRightGroup;
    GroupModel m_subsLeftGroup;
    GroupModel m_subsRightGroup;
    std::array<GroupModel*, 8> m_monitorGroups;
    bool m_editSpeakers = true;
    int m_selectedGroupType = 0;
    QPointer<SpeakerModel> m_selectedSpeaker;
    GroupDelayModel m_subsDelayModel;
    GroupDelayModel m_mainsDelayModel;
    QString m_systemPath;
};

} // namespace Vorp
