#include "MixerConnect.h"

#include "LanBusPacer.h"
#include "MixerLine.h"
#include "MixerLineHandOver.h"
#include "MixerPeerLog.h"
#include "MixerSimulation.h"
#include "TcpClientThread.h"

#include <QtCore/QDebug>

namespace Vorp {

namespace {

std::atomic<MixerConnect*> currentInstance { nullptr };

// Lines that still count during the window in which the application keeps its
// own state, in the order they are taken.
const QList<QByteArray> syncWords
    = { "USBMOUNTS", "SETD^var", "PLISTS^", "PLIST_TRACKS^", "UPDATE_PLAYLIST", "MSG^", "PRESETLIST^", "READPRESET^" };

const QList<QByteArray> modelLines = { "SETS^model^wm12\n", "SETS^model^wm16\n", "SETS^model^wm24\n" };

constexpr int maxUnsentPathsTold = 64;

} // namespace

MixerConnect::MixerConnect(QString hostAddress, MixerModel* mixerModel, MixerLinkSettings settings)
    : m_settings(std::move(settings))
    , m_socketThread(new TcpClientThread(m_settings))
    , m_mixerModel(mixerModel)
    // A mixer's value reports outrunning the models cost them a line a path.
    , m_handOver(std::make_unique<MixerLineHandOver>(
          m_settings.handOverBudgetMs, m_settings.handOverPeerBytes, MixerLineHandOver::Clock(), &LatestValues::key))
    , m_lanBusPacer(std::make_unique<LanBusPacer>(m_settings.clock, m_settings.lanBusMsPerByte))
    , m_connectionLog(m_settings.clock)
    , m_hostAddress(std::move(hostAddress))
    , m_queue(m_settings.parkedRecallLimit)
    , m_record(m_settings.recordedPathLimit)
{
    qRegisterMetaType<SIMULATE_TYPE>("SIMULATE_TYPE");
    qRegisterMetaType<SIMULATE_TYPE>("Vorp::MixerConnect::SIMULATE_TYPE");
    currentInstance = this;
    moveToThread(this);

    connect(m_socketThread, &TcpClientThread::connected, this, &MixerConnect::onConnected);
    connect(m_socketThread, &TcpClientThread::disconnected, this, &MixerConnect::onDisconnected);
    connect(m_socketThread, &TcpClientThread::messageSent, this, &MixerConnect::onMessageSent);
    connect(m_socketThread, &TcpClientThread::messageReceived, this, &MixerConnect::parseData);
    connect(m_socketThread, &TcpClientThread::error, this, &MixerConnect::onError);
    connect(this, &MixerConnect::requestConnectToHost, m_socketThread, &TcpClientThread::connectToHost);
    connect(this, &MixerConnect::requestDisconnectFromHost, m_socketThread, &TcpClientThread::disconnectFromHost);
    connect(this, &MixerConnect::requestStartKeepAliveTimer, m_socketThread, &TcpClientThread::startKeepAliveTimer);
    connect(this, &MixerConnect::requestSendMessage, m_socketThread, &TcpClientThread::sendMessage);
    m_socketThread->start();

    // Relayed on the pacer's (the user-interface) thread.
    connect(m_lanBusPacer.get(), &LanBusPacer::done, this, &MixerConnect::lanBusLinesDone, Qt::DirectConnection);
}

MixerConnect::~MixerConnect()
{
    MixerConnect* self = this;
    currentInstance.compare_exchange_strong(self, nullptr);
    // Stopping the protocol thread hands what is still queued to the socket
    // thread (onFinished), which sends it before it closes.
    quit();
    wait();
    m_finished.load(std::memory_order_acquire);
    QMetaObject::invokeMethod(
        m_socketThread,
        [socketThread = m_socketThread, boundMs = m_settings.closeFlushMs] {
            socketThread->closeAfterSending(boundMs);
        },
        Qt::BlockingQueuedConnection);
    disconnect();
    delete m_socketThread;
}

MixerConnect* MixerConnect::instance()
{
    return currentInstance;
}

MixerConnect::SIMULATE_TYPE MixerConnect::simulateTypeForModel(const QString& modelWord)
{
    if (modelWord == QLatin1String("wm12"))
        return SIMULATE_WM12;
    if (modelWord == QLatin1String("wm16"))
        return SIMULATE_WM16;
    if (modelWord == QLatin1String("wm24"))
        return SIMULATE_WM24;
    return SIMULATE_NONE;
}

void MixerConnect::setLineSink(MixerLineSink* sink)
{
    m_handOver->setSink(sink);
}

// Work handed to the protocol thread ---------------------------------------

void MixerConnect::post(std::function<void()> call)
{
    post(InboxItem { QByteArray(), std::move(call) });
}

void MixerConnect::post(InboxItem item)
{
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(m_inboxMutex);
        wake = m_inbox.empty() && m_heldWakes == 0;
        m_inbox.push_back(std::move(item));
    }
    // One wake-up per empty inbox: a burst of commands crosses as one batch.
    if (wake)
        wakeProtocolThread();
}

