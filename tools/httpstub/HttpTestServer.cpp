/*
 * Answers scripted HTTP requests from the owning thread's event loop. Each accepted socket gathers
 * its bytes in a property of its own until head and body are complete; the request is then
 * recorded, matched to a queued or standing response, answered and announced through served.
 * Malformed or oversized requests get a 400 and are neither recorded nor announced. Scripts can
 * change between requests, because the response is looked up only once a request is complete.
 */
#include "HttpTestServer.h"

#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace HttpStub {

namespace {

const char* const bufferKey = "httpstub.buffer";

HttpResponse plain(int status, const QByteArray& reason)
{
    HttpResponse response;
    response.status = status;
    response.reason = reason;
    response.contentType = "text/plain";
    response.body = reason + "\n";
    return response;
}

} // namespace

// Lower-cases only the name asked for, as onReadyRead stores names in lower case. The first of
// repeated headers wins; a missing header and an empty one both give an empty result.
QByteArray ReceivedRequest::header(const QByteArray& name) const
{
    const QByteArray key = name.toLower();
    for (const auto& line : headers) {
        if (line.first == key)
            return line.second;
    }
    return QByteArray();
}

HttpTestServer::HttpTestServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &HttpTestServer::onNewConnection);
}

HttpTestServer::~HttpTestServer() = default;

bool HttpTestServer::listen(quint16 port)
{
    if (!m_server->listen(QHostAddress::LocalHost, port))
        return false;
    // Read back from the server because port 0 lets the system choose.
    m_port = m_server->serverPort();
    return true;
}

quint16 HttpTestServer::port() const
{
    return m_port;
}

void HttpTestServer::close()
{
    m_server->close();
}

QUrl HttpTestServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void HttpTestServer::setResponse(const QString& path, const HttpResponse& response)
{
    m_responses.insert(path, response);
}

void HttpTestServer::setBody(const QString& path, const QByteArray& body)
{
    HttpResponse response;
    response.body = body;
    setResponse(path, response);
}

void HttpTestServer::removeResponse(const QString& path)
{
    m_responses.remove(path);
}

void HttpTestServer::queueResponse(const QString& path, const HttpResponse& response)
{
    m_queued[path].append(response);
}

// Taking a queued response removes it, so with a 503 queued over a standing 200 the first request
// gets 503 and the next 200. The match is exact and includes any query string.
HttpResponse HttpTestServer::responseFor(const QString& path)
{
    auto queued = m_queued.find(path);
    if (queued != m_queued.end() && !queued->isEmpty())
        return queued->takeFirst();
    const auto found = m_responses.constFind(path);
    return found != m_responses.constEnd() ? *found : plain(404, "Not Found");
}

void HttpTestServer::onNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is drained.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void HttpTestServer::onReadyRead(QTcpSocket* socket)
{
    // Head and body collect across reads.
    const QByteArray buffer = socket->property(bufferKey).toByteArray() + socket->readAll();
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (buffer.size() > MaxHeadBytes)
            answer(socket, plain(400, "Bad Request"));
        else
            socket->setProperty(bufferKey, buffer);
        return;
    }
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.front().trimmed().split(' ');
    if (requestLine.size() != 3 || (requestLine[0] != "GET" && requestLine[0] != "POST")) {
        answer(socket, plain(400, "Bad Request"));
        return;
    }
    ReceivedRequest request;
    request.method = requestLine[0];
    request.path = QString::fromLatin1(requestLine[1]);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.append({ lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed() });
    }
    // An absent length counts as 0, while text such as "abc" clears lengthRead and leads to a 400.
    bool lengthRead = true;
    const int length
        = request.header("content-length").isEmpty() ? 0 : request.header("content-length").toInt(&lengthRead);
    if (!lengthRead || length < 0 || length > MaxBodyBytes) {
        answer(socket, plain(400, "Bad Request"));
        return;
    }
    // The 4 is the blank line that ends the head. With end 60, length 5 and 66 bytes buffered,
    // only 2 body bytes are in, so it waits and parses the head again on the next read.
    if (buffer.size() - end - 4 < length) {
        socket->setProperty(bufferKey, buffer);
        return;
    }
    request.body = buffer.mid(end + 4, length);
    socket->disconnect(this);
    // Recorded before answering, so a slot on served already finds the request in the lists.
    m_requests << request.path;
    m_received << request;
    const HttpResponse response = responseFor(request.path);
    answer(socket, response);
    emit served(request.path, response.status);
}

void HttpTestServer::answer(QTcpSocket* socket, const HttpResponse& response)
{
    // Stops further reads from causing a second answer. The deleteLater connection has the socket
    // as its receiver and survives this.
    socket->disconnect(this);
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
    bytes += "Content-Type: " + response.contentType + "\r\n";
    if (response.sendLength)
        bytes += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto& header : response.headers)
        bytes += header.first + ": " + header.second + "\r\n";
    bytes += "Connection: close\r\n\r\n";
    // A stall takes precedence over truncateAt and skips the disconnect below.
    if (response.stallAt >= 0) {
        socket->write(bytes + response.body.left(response.stallAt));
        return;
    }
    bytes += response.truncateAt >= 0 ? response.body.left(response.truncateAt) : response.body;
    socket->write(bytes);
    // Closes only after the pending bytes are written.
    socket->disconnectFromHost();
}

} // namespace HttpStub
