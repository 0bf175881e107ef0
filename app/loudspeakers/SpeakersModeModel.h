#pragma once

#include "FirmwareSpeakerList.h"
#include "GroupDelayModel.h"
#include "GroupModel.h"
#include "NetworkLatencyResultSink.h"
#include "SpeakerDiagnostics.h"
#include "SpeakerDirectoryLink.h"
#include "SpeakerListModel.h"
#include "SpeakerMatcher.h"
#include "SpeakerModel.h"
#include "StringPairList.h"
#include "core/Serializable.h"
#include "core/Singleton.h"
#include "equaliser/EqModel.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QSignalMapper>
#include <QtCore/QTimer>
#include <QtCore/QUuid>
#include <QtQml/QQmlListProperty>

#include <array>
#include <functional>
#include <memory>

namespace TQ2 {
class Device;
}

namespace Vorp {

class ApplicationState;
class SystemFileWriter;
class NetworkLatencyTester;
class WaypostInformation;

// The root of the loudspeaker side: the products, the discovered, planned
// and placed loudspeakers, the thirteen groups, the selection (a group type
// or one loudspeaker), edit mode and the run-show directions, the parameter
// subscriptions, and intake and placement of loudspeakers.
class SpeakersModeModel : public QObject, public Singleton<SpeakersModeModel>, public Serializable
{
    Q_OBJECT
    Q_PROPERTY(int droppedDevicesCount READ droppedDevicesCount NOTIFY droppedDevicesCountChanged)
    Q_PROPERTY(int fullSystemDevicesCount READ fullSystemDevicesCount NOTIFY fullSystemDevicesCountChanged)
    Q_PROPERTY(bool editSpeakers READ editSpeakers WRITE setEditSpeakers NOTIFY editSpeakersChanged)
    Q_PROPERTY(int selectedGroupType READ selectedGroupType WRITE setSelectedGroupType NOTIFY selectedGroupTypeChanged)
    Q_PROPERTY(
        Vorp::SpeakerModel* selectedSpeaker READ selectedSpeaker WRITE setSelectedSpeaker NOTIFY selectedSpeakerChanged)
    Q_PROPERTY(Vorp::GroupModel* selectedGroup READ currentGroup NOTIFY selectedGroupChanged)
    Q_PROPERTY(Vorp::EqModel* eqModel READ eqModel NOTIFY eqModelChanged)
    Q_PROPERTY(Vorp::StringPairList* potentialMatches READ potentialMatches NOTIFY potentialMatchesChanged)
    Q_PROPERTY(Vorp::StringPairList* possiblePositions READ possiblePositions NOTIFY possiblePositionsChanged)
    Q_PROPERTY(bool canAutomatch READ canAutomatch WRITE setCanAutomatch NOTIFY canAutomatchChanged)
    Q_PROPERTY(bool hasMainSpeakers READ hasMainSpeakers NOTIFY droppedDevicesCountChanged)
    Q_PROPERTY(bool hasSubSpeakers READ hasSubSpeakers NOTIFY droppedDevicesCountChanged)
    Q_PROPERTY(QQmlListProperty<Vorp::SpeakerDiagnostics> diagMsgs READ diagMsgs NOTIFY diagMsgsChanged)
    Q_PROPERTY(bool inDiag READ inDiag NOTIFY inDiagChanged)
    Q_PROPERTY(Vorp::SpeakerDiagnostics* systemDiagnostics READ systemDiagnostics NOTIFY systemDiagnosticsChanged)
    Q_PROPERTY(QSet<QUuid> matchableSpeakers READ matchableSpeakers NOTIFY matchableSpeakersChanged)
    Q_PROPERTY(MatchMode matchMode READ matchMode WRITE setMatchMode NOTIFY matchModeChanged)

public:
    enum MatchMode
    {
        Unknown = 0,
        None = 1,
        Push = 2,
        Pull = 3
    };
    Q_ENUM(MatchMode)

    // Subscription flags: parameters and meters on, or off.
    static constexpr int subscribedFlags = 17;

