#pragma once

#include "LanBusLine.h"
#include "MixerCommandQueue.h"
#include "MixerLinkSettings.h"
#include "MixerPaths.h"
#include "MixerPeerLog.h"
#include "MixerReceiveBuffer.h"
#include "MixerStateRecord.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Vorp {

class LanBusPacer;
class MixerLineHandOver;
class MixerLineSink;
class MixerModel;
class MixerTimer;
class TcpClientThread;

// The one connection between the application and the mixer: the protocol
// thread. It owns the command queue, the receive buffer, the handshake, the
// connection state machine and the offline simulation; the socket thread
// (TcpClientThread) owns the socket. The object lives in its own thread; the
// operations below that say "any thread" hand their work to it, in the order
// they were called. Received, echoed and simulated lines reach the line sink
// on the thread that made the link (the user-interface thread); the signals
// about the connection below are emitted there too, each after the lines
// that came before it.
class MixerConnect : public QThread
{
    Q_OBJECT
    Q_PROPERTY(bool disconnected READ disconnected WRITE setDisconnected NOTIFY disconnectedChanged)
    Q_PROPERTY(SIMULATE_TYPE simulateType READ simulateType WRITE setSimulateType NOTIFY simulateTypeChanged)
    Q_PROPERTY(bool offlineMode READ offlineMode WRITE setOfflineMode NOTIFY offlineModeChanged)

public:
    enum SIMULATE_TYPE
    {
        SIMULATE_KWD = 0, // a system without mixer
        SIMULATE_WM12 = 1,
        SIMULATE_WM16 = 2,
        SIMULATE_WM24 = 3,
        SIMULATE_NONE = 4
    };
    Q_ENUM(SIMULATE_TYPE)

    // The root model passes an empty address; connectToMixer names the mixer.
    MixerConnect(QString hostAddress, MixerModel* mixerModel, MixerLinkSettings settings = {});
    ~MixerConnect() override;

    // The most recently made link; null when it is gone.
    static MixerConnect* instance();

    // How a mixer back after a loss (or after the application was opened
    // without it) is met: by the answer the user gave for the open system,
    // however long it was away. Its return is a report: nothing it reports
    // in its window is taken.
    enum class ReturnPolicy
    {
        // No answer yet: what it reports is held until the user answers.
        Ask,
        // After Send: the application's state goes back to it.
        Send,
        // After Receive: its whole state is asked for and compared with the
        // system's (returnCompared); held until the user answers when it
        // differs, taken again from then on when it does not.
        Compare
    };
    Q_ENUM(ReturnPolicy)

    // "wm12", "wm16" and "wm24" to their simulation, anything else SIMULATE_NONE.
    static SIMULATE_TYPE simulateTypeForModel(const QString& modelWord);

    MixerModel* mixerModel() const { return m_mixerModel; }
    // On the user-interface thread.
    void setLineSink(MixerLineSink* sink);

    // The one way to send a command line (without its "\n"); any thread.
    // Dropped while sending is switched off, and refused when it holds CR or LF.
    void appendCommand(QByteArray command);
    // Any thread. An empty address ends a live connection without a new one.
    void connectToMixer(QString address, QString modelWord);
    // Any thread; the root model switches sending off while it rebuilds its channels.
    void setShouldSendCommand(bool shouldSend);
    // Any thread: emits handled(ticket) once the protocol thread has handled
    // the work handed over before, so that a receiver on another thread gets
    // it after every signal and line of that work.
    void markHandled(quint64 ticket);

    // While one lives, work handed over waits in the inbox without waking the
    // protocol thread; the last to go wakes it once. The root model holds one
    // while it applies a whole system: waking the thread for each of its
    // thousands of lines cost more than making them. Order is unchanged.
    class HeldWakes
    {
    public:
        explicit HeldWakes(MixerConnect& link);
        ~HeldWakes();
        HeldWakes(const HeldWakes&) = delete;
        HeldWakes& operator=(const HeldWakes&) = delete;

    private:
        MixerConnect& m_link;
    };

    bool disconnected() const { return m_disconnected; }
    SIMULATE_TYPE simulateType() const { return static_cast<SIMULATE_TYPE>(m_simulateType.load()); }
    bool offlineMode() const { return m_offlineMode; }

