/*
 * Hands the field, new type and signal to compareAndStore().
 */
#include "FXChannel.h"

#include "core/PropertyConventions.h"

namespace Vorp {

void FXChannel::setType(FXChannel::FXChType type)
{
    compareAndStore(this, m_type, type, &FXChannel::typeChanged);
}

} // namespace Vorp
