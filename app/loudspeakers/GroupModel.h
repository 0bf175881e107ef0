#pragma once

#include "SpeakerListModel.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QUuid>

namespace Vorp {

class SpeakerModel;
class SpeakersModeModel;

// One loudspeaker group: its own members in display order, the linked
// groups whose members count as its members too, a fader that scales the
// members' gains in proportion, a mute and a level meter.
class GroupModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int group READ group CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int maxDevices READ maxDevices CONSTANT)
    Q_PROPERTY(bool isSpeaker READ isSpeaker CONSTANT)
    Q_PROPERTY(double gain READ gain WRITE setGain NOTIFY gainChanged)
    Q_PROPERTY(bool isInSystemGroup READ isInSystemGroup CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool isClipped READ isClipped NOTIFY isClippedChanged)
    Q_PROPERTY(bool mute READ mute WRITE setMute NOTIFY grpMuteChanged)
    Q_PROPERTY(bool allMuted READ allMuted NOTIFY grpMuteChanged)
    Q_PROPERTY(double rmsMeter READ rmsMeter NOTIFY rmsMeterChanged)
    Q_PROPERTY(bool isMoving READ isMoving WRITE setIsMoving NOTIFY isMovingChanged)
    Q_PROPERTY(bool isMatchable READ isMatchable NOTIFY isMatchableChanged)
    Q_PROPERTY(Vorp::SpeakerListModel* speakers READ speakers CONSTANT)

public:
    // Members within this of the loudest move exactly with the fader.
    static constexpr double gainSnap = 10.0 / 448.0;

    // The parent is the loudspeaker system model.
    explicit GroupModel(SpeakersModeModel* parent);
    ~GroupModel() override;

    // A QmlEnums::GroupTypes value.
    int group() const { return m_group; }
    void setGroup(int type) { m_group = type; }
    int maxDevices() const { return m_maxDevices; }
    void setMaxDevices(int count) { m_maxDevices = count; }
    SpeakerListModel* speakers() { return &m_speakers; }
    const SpeakerListModel* speakers() const { return &m_speakers; }
    bool mute() const;
    void setMute(bool mute);
    bool allMuted() const;
    bool isMoving() const { return m_isMoving; }
    void setIsMoving(bool moving);
    bool isMatchable() const { return m_isMatchable; }
    void setIsMatchable(bool matchable);

    void setLinkedGroups(const QList<GroupModel*>& groups);
    const QList<GroupModel*>& linkedGroups() const { return m_linkedGroups; }
    // The own members followed by those of each linked group.
    QList<SpeakerModel*> members() const;
    SpeakerModel* firstMember() const;
    // The match menu's ("Match to " group slot (name), idString) pairs.
    QList<QPair<QString, QString>> matchLabels(const SpeakerModel* current) const;
    // The gain ratio last measured for a member; 0 when none.
    double gainRatio(const SpeakerModel* speaker) const;
    // The types that make up the system; no caller.
    static QList<int> systemGroupTypes();
    // Fader at 0 and every member unmuted; no caller.
    void clearGroup();

public slots:
    QString name() const;
    void setName(const QString&) { }
    Vorp::SpeakerModel* findId(const QString& id) const { return m_speakers.findId(id); }
    int count() const { return m_speakers.count(); }
    Vorp::SpeakerModel* groupDeviceAt(int ind) const { return m_speakers.deviceAt(ind); }
    void setInitialGainVals();
    double gain() const { return m_gain; }
    void setGain(double val);
    bool includesDevice(Vorp::SpeakerModel* pmodel) const;
    bool isSpeaker() const { return false; }
    void adaptOutputMuted() { }
    void pushGroupData(Vorp::SpeakerModel* dev);
    Vorp::SpeakerModel* addNewSpeaker(Vorp::SpeakerModel* pmodel);
    void moveSpeaker(Vorp::SpeakerModel* foundSpeaker, int targSlot);
    void removeSpeaker(Vorp::SpeakerModel* pmodel);
    void insert(int targSlot, Vorp::SpeakerModel* dev);
    double getMasterGain() const { return m_reference; }
    void setMasterGain(double reference) { m_reference = reference; }
    double rmsMeter() const;
    bool isInSystemGroup() const;
    bool isInMainsGroup() const;
    bool isClipped() const { return false; }
    int indexOfItem(Vorp::SpeakerModel* devModel) const { return m_speakers.indexOfItem(devModel); }

signals:
    void gainChanged();
    void grpMuteChanged();
    // The system model: a member left the group.
    void NotifyDeleteModel(Vorp::SpeakerModel* devmdl);
    void countChanged();
    void countOnlineChanged();
    void rmsMeterChanged();
    void nameChanged();
    void isClippedChanged();
    void isDelayBypassedChanged();
    // The equaliser graph: the group is being deleted.
    void deletingModel();
    void isMovingChanged();
    // The system model: the own member list changed.
    void deviceListChanged();
    void isMatchableChanged();

private:
    void membersChanged();
    // Reference and per-member ratios from the members' gains now.
    void measureRatios();

    SpeakerListModel m_speakers;
    QList<GroupModel*> m_linkedGroups;
    QUuid m_groupId;
    int m_group = 0;
    int m_maxDevices = 0;
    double m_gain = 0;
    // Kept per loudspeaker id: a member that joins, leaves or moves keeps no
    // other member's ratio, and an unmeasured group measures first.
    QHash<QUuid, double> m_gainRatios;
    double m_reference = 0;
    bool m_ratiosStale = true;
    bool m_isMoving = false;
    bool m_isMatchable = false;
    SpeakersModeModel* m_systemModel;
};

} // namespace Vorp
