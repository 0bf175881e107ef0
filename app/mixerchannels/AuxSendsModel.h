#pragma once

#include <QtCore/QObject>

namespace Vorp {

class MixerModel;

// The aux sends of the mixer's channels.
// Declared early with what the entry function and the
// scene need; its own issue fills it in.
class AuxSendsModel : public QObject
{
    Q_OBJECT

public:
    explicit AuxSendsModel(MixerModel* mixerModel, QObject* parent = nullptr)
        : QObject(parent)
        , m_mixerModel(mixerModel)
    { }

private:
    MixerModel* m_mixerModel;
};

} // namespace Vorp
