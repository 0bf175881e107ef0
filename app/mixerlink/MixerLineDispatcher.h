#pragma once

#include "MixerLineSink.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>

namespace Vorp {

class ChModel;
class MeterFrame;
class MixerChModel;
class MixerConnect;
class MixerModel;

// Applies every line the mixer link hands over (received, echoed or
// simulated) to the mixer models, on the user-interface thread: setters are
// called as mixer reports (fromDevice), and what no model takes itself goes
// out as the link's signals. A line too short for what a step reads, or whose
// index is no decimal number, changes nothing and is logged (rate-limited).
class MixerLineDispatcher : public MixerLineSink
{
public:
    MixerLineDispatcher(MixerModel& mixerModel, MixerConnect& link);

    void dispatchLine(const QByteArray& line) override;

    // Whether text is a plain decimal number (no sign, no exponent), as every
    // index of a path is.
    static bool isIndex(const QByteArray& text);
    // The integer value held to the range of int.
    static int toInt(const QByteArray& text);

private:
    void dispatchParameter(const QByteArray& line, const QList<QByteArray>& fields);
    void handleChannelLine(MixerChModel* channel, const QList<QByteArray>& path, const QByteArray& value);
    void handleEq(MixerChModel* channel, const QList<QByteArray>& path, const QByteArray& value);
    void handleDeEsser(MixerChModel* channel, const QList<QByteArray>& path, const QByteArray& value);
    void handleDynamics(MixerChModel* channel, const QList<QByteArray>& path, const QByteArray& value);
    void handleGate(MixerChModel* channel, const QList<QByteArray>& path, const QByteArray& value);
    void handleFxSend(MixerChModel* channel, const QList<QByteArray>& path, const QByteArray& value);
    void handleFxReturn(const QList<QByteArray>& path, const QByteArray& value);
    void handleMeters(const QByteArray& base64);
    void malformed(const QByteArray& line);

    MixerModel& m_mixerModel;
    MixerConnect& m_link;
    int m_malformed = 0;
};

} // namespace Vorp