void MixerConnect::wakeProtocolThread()
{
    QMetaObject::invokeMethod(this, &MixerConnect::drainInbox, Qt::QueuedConnection);
}

MixerConnect::HeldWakes::HeldWakes(MixerConnect& link)
    : m_link(link)
{
    std::lock_guard<std::mutex> lock(m_link.m_inboxMutex);
    ++m_link.m_heldWakes;
}

MixerConnect::HeldWakes::~HeldWakes()
{
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(m_link.m_inboxMutex);
        wake = --m_link.m_heldWakes == 0 && !m_link.m_inbox.empty();
    }
    if (wake)
        m_link.wakeProtocolThread();
}

void MixerConnect::drainInbox()
{
    // The two vectors trade places, so both keep their capacity: a system's
    // thousands of lines grow them once, not on every load.
    std::vector<InboxItem>& items = m_draining;
    {
        std::lock_guard<std::mutex> lock(m_inboxMutex);
        items.swap(m_inbox);
    }
    for (InboxItem& item : items) {
        if (item.call) {
            sendQueued();
            item.call();
        } else {
            handleCommand(item.command, item.answerer);
        }
    }
    items.clear();
    sendQueued();
    flushLines();
}

void MixerConnect::appendCommand(QByteArray command)
{
    if (!m_shouldSend)
        return;
    if (MixerLine::holdsLineBreak(command)) {
        // Only the word: the rest may be a user's text or a password.
        qWarning().noquote() << "Mixer command" << QString::fromUtf8(command.left(command.indexOf('^')))
                             << "not sent: it holds a line break";
        return;
    }
    const bool setting = command.startsWith("SETD^");
    post(InboxItem { std::move(command), nullptr, m_seenAnswerer.load() });
    if (setting)
        emit settingQueued();
}

void MixerConnect::connectToMixer(QString address, QString modelWord)
{
    post([this, address, modelWord] { changeMixer(address, modelWord); });
}

void MixerConnect::setShouldSendCommand(bool shouldSend)
{
    m_shouldSend = shouldSend;
}

void MixerConnect::markHandled(quint64 ticket)
{
    post([this, ticket] { announce([this, ticket] { emit handled(ticket); }); });
}

void MixerConnect::setSimulateType(SIMULATE_TYPE simulateType)
{
    m_simulateType = simulateType;
    post([this, simulateType] { changeSimulateType(simulateType); });
}

void MixerConnect::setOfflineMode(bool offlineMode)
{
    post([this, offlineMode] { changeOfflineMode(offlineMode); });
}

void MixerConnect::setDisconnected(bool disconnected)
{
    post([this, disconnected] { changeDisconnected(disconnected); });
}

void MixerConnect::setSyncSend(bool syncSend)
{
    post([this, syncSend] { m_syncSend = syncSend; });
}

void MixerConnect::setReturnPolicy(ReturnPolicy policy)
{
    post([this, policy] {
        m_returnPolicy = policy;
        if (policy != ReturnPolicy::Ask)
            m_holdingReturn = m_comparingReturn = false;
        // Received: the rest of a window is the mixer's state, taken too.
        if (policy == ReturnPolicy::Compare)
            m_syncSend = false;
    });
}

void MixerConnect::endReturnHold()
{
    post([this] { m_holdingReturn = m_comparingReturn = false; });
}

void MixerConnect::onOfflineTimerTimeout()
{
    post([this] { offlineTimerExpired(); });
}

int MixerConnect::sendLanBusLine(int bus, const QString& modelWord, const LanBusNetwork& network)
{
    const std::optional<QByteArray> line = LanBusLine::build(bus, modelWord, network);
    if (!line)
        return 0;
    appendCommand(*line);
    return line->size();
}

