#include "MixerChModel.h"

#include "mixerlink/MixerModel.h"

namespace Vorp {

MixerChModel::MixerChModel(MixerModel* parent)
    : MixerChModel(QUuid::createUuid(), parent)
{ }

MixerChModel::MixerChModel(const QUuid& key, MixerModel* parent)
    : ChModel(parent)
    , m_key(key)
{ }

MixerChModel* MixerChModel::parentChannel() const
{
    if (m_parentKey.isNull() || mixerModel() == nullptr)
        return nullptr;
    return mixerModel()->channelByKey(m_parentKey);
}

} // namespace Vorp
