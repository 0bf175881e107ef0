/*
 * Reads the delay from one speaker and writes it to many. Getters ask the system model for its
 * group equaliser speaker on each call, so they follow the selection without caching; setters go
 * through writeSelectedGroup, which visits the current group's members and then marks the
 * application state modified.
 */
#include "GroupDelayModel.h"

#include "GroupModel.h"
#include "SpeakerModel.h"
#include "SpeakersModeModel.h"
#include "shell/ApplicationState.h"

#include <QtCore/QSet>

namespace Vorp {

GroupDelayModel::GroupDelayModel(SpeakersModeModel* systemModel, QObject* parent)
    : QObject(parent)
    , m_systemModel(systemModel)
{ }

double GroupDelayModel::delay() const
{
    const SpeakerModel* speaker = m_systemModel != nullptr ? m_systemModel->groupEqSpeaker() : nullptr;
    // With no system model or no speaker selected, the delay reads as 0, the text as empty and the
    // bypass as off.
    return speaker != nullptr ? speaker->delayAmount() : 0.0;
}

QString GroupDelayModel::delayString() const
{
    const SpeakerModel* speaker = m_systemModel != nullptr ? m_systemModel->groupEqSpeaker() : nullptr;
    if (speaker == nullptr)
        return QString();
    QString text = speaker->delayText();
    // A text "A/B" becomes A and B on two lines; the slash itself is dropped.
    text.replace(QLatin1Char('/'), QLatin1Char('\n'));
    return text;
}

bool GroupDelayModel::bypassed() const
{
    const SpeakerModel* speaker = m_systemModel != nullptr ? m_systemModel->groupEqSpeaker() : nullptr;
    return speaker != nullptr && speaker->delayBypass();
}

namespace {

// Each distinct loudspeaker of the selected group's members once.
template <typename Write> void writeSelectedGroup(SpeakersModeModel* systemModel, Write write)
{
    GroupModel* group = systemModel != nullptr ? systemModel->currentGroup() : nullptr;
    if (group == nullptr)
        return;
    // members() joins the group's own list with those of linked groups, so a speaker found in two
    // of them would otherwise be written twice.
    QSet<SpeakerModel*> done;
    for (SpeakerModel* member : group->members()) {
        if (done.contains(member))
            continue;
        done.insert(member);
        write(member);
    }
    // Marked once after all the writes, whether or not a value differed.
    if (ApplicationState* state = systemModel->applicationState())
        state->setModelDirty();
}

} // namespace

void GroupDelayModel::setDelay(double delay)
{
    writeSelectedGroup(m_systemModel, [delay](SpeakerModel* member) { member->setDelayAmount(delay); });
}

void GroupDelayModel::setBypassed(bool bypassed)
{
    writeSelectedGroup(m_systemModel, [bypassed](SpeakerModel* member) { member->setDelayBypass(bypassed); });
}

} // namespace Vorp