void MixerConnect::sendLanBusLines(
    int numAux, const QString& modelWord, const LanBusNetwork& network, std::function<bool()> stop)
{
    m_lanBusPacer->start(
        numAux + 2, [this, modelWord, network](int bus) { return sendLanBusLine(bus, modelWord, network); },
        std::move(stop));
}

// Protocol thread -------------------------------------------------------------

void MixerConnect::run()
{
    onStarted();
    exec();
    onFinished();
}

void MixerConnect::onStarted()
{
    MixerClock& clock = *m_settings.clock;
    m_allCommandsTimer = clock.createTimer(
        QStringLiteral("all-commands window"), false, this, [this] { onAllCommandReceviedTimeout(); });
    m_offlineTimer = clock.createTimer(QStringLiteral("offline"), false, this, [this] { offlineTimerExpired(); });
    m_handshakeTimer = clock.createTimer(QStringLiteral("handshake delay"), false, this, [this] {
        completeHandshake();
        processBuffer();
        flushLines();
    });
    m_reconnectTimer = clock.createTimer(QStringLiteral("reconnect delay"), false, this, [this] { reconnect(); });
    m_connectDeadlineTimer
        = clock.createTimer(QStringLiteral("connect deadline"), false, this, [this] { onConnectDeadline(); });
    m_recallTimer
        = clock.createTimer(QStringLiteral("preset recall time-out"), false, this, [this] { onRecallTimeout(); });
    m_simulationTimer
        = clock.createTimer(QStringLiteral("simulation start"), false, this, [this] { finishSimulationStart(); });
    announce([this, disconnected = m_disconnected.load()] { emit disconnectedChanged(disconnected); });
}

void MixerConnect::onFinished()
{
    // What the models gave last still goes out; the socket thread sends it
    // before it closes.
    drainInbox();
    m_allCommandsTimer.reset();
    m_offlineTimer.reset();
    m_handshakeTimer.reset();
    m_reconnectTimer.reset();
    m_connectDeadlineTimer.reset();
    m_recallTimer.reset();
    m_simulationTimer.reset();
    m_finished.store(true, std::memory_order_release);
}

void MixerConnect::changeMixer(const QString& address, const QString& modelWord)
{
    if (address == m_hostAddress && modelWord == m_modelWord && m_socketConnected)
        return;
    m_hostAddress = address;
    m_modelWord = modelWord;
    m_paths = &MixerPaths::of(modelWord.toLatin1().toStdString());
    m_wrongModelTold = false;
    // Another mixer chosen: its first connection goes as the user chose.
    m_holdingReturn = m_comparingReturn = false;
    if (m_socketOpen) {
        // The connection to the new address follows the loss of this one.
        emit requestDisconnectFromHost();
        m_reconnectPending = true;
    } else if (!address.isEmpty()) {
        requestConnect();
    }
}

void MixerConnect::requestConnect()
{
    m_socketOpen = true;
    emit requestConnectToHost(m_hostAddress, m_settings.port);
}

void MixerConnect::reconnect()
{
    if (!m_hostAddress.isEmpty() && !m_socketOpen)
        requestConnect();
}

void MixerConnect::onConnected()
{
    m_socketConnected = true;
    ++m_connection;
    m_handshakeTimer->stop();
    m_recallTimer->stop();
    m_queue.clear();
    m_buffer.clear();
    m_discarding = false;
    m_handshakeDone = false;
    m_awaitingHeader = true;
    // The watchdog sees any traffic; a peer that trickles its header must not
    // keep the link connecting for ever.
    m_connectDeadlineTimer->start(m_settings.connectDeadlineMs);
    // A peer that accepts the connection is no mixer yet: a simulation that
    // runs goes on answering the user's edits until the mixer's model line,
    // so a peer stalling in its header neither shows as connected nor loses them.
    if (!m_offlineMode)
        changeAnswerer(false);
    emit requestSendMessage(QByteArrayLiteral("GET /raw HTTP1.1\n\n"));
}

