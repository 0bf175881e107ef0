#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtNetwork/QHostAddress>

#include <condition_variable>
#include <functional>
#include <mutex>

class QTcpServer;
class QTcpSocket;

namespace SimMixer {

// A mixer on TCP for the application's mixer link to talk to: it waits for the
// opening request "GET /raw HTTP1.1\n\n", answers a header and its model line,
// keeps a table of the parameters it is set (replayed on "INIT"), answers
// preset lists and recalls from the application's factory presets (and keeps
// user presets), puts each LanBus announcement on its output bus, reports
// the LanBus devices on its inputs as they lock on, and records every line it
// receives. What it sends is
// scriptable: any bytes, output split into chunks, CRLF line ends, silence,
// closing and refusing connections.
//
// Use it from the thread that made it; lines() and waitFor() work from any thread.
class SimulatedMixer : public QObject
{
    Q_OBJECT

public:
    explicit SimulatedMixer(QObject* parent = nullptr);
    ~SimulatedMixer() override;

    // A Wm24 meter frame, decoded: 20 inputs, 2 player sides, 4 effect
    // returns, 8 aux, 2 masters and 2 line sides, every level byte non-zero
    // and each variant with other levels. "VU2^" and its Base64 make the line.
    static QByteArray wm24MeterFrame(int variant = 0);

    // Port 0 lets the kernel choose; port() tells which.
    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const;

    // The word of "SETS^model^…" (default "wm16").
    void setModelWord(const QByteArray& word) { m_modelWord = word; }
    // The answer to the opening request, before the model line.
    void setHeader(const QByteArray& header) { m_header = header; }
    // Lines sent before the model line and after it, in the opening answer.
    void setLinesBeforeModel(const QList<QByteArray>& lines) { m_linesBeforeModel = lines; }
    void setLinesAfterModel(const QList<QByteArray>& lines) { m_linesAfterModel = lines; }
    // "\n" (default) or "\r\n".
    void setLineEnd(const QByteArray& lineEnd) { m_lineEnd = lineEnd; }
    // Splits everything sent into writes of at most this many bytes (0: whole).
    void setChunkSize(int bytes) { m_chunkSize = bytes; }
    // Accepts connections but answers nothing (what send() is given still goes).
    void setSilent(bool silent) { m_silent = silent; }
    // Reports each parameter it is set back as a line, as a mixer does.
    void setReportBack(bool reportBack) { m_reportBack = reportBack; }
    // The effect types of its slots 0, 1 … ("SETD^f.<slot>.fxtype^<type>"):
    // part of the parameter table, and sent on every connection as a mixer
    // does. None by default.
    void setFxTypes(const QList<int>& types);
    enum class FxTypesSent
    {
        // Right after the model line, or that many ms after the opening answer.
        WithOpening,
        // Once it has answered the preset lists of all four effects.
        AfterPresetLists
    };
    void setFxTypesSent(FxTypesSent when, int delayMs = 0)
    {
        m_fxTypesSent = when;
        m_fxTypesDelayMs = delayMs;
    }
    // Stops listening (connections are refused) or listens again on the same port.
    bool setRefusing(bool refusing);

    // Sends to every connection that made its opening request.
    void send(const QByteArray& bytes);
    void sendLine(const QByteArray& line);
    void closeConnections();
    int connectionCount() const { return m_connections.size(); }

    // Every line received, without its line end, the opening request included.
    QList<QByteArray> lines() const;
    void clearLines();
    // Waits until the lines received satisfy done; spins this thread's events
    // when called on the mixer's own thread.
    bool waitFor(const std::function<bool(const QList<QByteArray>&)>& done, int timeoutMs = 5000) const;
    bool waitForLine(const QByteArray& line, int timeoutMs = 5000) const;
    // Whether any line received held a carriage return.
    bool sawCarriageReturn() const;

