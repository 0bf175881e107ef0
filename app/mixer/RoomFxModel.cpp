#include "RoomFxModel.h"

#include "EffectParameterRoute.h"

namespace Vorp {

namespace {

// The mixer runs a room in slot 3 only.
constexpr int roomSlot = 3;
const EffectParameterRoute<RoomFxModel> routes[] = {
    { "par1", &RoomFxModel::setRoomTime },
    { "par2", &RoomFxModel::setRoomHF },
    { "par3", &RoomFxModel::setRoomBass },
    { "par4", &RoomFxModel::setRoomLPF },
    { "par5", &RoomFxModel::setRoomHPF },
};

} // namespace

RoomFxModel::RoomFxModel(MixerModel* mixer)
    : FxModel(mixer)
{ }

bool RoomFxModel::applyParameter(const QString& name, double value)
{
    return applyEffectParameter(this, routes, name, value);
}

void RoomFxModel::setRoomTime(double roomTime, bool fromDevice)
{
    if (takeParameter(m_roomTime, roomTime, fromDevice, roomSlot, ".par1", "roomTime", TenDecimals))
        emit roomTimeChanged(roomTime);
}

void RoomFxModel::setRoomHF(double roomHF, bool fromDevice)
{
    if (takeParameter(m_roomHF, roomHF, fromDevice, roomSlot, ".par2", "roomHF", TenDecimals))
        emit roomHFChanged(roomHF);
}

void RoomFxModel::setRoomBass(double roomBass, bool fromDevice)
{
    if (takeParameter(m_roomBass, roomBass, fromDevice, roomSlot, ".par3", "roomBass", TenDecimals))
        emit roomBassChanged(roomBass);
}

void RoomFxModel::setRoomLPF(double roomLPF, bool fromDevice)
{
    if (takeParameter(m_roomLPF, roomLPF, fromDevice, roomSlot, ".par4", "roomLPF", TenDecimals))
        emit roomLPFChanged(roomLPF);
}

void RoomFxModel::setRoomHPF(double roomHPF, bool fromDevice)
{
    if (takeParameter(m_roomHPF, roomHPF, fromDevice, roomSlot, ".par5", "roomHPF", TenDecimals))
        emit roomHPFChanged(roomHPF);
}

} // namespace Vorp