void MixerConnect::onDisconnected()
{
    m_socketOpen = false;
    m_socketConnected = false;
    m_discarding = false;
    m_handshakeDone = false;
    m_buffer.clear();
    m_handshakeTimer->stop();
    m_connectDeadlineTimer->stop();
    announce([this] { emit connectingToMixer(false); });
    if (!m_disconnectHandled) {
        if (!m_reconnectPending && !m_offlineElapsed)
            m_offlineTimer->start(m_settings.offlineMs);
        else
            m_offlineTimer->stop();
        m_disconnectHandled = true;
    }
    if (!m_offlineMode) {
        m_allCommandsTimer->stop();
        // A lost mixer carries on as its simulation.
        changeSimulateType(simulateTypeForModel(m_modelWord));
        changeDisconnected(m_modelWord.isEmpty());
    }
    m_reconnectTimer->start(m_settings.reconnectDelayMs);
}

void MixerConnect::onError(const QString& text)
{
    logPeer("link error", QStringLiteral("link error: ") + text);
}

void MixerConnect::handleCommand(const QByteArray& command, quint64 answerer)
{
    // Neither the mixer nor the simulation standing in for it gets a setting
    // its model does not have (a fourth effect return on a wm12, the line
    // input's effect sends): a mixer's reaction to it is not known.
    if (!m_paths->sends(command)) {
        const QByteArray path = command.split('^').value(1).left(80);
        if (m_unsentPathsTold.size() < maxUnsentPathsTold && !m_unsentPathsTold.contains(path)) {
            m_unsentPathsTold.insert(path);
            qWarning().noquote() << "Mixer setting not sent, a"
                                 << (m_modelWord.isEmpty() ? QStringLiteral("mixer") : m_modelWord)
                                 << "has no such path:" << QString::fromLatin1(path);
        }
        return;
    }
    // The models hold what they give, whoever answers it.
    keep(command);
    if (m_offlineMode) {
        answerOffline(command);
        return;
    }
    // Commands before the mixer's header, or without a connection, have nowhere to go.
    if (!m_socketConnected || m_awaitingHeader)
        return;
    // What the models gave in answer to the simulation (its effect types'
    // default recalls, the values those bring) or to an earlier connection
    // is not this mixer's: it would change the mixer before the user chose
    // to send or to receive.
    if (answerer != m_answerer) {
        if (!m_staleCommandsTold) {
            m_staleCommandsTold = true;
            logPeer("stale commands",
                QStringLiteral("answers now; commands given before the application heard of it are not sent"));
        }
        return;
    }
    m_queue.append(command);
}

void MixerConnect::answerOffline(const QByteArray& command)
{
    const MixerSimulation::Answer answer = MixerSimulation::answer(command);
    // Without a simulated mixer (a system without one) nothing takes lines.
    if (!answer.lines.isEmpty() && m_simulatedMixer)
        playSimulated(answer.lines);
    if (answer.reloadUserPresets)
        announce([this] { emit loadOfflineUserPresetList(); });
}

void MixerConnect::sendQueued()
{
    MixerCommandQueue::Batch batch = m_queue.takeSendable();
    if (batch.recallSent)
        m_recallTimer->start(m_settings.recallTimeoutMs);
    if (!batch.bytes.isEmpty())
        emit requestSendMessage(batch.bytes);
}

void MixerConnect::endRecall()
{
    m_recallTimer->stop();
    if (std::optional<QByteArray> next = m_queue.endRecall()) {
        // Later, not inside the cutting of lines that holds the answer.
        QMetaObject::invokeMethod(
            this,
            [this, command = *next] {
                handleCommand(command, m_answerer);
                sendQueued();
                flushLines();
            },
            Qt::QueuedConnection);
    }
}

void MixerConnect::onRecallTimeout()
{
    if (!m_queue.recallOutstanding())
        return;
    logPeer("recall time-out", QStringLiteral("did not answer a preset recall in time: Preset load timedout."));
    endRecall();
}

void MixerConnect::onConnectDeadline()
{
    if (!m_socketConnected || m_handshakeDone)
        return;
    logPeer("handshake stalled",
        QStringLiteral("sent no header and model line within %1 ms; dropping the connection")
            .arg(m_settings.connectDeadlineMs));
    dropConnection();
}

void MixerConnect::onMessageSent(const QByteArray& message)
{
    int start = 0;
    for (int end = message.indexOf('\n'); end >= 0; start = end + 1, end = message.indexOf('\n', start)) {
        const QByteArray line = message.mid(start, end - start);
        if (MixerLine::isEchoed(line))
            dispatch(line);
    }
    flushLines();
}

