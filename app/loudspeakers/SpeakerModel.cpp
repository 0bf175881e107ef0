#include "SpeakerModel.h"

namespace Vorp {

SpeakerModel::SpeakerModel(QObject* parent, ApplicationState* appState)
    : QObject(parent)
    , m_eqModel(new EqModel(4, this))
    , m_appState(appState)
{ }

void SpeakerModel::setDevice(TQ2::Device* device, bool)
{
    m_device = device;
}

void SpeakerModel::dispose()
{
    setDevice(nullptr, false);
    emit deletingModel(this);
    deleteLater();
}

} // namespace Vorp
