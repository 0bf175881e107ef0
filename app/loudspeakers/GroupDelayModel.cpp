#include "GroupDelayModel.h"

namespace Vorp {

GroupDelayModel::GroupDelayModel(SpeakersModeModel* systemModel, QObject* parent)
    : QObject(parent)
    , m_systemModel(systemModel)
{ }

} // namespace Vorp