void MixerConnect::parseData(QByteArray chunk)
{
    if (m_discarding)
        return;
    receive(chunk);
    flushLines();
}

void MixerConnect::receive(const QByteArray& bytes)
{
    m_buffer.append(bytes, m_settings.receiveLimit);
    processBuffer();
    if (m_buffer.overlong())
        return;
    // Complete lines held while the handshake completes are the mixer's
    // state, cut once it has: they count with the lines waiting to be
    // applied, and only the line still arriving counts against the line cap.
    const int held = m_handshakeTimer->isActive() ? m_buffer.size() - m_buffer.unfinishedLine() : 0;
    if (m_buffer.size() - held > m_settings.receiveLimit) {
        logPeer("uncut bytes",
            QStringLiteral("sent %1 bytes that the link cannot cut into lines; dropping the connection")
                .arg(m_buffer.size()));
        dropConnection();
    } else if (held > 0 && held + m_handOver->waiting(m_connection) > m_settings.handOverPeerBytes) {
        logPeer("handshake lines",
            QStringLiteral("sent %1 bytes of lines during the handshake, more than are kept for applying; dropping "
                           "the connection")
                .arg(held));
        dropConnection();
    }
}

void MixerConnect::processBuffer()
{
    cutLines();
    // The lines before an overlong one are the mixer's as any other: the
    // connection goes once they are cut.
    if (m_buffer.overlong() && !m_buffer.hasLine() && !m_discarding) {
        flushLines();
        logPeer("overlong line",
            QStringLiteral("sent a line longer than %1 bytes, which the link cannot cut into lines; dropping the "
                           "connection")
                .arg(m_settings.receiveLimit));
        dropConnection();
    }
}

void MixerConnect::cutLines()
{
    if (m_awaitingHeader) {
        switch (m_buffer.takeHeader(m_settings.headerLimit)) {
        case MixerReceiveBuffer::Header::Incomplete:
            return;
        case MixerReceiveBuffer::Header::TooLong:
            logPeer("no header",
                QStringLiteral("sent %1 bytes without ending its header; dropping the connection")
                    .arg(m_buffer.size()));
            dropConnection();
            return;
        case MixerReceiveBuffer::Header::Complete:
            m_awaitingHeader = false;
            emit requestStartKeepAliveTimer();
            break;
        }
    }
    // Bytes arriving during the pause before the handshake completes wait for it.
    if (m_handshakeTimer->isActive())
        return;
    while (m_buffer.hasLine()) {
        if (!m_handshakeDone) {
            if (m_buffer.startsWith("RTA^") || m_buffer.startsWith("VU2^")) {
                m_buffer.dropLine();
                continue;
            }
            if (std::none_of(modelLines.begin(), modelLines.end(),
                    [this](const QByteArray& line) { return m_buffer.contains(line); }))
                break;
            if (!m_buffer.contains("SETS^model^" + m_modelWord.toUtf8() + '\n')) {
                logPeer(
                    "wrong model", QStringLiteral("is not the expected %1; dropping the connection").arg(m_modelWord));
                if (!m_wrongModelTold) {
                    m_wrongModelTold = true;
                    const auto reported = std::find_if(modelLines.begin(), modelLines.end(),
                        [this](const QByteArray& line) { return m_buffer.contains(line); });
                    announce(
                        [this, address = m_hostAddress, reported = QString::fromLatin1(reported->mid(11).chopped(1)),
                            expected = m_modelWord] { emit wrongMixerModel(address, reported, expected); });
                }
                dropConnection();
                return;
            }
            m_connectDeadlineTimer->stop();
            // Only a mixer that answered counts as there: a peer that stalled
            // before its model line does not restart the time a lost mixer
            // has to come back. Its loss is a loss, whether or not it was
            // the first answer after another mixer was chosen.
            m_disconnectHandled = false;
            m_reconnectPending = false;
            if (m_offlineMode)
                leaveSimulationForMixer();
            decideSyncDirection();
            m_handshakeTimer->start(m_settings.handshakeDelayMs);
            return;
        }
        if (m_allCommandsTimer->isActive() && (m_syncSend || m_holdingReturn)) {
            QList<QByteArray> dropped;
            for (QByteArray& line : m_buffer.takeSyncLines(syncWords, &dropped))
                take(std::move(line));
            if (m_holdingReturn) {
                for (const QByteArray& line : qAsConst(dropped))
                    hold(line);
            }
            break;
        }
        QByteArray line;
        m_buffer.takeLine(line);
        // After its window a mixer back held goes on reporting levels and
        // lists; only its settings wait for the user's answer.
        if (m_holdingReturn && MixerStateRecord::isSetting(line) && !line.startsWith("SETD^var"))
            hold(line);
        else
            take(std::move(line));
    }
}

