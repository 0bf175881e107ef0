#pragma once

#include <QtCore/QObject>

namespace Vorp {

class SpeakersModeModel;

// The delay control of the selected mains or subwoofers. Declared early.
class GroupDelayModel : public QObject
{
    Q_OBJECT

public:
    explicit GroupDelayModel(SpeakersModeModel* systemModel, QObject* parent = nullptr);

private:
    SpeakersModeModel* m_systemModel;
};

} // namespace Vorp
