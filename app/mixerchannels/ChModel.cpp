/*
 * Holds the selection flag of a channel and makes its dynamics and equaliser models; the mixer, as
 * QObject parent, owns the channel.
 */
#include "ChModel.h"

#include "mixerlink/MixerModel.h"

namespace Vorp {

ChModel::ChModel(MixerModel* mixer)
    : QObject(mixer)
    , m_mixerModel(mixer)
    , m_dynModel(new CompressorModel(this))
    , m_eqModel(new EqModel(1, this))
{ }

void ChModel::setSelected(bool selected)
{
    m_selected = selected;
    emit selectedChanged();
}

} // namespace Vorp
