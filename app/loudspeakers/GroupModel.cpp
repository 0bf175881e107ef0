/*
 * Runs one group's fader, mute, meter and membership. Gain, mute and meter act on members(), the
 * own speakers plus those of linked groups, while insertion, removal, lookup and match labels use
 * the own list alone. Any change in either kind of list marks the gain ratios stale, and the next
 * fader move measures them again before scaling the members. The system model hears of own list
 * changes and supplies new speakers and the settings they inherit.
 */
#include "GroupModel.h"

#include "SpeakerModel.h"
#include "SpeakersModeModel.h"
#include "core/QmlEnums.h"
#include "shell/ApplicationState.h"

#include <algorithm>

namespace Vorp {

GroupModel::GroupModel(SpeakersModeModel* parent)
    : QObject(parent)
    , m_groupId(QUuid::createUuid())
    , m_systemModel(parent)
{
    setObjectName(QStringLiteral("Group"));
    connect(&m_speakers, &SpeakerListModel::NotifyListChanged, this, &GroupModel::deviceListChanged);
    connect(&m_speakers, &SpeakerListModel::countChanged, this, &GroupModel::countChanged);
    connect(&m_speakers, &SpeakerListModel::countOnlineChanged, this, &GroupModel::countOnlineChanged);
    // List changes pass through the group's own signal first, so membersChanged sees this group as
    // the sender, and groups linked to this one can listen to the same signal.
    connect(this, &GroupModel::deviceListChanged, this, &GroupModel::membersChanged);
}

GroupModel::~GroupModel()
{
    // Sent while the member list still exists; QObject's own destroyed signal comes only after it
    // is gone.
    emit deletingModel();
}

void GroupModel::setLinkedGroups(const QList<GroupModel*>& groups)
{
    // The old links are dropped first, so a group present in both lists ends up connected once.
    // The old groups must still exist at this point.
    for (GroupModel* linked : m_linkedGroups)
        disconnect(linked, &GroupModel::deviceListChanged, this, &GroupModel::membersChanged);
    m_linkedGroups = groups;
    for (GroupModel* linked : m_linkedGroups)
        connect(linked, &GroupModel::deviceListChanged, this, &GroupModel::membersChanged);
    m_ratiosStale = true;
}

void GroupModel::membersChanged()
{
    m_ratiosStale = true;
    // A linked group's change only makes the ratios stale here: that group reports its own change
    // to the system model, which would otherwise hear of it twice.
    if (m_systemModel != nullptr && sender() == this)
        m_systemModel->groupMembersChanged(this);
}

QString GroupModel::name() const
{
    switch (m_group) {
    case QmlEnums::RightMain:
        return QStringLiteral("RIGHT MAIN");
    case QmlEnums::LeftMain:
        return QStringLiteral("LEFT MAIN");
    case QmlEnums::LeftSubs:
        return QStringLiteral("LEFT SUBS");
    case QmlEnums::RightSubs:
        return QStringLiteral("RIGHT SUBS");
    case QmlEnums::SystemGroup:
        return QStringLiteral("SYSTEM");
    default:
        // Relies on the monitor values being consecutive: Monitor1 + 2 gives "MONITOR 3".
        if (m_group >= QmlEnums::Monitor1 && m_group <= QmlEnums::Monitor8)
            return QStringLiteral("MONITOR %1").arg(m_group - QmlEnums::Monitor1 + 1);
        return QString();
    }
}

QList<SpeakerModel*> GroupModel::members() const
{
    QList<SpeakerModel*> all = m_speakers.deviceList();
    for (const GroupModel* linked : m_linkedGroups)
        all += linked->m_speakers.deviceList();
    return all;
}

SpeakerModel* GroupModel::firstMember() const
{
    const QList<SpeakerModel*> all = members();
    return all.isEmpty() ? nullptr : all.first();
}

void GroupModel::measureRatios()
{
    const QList<SpeakerModel*> all = members();
    m_gainRatios.clear();
    m_ratiosStale = false;
    if (all.isEmpty())
        return;
    double reference = 0;
    for (const SpeakerModel* member : all)
        reference = std::max(reference, member->gain());
    setMasterGain(reference);
    for (const SpeakerModel* member : all) {
        const double memberGain = member->gain();
        m_gainRatios.insert(member->id(),
            std::abs(memberGain - reference) <= gainSnap ? 1.0 : static_cast<float>(memberGain) / reference);
    }
}

double GroupModel::gainRatio(const SpeakerModel* speaker) const
{
    return speaker != nullptr ? m_gainRatios.value(speaker->id(), 0.0) : 0.0;
}

// Moves the fader to match the members, without writing to them. An empty group keeps its fader
// and sends no signal.
void GroupModel::setInitialGainVals()
{
    if (members().isEmpty())
        return;
    measureRatios();
    m_gain = std::min(m_reference, 1.0);
    if (m_systemModel != nullptr)
        m_systemModel->clearGainTouched();
    emit gainChanged();
}

void GroupModel::setGain(double val)
{
    const double v = std::min(val, 1.0);
    if (v == m_gain)
        return;
    // Measured only after a membership change, not on each move: a fader pulled to 0 and raised
    // again brings the members back in their old proportions.
    if (m_ratiosStale)
        measureRatios();
    m_gain = v;
    // With ratios 1.0 and 0.5, a fader at 0.6 sets gains of 0.6 and 0.3. A member without a ratio
    // follows the fader exactly.
    for (SpeakerModel* member : members())
        member->setGain(m_gainRatios.value(member->id(), 1.0) * v);
    emit gainChanged();
}

bool GroupModel::includesDevice(SpeakerModel* pmodel) const
{
    if (pmodel == nullptr)
        return false;
    for (const SpeakerModel* own : m_speakers.deviceList())
        if (!own->id().isNull() && own->id() == pmodel->id())
            return true;
    return false;
}

bool GroupModel::mute() const
{
    const QList<SpeakerModel*> all = members();
    return std::any_of(all.begin(), all.end(), [](const SpeakerModel* member) { return member->mute(); });
}

void GroupModel::setMute(bool mute)
{
    for (SpeakerModel* member : members())
        member->setMute(mute);
}

bool GroupModel::allMuted() const
{
    const QList<SpeakerModel*> all = members();
    // True for an empty group, where mute() is false.
    return std::all_of(all.begin(), all.end(), [](const SpeakerModel* member) { return member->mute(); });
}

double GroupModel::rmsMeter() const
{
    // The loudest member's level, not a sum; 0 for an empty group.
    double level = 0;
    for (const SpeakerModel* member : members())
        level = std::max(level, member->ampOut());
    return level;
}

void GroupModel::setIsMoving(bool moving)
{
    m_isMoving = moving;
    emit isMovingChanged();
}

void GroupModel::setIsMatchable(bool matchable)
{
    m_isMatchable = matchable;
    emit isMatchableChanged();
}

bool GroupModel::isInSystemGroup() const
{
    return m_group == QmlEnums::RightMain || m_group == QmlEnums::LeftMain || m_group == QmlEnums::LeftSubs
        || m_group == QmlEnums::RightSubs;
}

bool GroupModel::isInMainsGroup() const
{
    return m_group == QmlEnums::RightMain || m_group == QmlEnums::LeftMain;
}

void GroupModel::insert(int targSlot, SpeakerModel* dev)
{
    m_speakers.insert(targSlot, dev);
    if (dev != nullptr)
        dev->setGroup(m_group);
}

SpeakerModel* GroupModel::addNewSpeaker(SpeakerModel* pmodel)
{
    if (m_systemModel == nullptr)
        return nullptr;
    ApplicationState* state = m_systemModel->applicationState();
    // While the panel shows found devices the speaker is dropped as a real one, otherwise as a
    // design mode speaker; both go to the slot after the last own member.
    if (state != nullptr && state->devPanelState() == ApplicationState::Found)
        return m_systemModel->dropFoundSpeaker(pmodel, this, count());
    return m_systemModel->newDesignModeSpeaker(pmodel, this, count());
}

void GroupModel::moveSpeaker(SpeakerModel* foundSpeaker, int targSlot)
{
    if (foundSpeaker == nullptr)
        return;
    if (m_systemModel != nullptr)
        m_systemModel->clearLocates();
    m_speakers.move(foundSpeaker, targSlot);
}

void GroupModel::removeSpeaker(SpeakerModel* pmodel)
{
    if (pmodel == nullptr)
        return;
    // Cut off first, so that nothing the speaker signals while it is being cleared reaches this
    // group.
    disconnect(pmodel, nullptr, this, nullptr);
    pmodel->clearGroup();
    pmodel->setWasMatched(false);
    m_speakers.remove(pmodel);
    if (m_systemModel != nullptr) {
        emit m_systemModel->removeDeviceFromDeviceView(
            pmodel->name(), false, pmodel->auxPort(), pmodel->image(), pmodel->keyString());
        emit m_systemModel->droppedDevicesCountChanged();
        emit m_systemModel->fullSystemDevicesCountChanged();
    }
    // Sent after the list has let go of the speaker, so a listener that counts or walks the
    // members no longer finds it.
    emit NotifyDeleteModel(pmodel);
    emit countChanged();
}

void GroupModel::pushGroupData(SpeakerModel* dev)
{
    if (dev == nullptr)
        return;
    // The reset must come first, or it would wipe the settings copied below. A main takes its
    // equaliser from another speaker of the system and its delay from another main; a subwoofer
    // takes the equaliser only, a monitor neither.
    dev->reset();
    if (m_systemModel == nullptr)
        return;
    if (isInSystemGroup()) {
        if (SpeakerModel* other = m_systemModel->otherMemberOf(QmlEnums::SystemGroup, dev))
            dev->eqModel()->fromVariant(other->eqModel()->toVariant());
    }
    if (isInMainsGroup()) {
        if (SpeakerModel* other = m_systemModel->otherMemberOf(QmlEnums::MainsLR, dev)) {
            dev->setDelayAmount(other->delayAmount());
            dev->setDelayBypass(other->delayBypass());
        }
    }
}

QList<QPair<QString, QString>> GroupModel::matchLabels(const SpeakerModel* current) const
{
    QList<QPair<QString, QString>> labels;
    const QList<SpeakerModel*>& own = m_speakers.deviceList();
    for (int i = 0; i < own.size(); ++i) {
        const SpeakerModel* member = own.at(i);
        // Members already matched are left out, except the current one, but keep their slot
        // number: if the first of two in LEFT MAIN is matched, the only entry reads "Match to LEFT
        // MAIN 2", plus the name in brackets when there is one.
        if (member != current && member->wasMatched())
            continue;
        QString label = QStringLiteral("Match to ") + name() + QLatin1Char(' ') + QString::number(i + 1);
        if (!member->name().isEmpty())
            label += QStringLiteral(" (") + member->name() + QLatin1Char(')');
        labels.append({ label, member->idString() });
    }
    return labels;
}

QList<int> GroupModel::systemGroupTypes()
{
    return { QmlEnums::LeftMain, QmlEnums::RightMain, QmlEnums::LeftSubs, QmlEnums::RightSubs, QmlEnums::SystemGroup };
}

void GroupModel::clearGroup()
{
    m_gain = 0;
    for (SpeakerModel* member : members())
        member->setMute(false);
}

} // namespace Vorp
