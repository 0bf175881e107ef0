#pragma once

#include "ChModel.h"

#include <QtCore/QUuid>

namespace Vorp {

// One strip of the mixer: an input, the player, an effect return or a group
// or pair master. Declared early: its key and the drum-kit parent link.
class MixerChModel : public ChModel
{
    Q_OBJECT

public:
    // With a new key.
    explicit MixerChModel(MixerModel* parent);
    MixerChModel(const QUuid& key, MixerModel* parent);

    QUuid key() const { return m_key; }
    // The strip this one belongs to as a drum-kit child; null when none.
    QUuid parentKey() const { return m_parentKey; }
    void setParentKey(const QUuid& key) { m_parentKey = key; }
    // That strip of the same mixer; null when the key is null or no strip has it.
    MixerChModel* parentChannel() const;

private:
    QUuid m_key;
    QUuid m_parentKey;
};

} // namespace Vorp
