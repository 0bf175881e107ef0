/*
 * Plays a mixer's side of a line protocol over TCP. Bytes gather in a buffer per connection; once
 * the opening request has been accepted, complete lines go to handleLine(), which records them,
 * changes the parameter and preset tables and replies. Replies pass through answer(), which
 * silence stops, while send() writes regardless. The received lines, the parameter values and the
 * carriage return flag are guarded by m_mutex for readers on other threads; the remaining state
 * has no lock and relies on the object's own thread.
 */
#include "SimulatedMixer.h"

#include "mixerlink/FactoryPresets.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QSaveFile>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkProxy>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace SimMixer {

namespace {

const QByteArray openingRequest = "GET /raw HTTP1.1";

} // namespace

SimulatedMixer::SimulatedMixer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    m_server->setProxy(QNetworkProxy::NoProxy);
    connect(m_server, &QTcpServer::newConnection, this, &SimulatedMixer::onNewConnection);
}

QByteArray SimulatedMixer::wm24MeterFrame(int variant)
{
    // The length is given because the frame holds zero bytes: as a plain C string it would end
    // after two bytes. With the 238 bytes of data the frame is 246 bytes long.
    QByteArray bytes("\x14\x02\x00\x04\x08\x02\x02\x00", 8);
    const int data = 20 * 6 + 2 * 6 + 4 * 7 + 8 * 7 + 2 * 5 + 2 * 6;
    // Modulo 255 plus 1 keeps each byte within 1 to 255 for a variant of 0 or more: with variant
    // 0, index 36 gives 253 and index 37 wraps to 5.
    for (int i = 0; i < data; ++i)
        bytes.append(static_cast<char>((i * 7 + variant) % 255 + 1));
    return bytes;
}

SimulatedMixer::~SimulatedMixer()
{
    // Done while the members still exist, since the disconnected handler takes entries out of
    // m_connections.
    closeConnections();
}

bool SimulatedMixer::listen(const QHostAddress& address, quint16 port)
{
    if (!m_server->listen(address, port))
        return false;
    // Kept so that setRefusing(false) can listen at the same place again, even when the kernel
    // chose the port, and so that port() still answers while the server is closed.
    m_address = address;
    m_port = m_server->serverPort();
    return true;
}

quint16 SimulatedMixer::port() const
{
    return m_port;
}

bool SimulatedMixer::setRefusing(bool refusing)
{
    // Closing the server only turns away new connections; those already made go on.
    if (refusing) {
        m_server->close();
        return true;
    }
    return m_server->isListening() || m_server->listen(m_address, m_port);
}

void SimulatedMixer::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // The entry must exist before any data is handled, because onReadyRead() finds the
        // connection by its socket and ignores a socket without one.
        m_connections.append({ socket, QByteArray(), false, {} });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            for (int i = 0; i < m_connections.size(); ++i) {
                if (m_connections[i].socket == socket) {
                    m_connections.removeAt(i);
                    break;
                }
            }
            // Deleted later, not here, because the socket is still emitting the signal that runs
            // this handler.
            socket->deleteLater();
            emit connectionClosed();
        });
        emit connectionOpened();
    }
}

void SimulatedMixer::onReadyRead(QTcpSocket* socket)
{
    const auto connection = std::find_if(
        m_connections.begin(), m_connections.end(), [socket](const Connection& c) { return c.socket == socket; });
    if (connection == m_connections.end())
        return;
    connection->buffer.append(socket->readAll());
    if (!connection->opened) {
        // The request may arrive in pieces: without the blank line the bytes stay in the buffer
        // until more come.
        const int end = connection->buffer.indexOf("\n\n");
        if (end < 0)
            return;
        const QByteArray request = connection->buffer.left(end);
        connection->buffer.remove(0, end + 2);
        // Recorded before it is checked, so a wrong request can also be seen in lines() although
        // its connection is closed.
        record(request);
        if (request != openingRequest) {
            socket->disconnectFromHost();
            return;
        }
        connection->opened = true;
        if (!m_silent) {
            QByteArray opening = m_header;
            for (const QByteArray& line : qAsConst(m_linesBeforeModel))
                opening += line + m_lineEnd;
            opening += "SETS^model^" + m_modelWord + m_lineEnd;
            const bool withOpening = m_fxTypesSent == FxTypesSent::WithOpening;
            if (withOpening && m_fxTypesDelayMs <= 0)
                opening += fxTypeLines();
            for (const QByteArray& line : qAsConst(m_linesAfterModel))
                opening += line + m_lineEnd;
            answer(socket, opening);
            // The socket is the timer's context, so nothing is sent if it is destroyed before the
            // delay ends.
            if (withOpening && m_fxTypesDelayMs > 0)
                QTimer::singleShot(m_fxTypesDelayMs, socket, [this, socket] { answer(socket, fxTypeLines()); });
        }
    }
    // The buffer is re-read each turn: handling a line may close the connection.
    int start = 0;
    // Also handles lines that came in the same read as the opening request. An unfinished tail
    // waits for the next read: "INIT\nSET" handles "INIT" and leaves "SET".
    for (int end = connection->buffer.indexOf('\n'); end >= 0; end = connection->buffer.indexOf('\n', start)) {
        const QByteArray line = connection->buffer.mid(start, end - start);
        start = end + 1;
        handleLine(socket, line);
        // If the connection was aborted, its entry has already left m_connections, so the iterator
        // must not be used again.
        if (!socket->isOpen())
            return;
    }
    connection->buffer.remove(0, start);
}

