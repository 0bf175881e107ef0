/*
 * Holds the five parameters of a room effect and offers them to QML as properties that can be
 * read, written and watched.
 */
#pragma once

#include "FxModel.h"
#include "mixerlink/MixerValueTable.h"

namespace Vorp {

// A room, which only slot 3 runs: time, high-frequency damping, bass gain,
// low-pass and high-pass, sent with ten decimals.
class RoomFxModel : public FxModel
{
    Q_OBJECT
    Q_PROPERTY(double roomTime READ roomTime WRITE setRoomTime NOTIFY roomTimeChanged)
    Q_PROPERTY(double roomHF READ roomHF WRITE setRoomHF NOTIFY roomHFChanged)
    Q_PROPERTY(double roomBass READ roomBass WRITE setRoomBass NOTIFY roomBassChanged)
    Q_PROPERTY(double roomLPF READ roomLPF WRITE setRoomLPF NOTIFY roomLPFChanged)
    Q_PROPERTY(double roomHPF READ roomHPF WRITE setRoomHPF NOTIFY roomHPFChanged)

public:
    // Fixes the effect kind to MixerEffect::Room in the base class; no slot is asked for, since
    // the setters use a constant one.
    explicit RoomFxModel(MixerModel* mixer);

    double roomTime() const { return m_roomTime; }
    double roomHF() const { return m_roomHF; }
    double roomBass() const { return m_roomBass; }
    double roomLPF() const { return m_roomLPF; }
    double roomHPF() const { return m_roomHPF; }

public slots:
    // A property write from QML leaves fromDevice false, which marks the change as made on this
    // side; a value reported by the mixer has to come with true.
    void setRoomTime(double roomTime, bool fromDevice = false);
    void setRoomHF(double roomHF, bool fromDevice = false);
    void setRoomBass(double roomBass, bool fromDevice = false);
    void setRoomLPF(double roomLPF, bool fromDevice = false);
    void setRoomHPF(double roomHPF, bool fromDevice = false);

signals:
    // Unlike the reverb's signals these carry the new value, so a handler need not call the
    // getter.
    void roomTimeChanged(double roomTime);
    void roomHFChanged(double roomHF);
    void roomBassChanged(double roomBass);
    void roomLPFChanged(double roomLPF);
    void roomHPFChanged(double roomHPF);

private:
    // Start values come from the table under the same keys the setters use, so both places must
    // change together.
    double m_roomTime = MixerValueTable::initial("roomTime");
    double m_roomHF = MixerValueTable::initial("roomHF");
    double m_roomBass = MixerValueTable::initial("roomBass");
    double m_roomLPF = MixerValueTable::initial("roomLPF");
    double m_roomHPF = MixerValueTable::initial("roomHPF");
};

} // namespace Vorp