    // Sends the LanBus line of one output bus; returns its length in bytes, 0
    // when the line was refused.
    int sendLanBusLine(int bus, const QString& modelWord, const LanBusNetwork& network);
    // Sends the lines of buses 0 to numAux + 1 on the user-interface thread,
    // paced by their length, asking stop before each; then emits lanBusLinesDone.
    void sendLanBusLines(
        int numAux, const QString& modelWord, const LanBusNetwork& network, std::function<bool()> stop);

public slots:
    // Any thread. A type other than SIMULATE_NONE starts the offline simulation.
    void setSimulateType(Vorp::MixerConnect::SIMULATE_TYPE simulateType);
    void setOfflineMode(bool offlineMode);
    void setDisconnected(bool disconnected);
    // While set during the window after a handshake, received state is not taken over.
    void setSyncSend(bool syncSend);
    // The offline timer's expiry; also the root model's disconnectTimeElapsed().
    void onOfflineTimerTimeout();
    // Any thread, in order with the commands; the root model sets it from the
    // user's answer. Send and Compare are answers: a mixer back whose reports
    // are held has them taken again from then on.
    void setReturnPolicy(Vorp::MixerConnect::ReturnPolicy policy);
    // Any thread: a mixer back whose reports are held, when nobody will be
    // asked about it (no system is open), has them taken again.
    void endReturnHold();
    // Protocol thread: bytes from the socket thread.
    void parseData(QByteArray chunk);

signals:
    // Emitted by the mixer model's line dispatcher; the root model connects.
    void presetNameList(QString dir, QStringList presetNameList);
    // Emitted by the line dispatcher; the channel, equaliser, dynamics, gate
    // and effect presets connect.
    void chPresetData(QString presetName, QString presetJsonData, bool factory);
    void eqChPresetData(QString presetName, QString presetJsonData, bool factory);
    void dynChPresetData(QString presetName, QString presetJsonData, bool factory);
    void gateChPresetData(QString presetName, QString presetJsonData, bool factory);
    void fxPresetData(QString presetName, QString presetJsonData, bool factory);
    // Emitted by the line dispatcher; the presets and the root model's channel files connect.
    void eqParamChanged(int chIndex, QString param, QString val);
    void dynParamChanged(int chIndex, QString param, QString val);
    void gateParamChanged(int chIndex, QString param, QString val);
    // Emitted by the line dispatcher; the media player connects.
    void PlayListUpdated(QStringList PlayListData);
    void TracksUpdated(QStringList TracksData);
    void PlayerMetersUpdated(int LR, double vuPre, double vuPost, double vuPostFader, double vuGateIn, double vuCompOut,
        double vuCompMeter, bool gated);
    void playerCommandRecieved(QByteArray cmd);
    void UpdatePlayList();
    void VarCmdReceived(QByteArray varCmd);
    void usbMounted(QByteArray usb);
    void usbUnMounted(QByteArray usb);
    void usbMounts(QByteArray usbMounts);
    // Each handshake, with the model word; the root model, the input channels and the aux masters connect.
    void mixerWMTypeChanged(QString wmType);
    // Emitted by the line dispatcher; the aux masters connect.
    void auxChannelCommands(int auxIndex, QString param, QString value);
    void auxMeterCommands(int numAux, QByteArray auxMeterData);
    // Emitted by the line dispatcher; the effect return channels connect.
    void fxMeterCommands(int nFx, QByteArray fxMeterData);
    void updateFxChannelParams(int fxChannelindex, QByteArray cmd);
    // Emitted by the line dispatcher; the root model (and for parameters the effect returns) connect.
    void updateFxModel(int modelType, int index);
    void updateFxParam(QString paramName, int index, double value);
    // Emitted by the line dispatcher; the root model connects.
    void showFirmwareVersionWarning(QString firmwareVersion);
    void stereoIndexCommandRecieved(int channel, int stereoindex);
    void vcaCommandRecieved(int channel, int vcaIndex);
    // Emitted by the line dispatcher; every input channel connects.
    void setInstrumentTextFromDevice(int index, QString instrumentText);
    // The root model and the onboarding wizard connect; emitted once at start.
    void disconnectedChanged(bool disconnected);
    // The root model connects; false on a new connection, or at the model
    // line of a mixer for which the simulation stood in.
    void offlineModeChanged(bool offlineMode);
    void simulateTypeChanged(Vorp::MixerConnect::SIMULATE_TYPE simulateType);
    // Offline preset lists and stores; the channel and effect presets connect.
    void loadOfflineUserPresetList();
    // True after an online handshake, false when its window ends and on every
    // loss; the root model relays it, the media player asks for the stick.
    void connectingToMixer(bool connecting);
    // End of the window after an online handshake; the root model relays it.
    void allCommandsReceived();
    // The mixer at address reported another model than the one asked for; once
    // per series of attempts at one address. The root model relays it.
    void wrongMixerModel(QString address, QString reportedModel, QString expectedModel);
    // Whether the application takes the mixer's state (true) or pushes its own;
    // the root model relays it.
    void receiveFromMixer(bool receive);
    // At the end of the window of a mixer back that was compared, before
    // allCommandsReceived: whether it reported another value than the system's.
    void returnCompared(bool differs);
    // Declared for the root model's wiring; the link never emits them.
    void showHideMixerOfflineWarning();
    void syncSendWaitTimerStarted(bool started);
    // The LanBus lines of sendLanBusLines are sent or stopped; the LanBus mode connects.
    void lanBusLinesDone();
    // A setting line ("SETD^") was queued: the system changed. Emitted on the
    // caller's thread; for the autosave.
    void settingQueued();
    // See markHandled().
    void handled(quint64 ticket);