void SimulatedMixer::handleLine(QTcpSocket* socket, const QByteArray& line)
{
    const QList<QByteArray> fields = line.split('^');
    const QByteArray& word = fields.front();
    if ((word == "SETD" || word == "SETS") && fields.size() >= 3) {
        // Stored before the line is recorded, because recording wakes waiting threads, which then
        // find the new value in parameters().
        setParameter(word, fields[1], fields[2]);
        record(line);
        if (m_reportBack)
            answerLine(socket, line);
        applyToHardware(socket, fields[1], fields[2]);
        return;
    }
    record(line);
    if (word == "LANBUS")
        announceLanBus(line);
    if (m_answersUsb)
        answerPlayer(socket, fields);
    if (word == "INIT") {
        // One copy of the values serves the whole replay; the order comes from m_parameterOrder,
        // as a hash has none.
        const QHash<QByteArray, QByteArray> values = parameters();
        for (const QByteArray& path : qAsConst(m_parameterOrder))
            answerLine(socket, m_parameterWords.value(path) + '^' + path + '^' + values.value(path));
    } else if (word == "SNAPSHOTLIST" && fields.size() >= 2) {
        answerLine(socket, "SNAPSHOTLIST^" + fields[1]);
    } else if (word == "PRESETLIST" && fields.size() >= 2) {
        answerLine(socket, presetList(fields[1]));
        sendFxTypesAfterLists(socket, fields[1]);
    } else if (word == "READPRESET" && fields.size() >= 3) {
        const QByteArray& type = fields[1];
        const QByteArray& name = fields[2];
        // "f:" marks a factory preset and "u:" a user preset. A name that is not found gets no
        // reply at all.
        if (name.startsWith("f:")) {
            if (const auto preset = Vorp::FactoryPresets::read(
                    Vorp::FactoryPresets::presetPath(QString::fromUtf8(type), QString::fromUtf8(name.mid(2)))))
                answerLine(socket, *preset);
        } else {
            for (const auto& preset : m_userPresets.value(type)) {
                if ("u:" + preset.first == name)
                    answerLine(socket, "READPRESET^" + type + '^' + name + '^' + preset.second);
            }
        }
    } else if (word == "WRITEPRESET" && fields.size() >= 4 && fields[2].startsWith("u:")) {
        // User presets are stored without their "u:". Writing an existing name drops the old entry
        // and appends the new one, which moves it to the end of the list.
        auto& presets = m_userPresets[fields[1]];
        const QByteArray name = fields[2].mid(2);
        presets.erase(std::remove_if(presets.begin(), presets.end(), [&](const auto& p) { return p.first == name; }),
            presets.end());
        presets.append({ name, fields[3] });
    } else if (word == "RENAMEPRESET" && fields.size() >= 4) {
        // Renaming and deleting compare the bare stored name, without the "u:" that reading and
        // writing carry.
        for (auto& preset : m_userPresets[fields[1]]) {
            if (preset.first == fields[2])
                preset.first = fields[3];
        }
    } else if (word == "DELETEPRESET" && fields.size() >= 3) {
        auto& presets = m_userPresets[fields[1]];
        presets.erase(
            std::remove_if(presets.begin(), presets.end(), [&](const auto& p) { return p.first == fields[2]; }),
            presets.end());
    }
}

void SimulatedMixer::setUsbStick(const QByteArray& mount, const QList<PlayList>& playLists)
{
    m_answersUsb = true;
    m_usbMount = mount;
    // An empty mount drops the playlists too, so playlist requests are then answered with empty
    // lists.
    m_playLists = mount.isEmpty() ? QList<PlayList>() : playLists;
}