    // Made once, by the entry function, with the device-description bridge
    // and the owner through which "speakers.json" is written.
    SpeakersModeModel(WaypostInformation* info, SystemFileWriter& files);
    ~SpeakersModeModel() override;

    // The locator's set-up step: group types, sizes and links, and the
    // product entries.
    void initialise();

    // Base when count is 0, else base + "(" + (count + 1) + ")".
    static QString numberedName(const QString& base, int count);
    // Whether a selected group type covers a member's group type.
    static bool groupTypeCovers(int selectedType, int memberType);

    WaypostInformation* waypostInformation() const { return m_waypostInformation; }
    ApplicationState* applicationState() const;
    SpeakerListModel* speakerProducts() { return &m_speakerProducts; }
    SpeakerListModel* foundSpeakers() { return &m_foundSpeakers; }
    SpeakerListModel* venueDevices() { return &m_venueDevices; }
    SpeakerListModel* firmwareSpeakers() { return &m_firmwareSpeakers; }
    GroupModel* systemGroup() { return &m_systemGroup; }
    GroupModel* mainsLeftGroup() { return &m_mainsLeftGroup; }
    GroupModel* mainsRightGroup() { return &m_mainsRightGroup; }
    GroupModel* subsLeftGroup() { return &m_subsLeftGroup; }
    GroupModel* subsRightGroup() { return &m_subsRightGroup; }
    GroupDelayModel* mainsDelayModel() { return &m_mainsDelayModel; }
    GroupDelayModel* subsDelayModel() { return &m_subsDelayModel; }
    const QList<GroupModel*>& placementGroups() const { return m_placementGroups; }
    // What the live link and the firmware objects need of this model.
    Vexlink3::SpeakerDirectory* speakerDirectory() { return &m_directoryLink; }
    FirmwareSpeakers* firmwareSpeakerList() { return &m_firmwareList; }
    // The firmware object whose "checkCount" a lost loudspeaker lowers.
    void setCheckCountHolder(QObject* firmware) { m_checkCountHolder = firmware; }

    int droppedDevicesCount() const;
    int fullSystemDevicesCount() const;
    bool editSpeakers() const { return m_editSpeakers; }
    int selectedGroupType() const { return m_selectedGroupType; }
    SpeakerModel* selectedSpeaker() const { return m_selectedSpeaker; }
    // Null for None and DevicePool; the system, left-mains or left-subs
    // group for the combined types; else the group of the type.
    GroupModel* currentGroup() { return groupForType(m_selectedGroupType); }
    GroupModel* groupForType(int type);
    // The placement group of a type; null for any other type.
    GroupModel* groupOfType(int type);
    // The first member of the selected combined group, whose equaliser
    // mirrors to the others; null for other selections.
    SpeakerModel* groupEqSpeaker();
    EqModel* eqModel();
    StringPairList* potentialMatches() { return &m_potentialMatches; }
    StringPairList* possiblePositions();
    bool canAutomatch() const { return m_canAutomatch; }
    QQmlListProperty<SpeakerDiagnostics> diagMsgs();
    // A copy of the records, taken under their lock.
    QList<SpeakerDiagnostics*> diagnosticsRecords();
    bool inDiag() const { return m_testIndex >= 0; }
    SpeakerDiagnostics* systemDiagnostics() { return &m_systemDiagnostics; }
    // Makes the tester of a diagnostics run; null when there is nothing to
    // measure with. By default the application object's running library.
    using LatencyTesterFactory = std::function<NetworkLatencyTester*(INetworkLatencyResultSink* sink)>;
    void setLatencyTesterFactory(LatencyTesterFactory factory) { m_testerFactory = std::move(factory); }
    // One diagnostics step per loudspeaker (5000 ms) and the statistics tick
    // (500 ms), shortened by tests.
    void setDiagnosticsIntervals(int stepMsec, int updateMsec);
    NetworkLatencyTester* latencyTester() const { return m_latencyTester; }
    // The end of one diagnostics step, run by the step timer (tests run it
    // directly): records the loudspeaker measured, starts the next.
    void diagnosticsStep();
    QSet<QUuid> matchableSpeakers() const;
    MatchMode matchMode() const { return m_matchMode; }
    void setMatchMode(MatchMode mode);
    // The loudspeakers whose subscriptions selection switched on.
    const QList<SpeakerModel*>& subscribedSpeakers() const { return m_subscribed; }
    // The recorded run-show direction (0 send, 1 fetch); -1 when none.
    int runShowDirection(const SpeakerModel* speaker) const;

