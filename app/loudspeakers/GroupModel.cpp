#include "GroupModel.h"

#include "SpeakersModeModel.h"

namespace Vorp {

GroupModel::GroupModel(SpeakersModeModel* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("Group"));
}

GroupModel::~GroupModel()
{
    emit deletingModel();
}

} // namespace Vorp