void MixerConnect::take(QByteArray line)
{
    keep(line);
    dispatch(std::move(line));
}

void MixerConnect::hold(const QByteArray& line)
{
    if (m_comparingReturn && !m_returnDiffers && m_record.differs(line))
        m_returnDiffers = true;
}

void MixerConnect::keep(const QByteArray& line)
{
    if (!m_record.keep(line) && !m_recordFullTold) {
        m_recordFullTold = true;
        logPeer("record full",
            QStringLiteral("reports more than %1 values; a mixer back is compared on those kept")
                .arg(m_settings.recordedPathLimit));
    }
}

void MixerConnect::dispatch(QByteArray line)
{
    if (MixerCommandQueue::isRecall(line))
        endRecall();
    m_lines.append(std::move(line));
}

void MixerConnect::flushLines()
{
    if (m_lines.isEmpty())
        return;
    // Simulated lines are the link's own; a connection's count against it.
    const quint64 source = m_socketConnected && !m_offlineMode ? m_connection : 0;
    if (!m_handOver->post(std::move(m_lines), source) && !m_discarding) {
        logPeer("outrun",
            QStringLiteral("sent lines faster than they are applied, %1 bytes waiting; dropping the connection")
                .arg(m_handOver->waiting(source)));
        dropConnection();
    }
    m_lines = QList<QByteArray>();
}

void MixerConnect::announce(std::function<void()> emitSignal)
{
    flushLines();
    m_handOver->post(std::move(emitSignal));
}

void MixerConnect::dropConnection()
{
    m_buffer.clear();
    m_discarding = true;
    emit requestDisconnectFromHost();
}

void MixerConnect::decideSyncDirection()
{
    // A first connection goes as the user chose it beforehand.
    if (!m_offlineElapsed && !m_offlineTimer->isActive())
        return;
    m_offlineTimer->stop();
    m_offlineElapsed = false;
    // A mixer back after a loss, or after the application was opened without
    // it: its return is a report, met as the user answered for the open
    // system, however long it was away. Nothing it reports in its window is
    // taken; after a Receive its whole state is asked for, to compare.
    m_syncSend = true;
    m_holdingReturn = m_returnPolicy != ReturnPolicy::Send;
    m_comparingReturn = m_returnPolicy == ReturnPolicy::Compare;
    m_returnDiffers = false;
    if (m_comparingReturn) {
        m_queue.append(QByteArrayLiteral("INIT"));
        sendQueued();
    }
    announce([this] { emit receiveFromMixer(false); });
}

void MixerConnect::completeHandshake()
{
    m_handshakeDone = true;
    m_wrongModelTold = false;
    changeDisconnected(false);
    announce([this, word = m_modelWord] { emit mixerWMTypeChanged(word); });
    announce([this] { emit connectingToMixer(true); });
    m_allCommandsTimer->start(m_settings.allCommandsMs);
}

void MixerConnect::offlineTimerExpired()
{
    if (m_allCommandsTimer->isActive() && !m_offlineElapsed) {
        m_syncSend = true;
        announce([this] { emit receiveFromMixer(false); });
    } else {
        m_offlineElapsed = true;
    }
}

void MixerConnect::onAllCommandReceviedTimeout()
{
    if (m_comparingReturn) {
        m_comparingReturn = false;
        // The same state as the system's: nothing to ask, its reports are
        // taken again.
        m_holdingReturn = m_returnDiffers;
        announce([this, differs = m_returnDiffers] { emit returnCompared(differs); });
    }
    announce([this] {
        emit connectingToMixer(false);
        emit allCommandsReceived();
    });
}

void MixerConnect::changeSimulateType(SIMULATE_TYPE simulateType)
{
    m_simulateType = simulateType;
    announce([this, simulateType] { emit simulateTypeChanged(simulateType); });
    changeOfflineMode(simulateType != SIMULATE_NONE);
}