    // The first member of the type's group's members other than dev.
    SpeakerModel* otherMemberOf(int type, const SpeakerModel* dev);
    // A listed loudspeaker other than speaker that holds the device or key.
    SpeakerModel* otherHolderOfDevice(const TQ2::Device* device, const SpeakerModel* speaker);
    SpeakerModel* otherHolderOfKey(const QUuid& key, const SpeakerModel* speaker);
    // A group's own members changed: the equaliser link follows.
    void groupMembersChanged(GroupModel* group);
    void clearGainTouched();
    // Whether a state-variable path may be exchanged with the loudspeakers
    // now: while editing only LanBus and locate-sweep values are.
    bool allowsDeviceValue(const QString& path) const;

    bool isKnownSpeaker(SpeakerModel* speaker);
    bool isUnplaced(int type, SpeakerModel* speaker);
    void refreshVenueEntries();

    // Intake from the live link.
    SpeakerModel* addFoundSpeaker(TQ2::Device* device, const char* className, const QUuid* key);
    // A matched venue loudspeaker's unit is back: answers the loudspeaker
    // that now stands for the unit (a new found one while the place waits
    // for the user's answer).
    SpeakerModel* refoundSpeaker(SpeakerModel* speaker, TQ2::Device* device);
    void lostSpeaker(SpeakerModel* speaker);
    // Discovered loudspeakers take the places of restored ones with their
    // keys once the user has answered which settings they keep.
    void adoptKnownSpeakers();
    // Takes an entry off the firmware list; an offline copy that no other
    // list holds is disposed of.
    void releaseFirmwareEntry(SpeakerModel* entry);
    // Deletes every loudspeaker model at once (teardown).
    void deleteSpeakerModels();

    // The loudspeaker file's map: the placed loudspeakers, group by group
    // in placement order and slot by slot.
    QVariant toVariant() const override;
    void fromVariant(const QVariant& variant) override;

