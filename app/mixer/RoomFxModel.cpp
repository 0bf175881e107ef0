/*
 * Passes new values for the five room parameters to takeParameter under their keys, and emits the
 * matching change signal only if that call returns true.
 */
#include "RoomFxModel.h"

namespace Vorp {

namespace {

// The mixer runs a room in slot 3 only.
constexpr int roomSlot = 3;

} // namespace

RoomFxModel::RoomFxModel(MixerModel* mixer)
    : FxModel(mixer, MixerEffect::Room)
{ }

void RoomFxModel::setRoomTime(double roomTime, bool fromDevice)
{
    // The slot is the constant, not index() as in the reverb, so the parameter is addressed to
    // slot 3 whatever slot the base class reports. The signal carries the value the caller passed
    // in.
    if (takeParameter(m_roomTime, roomTime, fromDevice, roomSlot, "roomTime"))
        emit roomTimeChanged(roomTime);
}

void RoomFxModel::setRoomHF(double roomHF, bool fromDevice)
{
    if (takeParameter(m_roomHF, roomHF, fromDevice, roomSlot, "roomHF"))
        emit roomHFChanged(roomHF);
}

void RoomFxModel::setRoomBass(double roomBass, bool fromDevice)
{
    if (takeParameter(m_roomBass, roomBass, fromDevice, roomSlot, "roomBass"))
        emit roomBassChanged(roomBass);
}

void RoomFxModel::setRoomLPF(double roomLPF, bool fromDevice)
{
    if (takeParameter(m_roomLPF, roomLPF, fromDevice, roomSlot, "roomLPF"))
        emit roomLPFChanged(roomLPF);
}

void RoomFxModel::setRoomHPF(double roomHPF, bool fromDevice)
{
    if (takeParameter(m_roomHPF, roomHPF, fromDevice, roomSlot, "roomHPF"))
        emit roomHPFChanged(roomHPF);
}

} // namespace Vorp