void SimulatedMixer::answerPlayer(QTcpSocket* socket, const QList<QByteArray>& fields)
{
    const QByteArray& word = fields.front();
    if (word == "USBMOUNTS") {
        answerLine(socket, m_usbMount.isEmpty() ? QByteArray("USBMOUNTS") : "USBMOUNTS^" + m_usbMount);
    } else if (word == "MEDIA_GET_PLISTS") {
        QByteArray reply = "PLISTS";
        for (const PlayList& playList : qAsConst(m_playLists))
            reply += '^' + playList.name;
        answerLine(socket, reply);
    } else if (word == "MEDIA_GET_PLIST_TRACKS" && fields.size() >= 2) {
        QByteArray reply = "PLIST_TRACKS^" + fields[1];
        for (const PlayList& playList : qAsConst(m_playLists)) {
            // "~all~" joins the tracks of the playlists in order, so a track in two of them
            // appears twice. An unknown name is answered with no tracks.
            if (fields[1] == "~all~" || fields[1] == playList.name) {
                for (const QByteArray& track : playList.tracks)
                    reply += '^' + track;
            }
        }
        answerLine(socket, reply);
    }
}

void SimulatedMixer::announceLanBus(const QByteArray& line)
{
    // "LANBUS^" bus ":" U+0080 announcement U+0081 network "," password "," security
    const QByteArray text = line.mid(static_cast<int>(qstrlen("LANBUS^")));
    // Each mark is two bytes in UTF-8, hence the offsets of 2 below. With "wm16:3" between the
    // marks after "3:", begin is 2 and end is 10, which cuts 6 bytes from position 4.
    const int begin = text.indexOf("\xC2\x80");
    const int end = text.indexOf("\xC2\x81");
    bool isBus = false;
    const int bus = text.left(text.indexOf(':')).toInt(&isBus);
    if (!isBus || begin < 0 || end <= begin)
        return;
    const QByteArray announcement = text.mid(begin + 2, end - begin - 2);
    if (!m_lanBusOutputs.isEmpty()) {
        // Whole or not at all: a loudspeaker may read it at any moment.
        QSaveFile output(QDir(m_lanBusOutputs).filePath(QString::number(bus)));
        if (!output.open(QIODevice::WriteOnly) || output.write(announcement) != announcement.size() || !output.commit())
            qWarning() << "Simulated mixer: the announcement of bus" << bus << "was not written into"
                       << m_lanBusOutputs;
    }
    // Emitted even when the file could not be written; that failure only gives a warning.
    emit lanBusAnnounced(bus, announcement);
}

void SimulatedMixer::applyToHardware(QTcpSocket* socket, const QByteArray& path, const QByteArray& value)
{
    const QList<QByteArray> parts = path.split('.');
    bool isInput = false;
    // Only paths such as "hw.3.phantom" pass, here with input 3; any other parameter leaves the
    // hardware alone.
    const int input = parts.size() == 3 ? parts[1].toInt(&isInput) : -1;
    if (!isInput || parts[0] != "hw" || parts[2] != "phantom")
        return;
    if (value == "0") {
        m_phantomOff.insert(input);
    } else if (m_phantomOff.remove(input) && m_lanBusDevices.contains(input)) {
        answerLine(socket, "MSG^[LANBUS]." + QByteArray::number(input) + ':' + m_lanBusDevices.value(input));
    }
}

void SimulatedMixer::setFxTypes(const QList<int>& types)
{
    m_fxTypes = types;
    // Also put in the parameter table, so that "INIT" replays them.
    for (int slot = 0; slot < types.size(); ++slot)
        setParameter("SETD", "f." + QByteArray::number(slot) + ".fxtype", QByteArray::number(types[slot]));
}

QByteArray SimulatedMixer::fxTypeLines() const
{
    QByteArray lines;
    // Built from m_fxTypes: a type set by the client changes the parameter table but not these
    // lines.
    for (int slot = 0; slot < m_fxTypes.size(); ++slot)
        lines += "SETD^f." + QByteArray::number(slot) + ".fxtype^" + QByteArray::number(m_fxTypes[slot]) + m_lineEnd;
    return lines;
}