    QString systemPath() const { return m_systemPath; }

public slots:
    void setEditSpeakers(bool editSpeakers);
    void setSelectedGroupType(int type);
    void setSelectedSpeaker(Vorp::SpeakerModel* speaker);
    void unselectSpeaker();
    Vorp::GroupModel* findGroup(int grp) { return groupOfType(grp); }
    Q_INVOKABLE Vorp::GroupModel* monsAtAux(int n);
    void setGroupGain(int type, double val);
    void setSpeakerGain(Vorp::SpeakerModel* speaker, double val);
    void setGroupMute(int type, bool val);
    void setSpeakerMute(Vorp::SpeakerModel* speaker, bool val);
    bool mute(int grp);
    bool hasMainSpeakers() const;
    bool hasSubSpeakers() const;
    Q_INVOKABLE void refreshFullSystemGrpModel();
    Q_INVOKABLE void refreshSpeakerSetting(bool val);
    void sendOnRunShow(Vorp::SpeakerModel* speaker);
    void receiveOnRunShow(Vorp::SpeakerModel* speaker);
    void updateSubscriptions();
    void changeSubscriptions(bool doSubscribe);
    void toggleAllDeviceSubscriptions();
    void turnOffLocates();
    void clearLocates();
    void updatePotentialMatches();
    // The latency diagnostics run: each found loudspeaker alone for one
    // step, then all of them together, then the system's summary.
    void runDiags();
    void stopDiags();
    void clearDiagMsgs();
    // Matching of discovered loudspeakers with planned ones.
    bool matches(Vorp::SpeakerModel* discoveredDevice, Vorp::SpeakerModel* droppedDevice);
    void matchSpeaker(Vorp::SpeakerModel* foundSpeaker, const QString& venueId, bool doPush);
    void matchPushSpeaker(Vorp::SpeakerModel* foundSpeaker, const QString& venueId);
    void matchPullSpeaker(Vorp::SpeakerModel* foundSpeaker, const QString& venueId);
    void doAutomatch(bool doPush);
    void recheckAutomatch();
    void setCanAutomatch(bool canAutomatch);
    void updateMatchable(const QUuid& key);
    QSet<QUuid> computeMatchable();
    // Placement.
    Vorp::SpeakerModel* dropFoundSpeaker(Vorp::SpeakerModel* devmdl, Vorp::GroupModel* group, int targSlot);
    Vorp::SpeakerModel* newDesignModeSpeaker(Vorp::SpeakerModel* devmdl, Vorp::GroupModel* group, int targSlot);
    Vorp::SpeakerModel* addToVenue(Vorp::SpeakerModel* speakerModel, Vorp::GroupModel* group, int targSlot);
    Vorp::SpeakerModel* addToVenue(
        Vorp::SpeakerModel* speakerModel, Vorp::GroupModel* group, int targSlot, bool fromSerialization);
    bool isUniqueName(const QString& name);
    void removeDeviceFromDropGroups(const QString& devId);
    void moveSpeaker(Vorp::SpeakerModel* foundSpeaker, const QString& destString);
    void unmatch(Vorp::SpeakerModel* speaker, Vorp::GroupModel* group);
    void deletedSpeakerFromGroup(Vorp::SpeakerModel* speaker);
    void deleteSpeaker(Vorp::SpeakerModel* speaker);
    void clearSpeakers();
    void clearVenue();
    void finishLoading(const QString& systemPath);
    void saveSystemData();
    void saveSystemData(const QString& systemPath);
    void loadSystemData(const QString& systemPath);
    // LanBus inputs (their own issue fills these in).
    void onLanbusSvValuesChanged(QObject* sender);
    void updateFromLanbus();
    void assignAllLanbusInputs();
    void clearAllLanbusSVs();
    void updateSpeakerView(int uiType);

signals:
    // A text for the user about the system's loudspeaker file; the main window shows it.
    void systemFileProblem(const QString& message);
    void droppedDevicesCountChanged();
    // The mixer side: a group let go of a loudspeaker.
    void removeDeviceFromDeviceView(
        const QString& speakerName, bool status, int auxPort, const QString& img, const QString& speakerUID);
    void SpeakerModelsChanged(const QString& name, bool added);
    void speakerValueChanged(
        const QString& speakerName, bool status, int auxPort, const QString& spkImage, const QString& speakerUID);
    // The mixer side: a LanBus input placed a loudspeaker on an output.
    void lanbusSpeakerValueChanged(
        const QString& speakerName, bool status, int auxPort, const QString& spkImage, const QString& speakerUID);
    // The locator: a loudspeaker was made or placed.
    void createdDevice(Vorp::SpeakerModel* devModel);
    // The file service and matching: the lists changed.
    void changedList();
    void editSpeakersChanged();
    void selectedGroupTypeChanged();
    void selectedGroupChanged();
    void selectedSpeakerChanged();
    void eqModelChanged();
    void potentialMatchesChanged();
    void possiblePositionsChanged();
    void canAutomatchChanged(bool canAutomatch);
    // QML: ask whether the group's settings go to the placed loudspeaker.
    void pushGroupSpeaker(Vorp::GroupModel* group, Vorp::SpeakerModel* speaker, bool justClearingSpeaker);
    void diagMsgsChanged();
    void inDiagChanged();
    void systemDiagnosticsChanged();
    void matchableSpeakersChanged();
    void matchModeChanged();
    // QML: the places wait for the user's answer again (a new venue, or a
    // unit back with none given), so "Open Show" may ask once more.
    void answerNeeded();
    // The firmware object: the count of loudspeakers ticked for update.
    void checkCountChanged(int checkCount);
    void fullSystemDevicesCountChanged();

private:
    friend class SpeakerMatcher;

    // Moves a damaged loudspeaker file aside and tells the user.
    void setAsideSpeakerFile(const QString& path, const QString& damage);

