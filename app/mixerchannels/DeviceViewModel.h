#pragma once

#include <QtCore/QObject>

namespace Vorp {

class MixerModel;

// The mixer's device view: inputs and outputs of the connected mixer.
// Declared early with what the entry function and the
// scene need; its own issue fills it in.
class DeviceViewModel : public QObject
{
    Q_OBJECT

public:
    explicit DeviceViewModel(MixerModel* mixerModel, QObject* parent = nullptr)
        : QObject(parent)
        , m_mixerModel(mixerModel)
    { }

private:
    MixerModel* m_mixerModel;
};

} // namespace Vorp