void SimulatedMixer::sendFxTypesAfterLists(QTcpSocket* socket, const QByteArray& type)
{
    static const QSet<QByteArray> effects { "fxrev", "fxdel", "fxcho", "fxroom" };
    if (m_fxTypesSent != FxTypesSent::AfterPresetLists || !effects.contains(type))
        return;
    for (Connection& connection : m_connections) {
        // Each type counts once per connection, in whatever order the lists are asked for, so the
        // fourth different one sends the effect types and repeated requests do not send them
        // again.
        if (connection.socket != socket || connection.listsAnswered.contains(type))
            continue;
        connection.listsAnswered.insert(type);
        if (connection.listsAnswered == effects)
            answer(socket, fxTypeLines());
    }
}

QByteArray SimulatedMixer::presetList(const QByteArray& type) const
{
    // Without a factory list the reply starts as the bare "PRESETLIST^" and type, and user presets
    // are still added.
    QByteArray list = Vorp::FactoryPresets::read(Vorp::FactoryPresets::listPath(QString::fromUtf8(type)))
                          .value_or("PRESETLIST^" + type);
    for (const auto& preset : m_userPresets.value(type))
        list += "^u:" + preset.first;
    return list;
}

void SimulatedMixer::setParameter(const QByteArray& word, const QByteArray& path, const QByteArray& value)
{
    // A path keeps the place of its first setting; later ones replace only its word and value.
    if (!m_parameterWords.contains(path))
        m_parameterOrder.append(path);
    m_parameterWords.insert(path, word);
    // The lock covers the values alone, which parameters() may read from another thread. The order
    // and the words are unguarded, so call this on the mixer's thread.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_parameters.insert(path, value);
}

void SimulatedMixer::answerLine(QTcpSocket* socket, const QByteArray& line)
{
    answer(socket, line + m_lineEnd);
}

void SimulatedMixer::answer(QTcpSocket* socket, const QByteArray& bytes)
{
    if (!m_silent)
        write(socket, bytes);
}

void SimulatedMixer::write(QTcpSocket* socket, const QByteArray& bytes)
{
    // A chunk size of 2 sends 5 bytes as 2, 2 and 1. Empty input gives a chunk of 0, but the loop
    // then never runs.
    const int chunk = m_chunkSize > 0 ? m_chunkSize : bytes.size();
    for (int offset = 0; offset < bytes.size(); offset += chunk) {
        socket->write(bytes.mid(offset, chunk));
        // Hands each piece to the system separately; otherwise Qt's write buffer would join them
        // again.
        socket->flush();
    }
}

void SimulatedMixer::send(const QByteArray& bytes)
{
    for (const Connection& connection : qAsConst(m_connections)) {
        if (connection.opened)
            write(connection.socket, bytes);
    }
}

void SimulatedMixer::sendLine(const QByteArray& line)
{
    send(line + m_lineEnd);
}

void SimulatedMixer::closeConnections()
{
    // Iterates over a copy, because abort() emits disconnected at once and its handler removes the
    // entry from m_connections.
    const QList<Connection> connections = m_connections;
    for (const Connection& connection : connections)
        connection.socket->abort();
}

void SimulatedMixer::record(const QByteArray& line)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.append(line);
        if (line.contains('\r'))
            m_sawCarriageReturn = true;
    }
    // The lock is released by now: a slot of lineReceived may call lines(), which takes the same
    // mutex and would otherwise block forever.
    m_received.notify_all();
    emit lineReceived(line);
}

QList<QByteArray> SimulatedMixer::lines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

void SimulatedMixer::clearLines()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
}

bool SimulatedMixer::sawCarriageReturn() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sawCarriageReturn;
}

QHash<QByteArray, QByteArray> SimulatedMixer::parameters() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_parameters;
}

bool SimulatedMixer::waitFor(const std::function<bool(const QList<QByteArray>&)>& done, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    if (QThread::currentThread() != thread()) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Here done runs with m_mutex held, so it must not call lines() or parameters() itself.
        return m_received.wait_for(
            lock, std::chrono::milliseconds(deadline.remainingTime()), [&] { return done(m_lines); });
    }
    // Wakes the wait for events now and then, so the deadline is seen.
    QTimer tick;
    tick.start(10);
    // On the mixer's own thread blocking would stop the sockets from being served, so events are
    // processed between checks, and other slots may run meanwhile.
    while (!done(lines())) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool SimulatedMixer::waitForLine(const QByteArray& line, int timeoutMs) const
{
    // Matches a whole line, including one received before the call; use clearLines() first to wait
    // for a new one.
    return waitFor([&](const QList<QByteArray>& lines) { return lines.contains(line); }, timeoutMs);
}

} // namespace SimMixer