    // A LanBus input device (a networked microphone) on that input (0-based).
    // Powered by the input's phantom supply, it locks on when the supply comes
    // back after being switched off, and the mixer then reports it as
    // "MSG^[LANBUS].<input>:<id>".
    void setLanBusDevice(int input, const QByteArray& deviceId) { m_lanBusDevices.insert(input, deviceId); }
    // The output cables: each LanBus announcement is also written, whole, to
    // folder/<bus>, where a simulated loudspeaker cabled to that bus reads it
    // (SimSpeaker::LanBusCables). Empty: written nowhere.
    void setLanBusOutputs(const QString& folder) { m_lanBusOutputs = folder; }

    // A USB stick in the mixer: from now on it answers "USBMOUNTS" with the
    // stick's mount ("USBMOUNTS" alone for an empty mount: no stick) and the
    // playlist requests with the stick's playlists and their tracks. Until
    // this is called it answers none of them.
    struct PlayList
    {
        QByteArray name;
        QList<QByteArray> tracks;
    };
    void setUsbStick(const QByteArray& mount, const QList<PlayList>& playLists = {});

    // The parameter table: path to value, as set by "SETD^" and "SETS^".
    QHash<QByteArray, QByteArray> parameters() const;
    void setParameter(const QByteArray& word, const QByteArray& path, const QByteArray& value);

signals:
    void lineReceived(QByteArray line);
    void connectionOpened();
    void connectionClosed();
    // A "LANBUS^" line put its announcement (the model word and the bus,
    // "wm16:3") on that output bus, for the loudspeakers cabled to it to hear.
    void lanBusAnnounced(int bus, QByteArray announcement);

private:
    struct Connection
    {
        QTcpSocket* socket;
        QByteArray buffer;
        bool opened = false;
        // Effect preset types whose lists it answered.
        QSet<QByteArray> listsAnswered;
    };

    // The lines of the effect types, each with its line end.
    QByteArray fxTypeLines() const;
    void sendFxTypesAfterLists(QTcpSocket* socket, const QByteArray& type);

    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void handleLine(QTcpSocket* socket, const QByteArray& line);
    void announceLanBus(const QByteArray& line);
    void answerPlayer(QTcpSocket* socket, const QList<QByteArray>& fields);
    // What a parameter set does to the hardware: phantom power that returns
    // wakes the LanBus device on its input.
    void applyToHardware(QTcpSocket* socket, const QByteArray& path, const QByteArray& value);
    // What the mixer says by itself; nothing while silent.
    void answer(QTcpSocket* socket, const QByteArray& bytes);
    void write(QTcpSocket* socket, const QByteArray& bytes);
    void answerLine(QTcpSocket* socket, const QByteArray& line);
    void record(const QByteArray& line);
    QByteArray presetList(const QByteArray& type) const;

    QTcpServer* m_server;
    QHostAddress m_address;
    quint16 m_port = 0;
    QList<Connection> m_connections;

    QByteArray m_modelWord = "wm16";
    QByteArray m_header = "HTTP/1.1 200 OK\r\n\r\n";
    QList<QByteArray> m_linesBeforeModel;
    QList<QByteArray> m_linesAfterModel;
    QByteArray m_lineEnd = "\n";
    int m_chunkSize = 0;
    bool m_silent = false;
    bool m_reportBack = false;
    QList<int> m_fxTypes;
    FxTypesSent m_fxTypesSent = FxTypesSent::WithOpening;
    int m_fxTypesDelayMs = 0;

    // Parameters in the order first set, with their word ("SETD" or "SETS").
    QList<QByteArray> m_parameterOrder;
    QHash<QByteArray, QByteArray> m_parameterWords;
    // User presets by type, name to JSON, in the order stored.
    QHash<QByteArray, QList<QPair<QByteArray, QByteArray>>> m_userPresets;
    // LanBus devices by input, and the inputs whose phantom power is off.
    QHash<int, QByteArray> m_lanBusDevices;
    QSet<int> m_phantomOff;
    QString m_lanBusOutputs;
    bool m_answersUsb = false;
    QByteArray m_usbMount;
    QList<PlayList> m_playLists;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_received;
    // Guarded by m_mutex.
    QList<QByteArray> m_lines;
    QHash<QByteArray, QByteArray> m_parameters;
    bool m_sawCarriageReturn = false;
};

} // namespace SimMixer