void MixerConnect::changeOfflineMode(bool offlineMode)
{
    m_offlineMode = offlineMode;
    // The mode goes before what the switch announces: whoever follows the
    // mixer's type or connection reads the mode to know whether it is simulated.
    changeAnswerer(offlineMode);
    onOffliModeChanged(offlineMode);
}

void MixerConnect::changeAnswerer(bool offlineMode)
{
    ++m_answerer;
    m_staleCommandsTold = false;
    announce([this, offlineMode, answerer = m_answerer] {
        m_seenAnswerer = answerer;
        emit offlineModeChanged(offlineMode);
    });
}

void MixerConnect::changeDisconnected(bool disconnected)
{
    if (disconnected == m_disconnected)
        return;
    QByteArray untold;
    if (m_connectionLog.admit(m_hostAddress, disconnected ? "disconnected" : "connected", untold))
        qWarning().nospace() << "Mixer link disconnected: " << disconnected << untold.constData();
    m_disconnected = disconnected;
    announce([this, disconnected] { emit disconnectedChanged(disconnected); });
    if (!disconnected)
        m_reconnectPending = false;
}

void MixerConnect::onOffliModeChanged(bool offlineMode)
{
    if (!offlineMode) {
        m_simulationTimer->stop();
        m_simulatedMixer = false;
        m_reconnectPending = true;
        changeDisconnected(true);
        return;
    }
    const MixerSimulation::Model model = MixerSimulation::model(m_simulateType);
    m_modelWord = QString::fromLatin1(model.word);
    m_paths = &MixerPaths::of(model.word.toStdString());
    m_simulatedFxTypes = model.fxTypes;
    m_simulatedMixer = !model.word.isEmpty();
    // A mixer that sent its model line is not stood in for while its lines
    // keep coming: the connection goes, and the next one's model line ends
    // the simulation again.
    if (m_socketConnected && (m_handshakeDone || m_handshakeTimer->isActive())) {
        m_handshakeTimer->stop();
        m_allCommandsTimer->stop();
        dropConnection();
    }
    // The simulated mixer's handshake, without the window in which a mixer
    // gives its state; a connection open meanwhile keeps its own.
    if (m_simulatedMixer) {
        changeDisconnected(false);
        announce([this, word = m_modelWord] { emit mixerWMTypeChanged(word); });
        playSimulated("SETS^model^" + model.word + '\n');
    }
    m_simulationTimer->start(m_settings.simulationStartMs);
}

void MixerConnect::finishSimulationStart()
{
    for (int index = 0; index < m_simulatedFxTypes.size(); ++index)
        playSimulated(
            "SETD^f." + QByteArray::number(index) + ".fxtype^" + QByteArray::number(m_simulatedFxTypes[index]) + '\n');
    flushLines();
    changeDisconnected(!m_simulatedMixer);
}

void MixerConnect::playSimulated(const QByteArray& lines)
{
    int start = 0;
    for (int end = lines.indexOf('\n'); end >= 0; start = end + 1, end = lines.indexOf('\n', start)) {
        QByteArray line = lines.mid(start, end - start);
        if (line.contains('\r'))
            line.replace('\r', QByteArray());
        dispatch(std::move(line));
    }
}

void MixerConnect::leaveSimulationForMixer()
{
    // A mixer that answers before the simulation named its effect slots:
    // they are named now, as when the simulation had had its time, for the
    // mixer's own reports of them are not taken while the application keeps
    // its state, and the slots would stay empty until it reports them again.
    if (m_simulationTimer->isActive() && m_simulatedMixer)
        finishSimulationStart();
    // The simulation's lines so far are the link's own, not the connection's.
    flushLines();
    m_simulationTimer->stop();
    m_simulateType = SIMULATE_NONE;
    m_offlineMode = false;
    m_simulatedMixer = false;
    changeAnswerer(false);
}

void MixerConnect::logPeer(const char* kind, const QString& what)
{
    QByteArray untold;
    if (m_connectionLog.admit(m_hostAddress, kind, untold))
        qWarning().noquote() << "Mixer" << peer() << what + QString::fromLatin1(untold);
}

QString MixerConnect::peer() const
{
    return m_hostAddress + QLatin1Char(':') + QString::number(m_settings.port);
}

} // namespace Vorp