    void relinkGroupEq();
    GroupDelayModel* delayModelOf(int type);
    void connectLanbus(SpeakerModel* speaker);
    void registerFoundSpeaker(SpeakerModel* speaker);
    SpeakerModel* findKnownMatch(SpeakerModel* speaker, SpeakerListModel* list);
    void adoptFoundSpeaker(SpeakerModel* planned, SpeakerModel* found);
    // The found loudspeaker takes the mixer output of the place it adopts.
    void keepSavedConnection(const SpeakerModel* planned, SpeakerModel* found);
    void adoptPlannedPlace(SpeakerModel* found);
    // Matches a saved place with its unit the way the user answered for this
    // venue; false while no answer is given.
    bool settleKnownPlace(SpeakerModel* planned, SpeakerModel* found);
    // A returning unit with no answer given: the place lets go of it.
    SpeakerModel* awaitAnswerFor(SpeakerModel* place, TQ2::Device* device);
    void placeInGroup(SpeakerModel* speaker, GroupModel* group, int targSlot, bool fromSerialization);
    SpeakerModel* makePlannedCopy(SpeakerModel* speaker);
    void swapInVenue(SpeakerModel* speaker, SpeakerModel* replacement);
    // Whether any placement group lists the loudspeaker.
    bool inPlacementGroup(const SpeakerModel* speaker) const;
    void sendSync(TQ2::Device* device);
    // Diagnostics.
    void startLatencyTest();
    NetworkLatencyTester* makeLatencyTester();
    void appendDiagnostics(SpeakerModel* speaker);
    int nextTestIndex(int from) const;

    QString m_systemPath;
    // The loaded file was damaged and is still in place: saving would overwrite it.
    bool m_speakerFileBlocked = false;
    QSignalMapper m_lanbusMapper;
    SpeakerListModel m_speakerProducts;
    SpeakerListModel m_venueDevices;
    SpeakerListModel m_foundSpeakers;
    SpeakerListModel m_firmwareSpeakers;
    GroupModel m_systemGroup;
    GroupModel m_mainsLeftGroup;
    GroupModel m_mainsRightGroup;
    GroupModel m_subsLeftGroup;
    GroupModel m_subsRightGroup;
    std::array<GroupModel*, 8> m_monitorGroups;
    QList<GroupModel*> m_placementGroups;
    QList<GroupModel*> m_mainAndSubGroups;
    bool m_editSpeakers = true;
    int m_selectedGroupType = 0;
    QPointer<SpeakerModel> m_selectedSpeaker;
    GroupDelayModel m_subsDelayModel;
    GroupDelayModel m_mainsDelayModel;
    WaypostInformation* m_waypostInformation;
    SystemFileWriter& m_fileWriter;
    StringPairList m_potentialMatches;
    StringPairList m_possiblePositions;
    QList<SpeakerModel*> m_subscribed;
    QHash<SpeakerModel*, int> m_runShowDirections;
    QMutex m_diagnosticsLock;
    QList<SpeakerDiagnostics*> m_diagnostics;
    QTimer m_diagnosticsTimer;
    QList<QPointer<SpeakerModel>> m_testList;
    int m_testIndex = -1;
    SpeakerDiagnostics m_systemDiagnostics;
    std::unique_ptr<NetworkLatencyResultSink> m_resultSink;
    NetworkLatencyTester* m_latencyTester = nullptr;
    LatencyTesterFactory m_testerFactory;
    int m_latencyUpdateMs = 500;
    bool m_mainsGainTouched = false;
    bool m_subsGainTouched = false;
    bool m_combinedGainTouched = false;
    SpeakerMatcher m_matcher { this };
    QSet<QUuid> m_matchableSpeakers;
    mutable QMutex m_matchableLock;
    MatchMode m_matchMode = Unknown;
    bool m_canAutomatch = false;
    // Set while loudspeakers are taken out of their groups by id: they stay in
    // the venue, which a group's delete notice would otherwise take them out of.
    bool m_keepingInVenue = false;
    // The loudspeaker whose equaliser mirrors to its group.
    QUuid m_eqLinkId;
    SpeakerDirectoryLink m_directoryLink;
    FirmwareSpeakerList m_firmwareList;
    QPointer<QObject> m_checkCountHolder;
};

} // namespace Vorp
