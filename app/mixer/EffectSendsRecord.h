#pragma once

#include <QtCore/QJsonObject>

namespace Vorp {

class ChModel;

// A strip's four effect send levels and their mutes in a saved record, under
// the keys of the input's record ("fxReverb" ... "fxRoomMute").
namespace EffectSendsRecord {

void write(const ChModel& strip, QJsonObject& record);
// Takes each value the record holds as the mixer's report, never sent: a
// line input's or an effect return's sends are what the mixer reports, and
// no line of the application sets them. A record saved before it held the
// sends leaves the strip's as they are.
void restore(ChModel& strip, const QJsonObject& record);

} // namespace EffectSendsRecord

} // namespace Vorp