    // Internal: to the socket thread.
    void requestConnectToHost(QString hostAddress, quint16 messagePort);
    void requestDisconnectFromHost();
    void requestStartKeepAliveTimer();
    void requestSendMessage(QByteArray message);

protected:
    // The thread's own set-up and last delivery around its event loop: not
    // hung on started()/finished(), which a disconnect() of the link's
    // signals would silently take away.
    void run() override;

private:
    struct InboxItem
    {
        QByteArray command;
        std::function<void()> call;
        // The answerer the models had last heard of when they gave the command.
        quint64 answerer = 0;
    };

    // Any thread: runs call on the protocol thread, after the work handed over before.
    void post(std::function<void()> call);
    void post(InboxItem item);
    void wakeProtocolThread();
    void drainInbox();

    // Protocol thread from here on.
    void onStarted();
    void onFinished();
    void onConnected();
    void onDisconnected();
    void onMessageSent(const QByteArray& message);
    void onError(const QString& text);

    // A command given for an earlier answerer than the one now answering is
    // dropped, unless the simulation answers.
    void handleCommand(const QByteArray& command, quint64 answerer);
    void answerOffline(const QByteArray& command);
    void sendQueued();
    void endRecall();
    void onRecallTimeout();
    void onConnectDeadline();

    void receive(const QByteArray& bytes);
    // Cuts and dispatches the lines, then drops a connection whose next line
    // is too long.
    void processBuffer();
    void cutLines();
    void dispatch(QByteArray line);
    void flushLines();
    // Emits a signal on the user-interface thread after every line cut before
    // it: signals and lines reach the models in the order they came.
    void announce(std::function<void()> emitSignal);
    void dropConnection();

    void decideSyncDirection();
    // A line taken from the connection: kept in the record and dispatched.
    void take(QByteArray line);
    // Held lines of a mixer back, compared with the record while it is.
    void hold(const QByteArray& line);
    void keep(const QByteArray& line);
    void completeHandshake();
    void offlineTimerExpired();
    void onAllCommandReceviedTimeout();

    void changeSimulateType(SIMULATE_TYPE simulateType);
    void changeOfflineMode(bool offlineMode);
    void changeDisconnected(bool disconnected);
    void onOffliModeChanged(bool offlineMode);
    void finishSimulationStart();
    // The simulation's lines, each ending in "\n", to the models: never
    // through the buffer of a connection that may be open meanwhile.
    void playSimulated(const QByteArray& lines);
    // The mixer's model line ends the simulation that stood in for it.
    void leaveSimulationForMixer();
    // The simulation or another connection answers from now on; the offline
    // mode is announced with it.
    void changeAnswerer(bool offlineMode);

    void requestConnect();
    void reconnect();
    void changeMixer(const QString& address, const QString& modelWord);
    QString peer() const;
    // "Mixer <peer> <what>", unless the mixer's lines of the kind are spent
    // for now.
    void logPeer(const char* kind, const QString& what);

