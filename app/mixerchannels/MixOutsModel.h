#pragma once

#include <QtCore/QObject>

namespace Vorp {

class MixerModel;
class SpeakersModeModel;

// The mixer's mix outputs and the loudspeakers on them.
// Declared early with what the entry function and the
// scene need; its own issue fills it in.
class MixOutsModel : public QObject
{
    Q_OBJECT

public:
    MixOutsModel(MixerModel* mixerModel, SpeakersModeModel* speakersModel, QObject* parent = nullptr)
        : QObject(parent)
        , m_mixerModel(mixerModel)
        , m_speakersModel(speakersModel)
    { }

private:
    MixerModel* m_mixerModel;
    SpeakersModeModel* m_speakersModel;
};

} // namespace Vorp
