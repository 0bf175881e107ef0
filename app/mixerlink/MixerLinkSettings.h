#pragma once

#include "MixerClock.h"

#include "core/InputBounds.h"

#include <QtCore/QtGlobal>

#include <memory>

namespace Vorp {

// What the mixer link can be tuned by: the mixer's port, every timer, the
// bounds on what a mixer can make it hold, and the clock its timers run on.
struct MixerLinkSettings
{
    quint16 port = 80;
    int keepAliveMs = 2000;
    // Silence after which the connection counts as lost; runs from the
    // connection attempt on and restarts with every chunk received.
    int watchdogMs = 8000;
    // Window after an online handshake in which the mixer delivers its state.
    int allCommandsMs = 5000;
    // A lost mixer not back within this time leaves the application's state
    // the valid one; either way a mixer back is met as the user answered.
    int offlineMs = 60000;
    int reconnectDelayMs = 1000;
    // From the connection to the mixer's model line: a peer slower than this
    // with its header and model line is dropped and tried again.
    int connectDeadlineMs = 5000;
    // Pause between an online model line and the handshake's completion.
    int handshakeDelayMs = 1000;
    int recallTimeoutMs = 2000;
    // Pause between a simulated mixer's model line and its effect types.
    int simulationStartMs = 2000;
    // LanBus lines are paced by their length: this many ms per byte.
    int lanBusMsPerByte = 20;
    // At close, how long queued commands may take to leave.
    int closeFlushMs = 1000;
    // What one turn of the user-interface thread's event loop spends on the
    // lines and signals the link hands over; the rest waits for a later turn.
    int handOverBudgetMs = 10;

    // Header bytes kept while its empty line is awaited.
    int headerLimit = 16 * 1024;
    // Bytes received and not yet cut into lines (before the model line), and
    // the bytes of one line, however they arrive.
    int receiveLimit = 1024 * 1024;
    // Bytes written to the socket and not yet taken by the mixer.
    int sendLimit = 1024 * 1024;
    // Preset recalls waiting behind the one on the wire.
    int parkedRecallLimit = 64;
    // Paths of the system's values kept to compare a mixer back after a loss
    // with; a mixer's report of further paths is not compared.
    int recordedPathLimit = 20000;
    // Names of one preset list the mixer reports; the rest are left out.
    int presetNameLimit = 1000;
    // Bytes of one connection's lines waiting for the user-interface thread.
    qint64 handOverPeerBytes = InputBounds::mixerLineBytesWaiting();

    std::shared_ptr<MixerClock> clock = MixerClock::system();
};

} // namespace Vorp