    const MixerLinkSettings m_settings;
    TcpClientThread* m_socketThread;
    MixerModel* const m_mixerModel;
    // Live on the thread that made the link.
    std::unique_ptr<MixerLineHandOver> m_handOver;
    std::unique_ptr<LanBusPacer> m_lanBusPacer;

    std::mutex m_inboxMutex;
    // Guarded by m_inboxMutex: work handed to the protocol thread, in order,
    // and the HeldWakes alive. A non-empty inbox has a wake-up on its way
    // unless wakes are held.
    std::vector<InboxItem> m_inbox;
    int m_heldWakes = 0;
    // Protocol thread only: the inbox's last contents while they are handled.
    std::vector<InboxItem> m_draining;

    // Read from any thread, written by the protocol thread (simulate type and
    // should-send also by the callers of their setters).
    std::atomic<bool> m_disconnected { true };
    std::atomic<int> m_simulateType { SIMULATE_NONE };
    std::atomic<bool> m_offlineMode { false };
    std::atomic<bool> m_shouldSend { true };
    // Written on the user-interface thread when it hears of a new answerer
    // (the simulation or a mixer's connection), read where commands are given.
    std::atomic<quint64> m_seenAnswerer { 0 };
    // Set last by the finishing protocol thread and read after wait(): orders
    // its work before the destructor for ThreadSanitizer, which does not see
    // Qt's own synchronisation.
    std::atomic<bool> m_finished { false };

    // Protocol thread only.
    bool m_awaitingHeader = false;
    // The connection's handshake: the mixer's model line has matched.
    bool m_handshakeDone = false;
    // Counts who answers the commands: a simulation start, a connection
    // without simulation, a mixer ending the simulation each take the next.
    quint64 m_answerer = 0;
    // Commands made for an earlier answerer were dropped and logged.
    bool m_staleCommandsTold = false;
    // The paths of setting lines not sent because the model has no such
    // path, each logged once: the application's own lines, a few dozen.
    QSet<QByteArray> m_unsentPathsTold;
    // Every line a mixer can cause (connection events, refusals, time-outs):
    // one that stalls, refuses or floods each connection writes them once a
    // reconnection; the protocol thread's.
    MixerPeerLog m_connectionLog;
    // The simulation stands in for a mixer (not for a system without one).
    bool m_simulatedMixer = false;
    QString m_hostAddress;
    QString m_modelWord;
    // What the mixer of m_modelWord has, as far as the settings sent go.
    const MixerPaths* m_paths = &MixerPaths::of({});
    MixerReceiveBuffer m_buffer;
    MixerCommandQueue m_queue;
    QList<QByteArray> m_lines;
    bool m_disconnectHandled = true;
    bool m_reconnectPending = false;
    bool m_syncSend = false;
    ReturnPolicy m_returnPolicy = ReturnPolicy::Ask;
    // A mixer back: its settings are held until the user answers; compared
    // with the record during its window.
    bool m_holdingReturn = false;
    bool m_comparingReturn = false;
    bool m_returnDiffers = false;
    MixerStateRecord m_record;
    bool m_recordFullTold = false;
    bool m_offlineElapsed = false;
    // A connection is asked for or open, and its loss not yet reported.
    bool m_socketOpen = false;
    bool m_socketConnected = false;
    // Numbers the connections: the lines waiting for the user-interface
    // thread are bounded per connection.
    quint64 m_connection = 0;
    // The link dropped the connection itself; its remaining bytes are ignored.
    bool m_discarding = false;
    // The user heard of a wrong model in this series of attempts.
    bool m_wrongModelTold = false;
    QList<int> m_simulatedFxTypes;
    std::unique_ptr<MixerTimer> m_allCommandsTimer;
    std::unique_ptr<MixerTimer> m_offlineTimer;
    std::unique_ptr<MixerTimer> m_handshakeTimer;
    std::unique_ptr<MixerTimer> m_reconnectTimer;
    std::unique_ptr<MixerTimer> m_connectDeadlineTimer;
    std::unique_ptr<MixerTimer> m_recallTimer;
    std::unique_ptr<MixerTimer> m_simulationTimer;
};

} // namespace Vorp
