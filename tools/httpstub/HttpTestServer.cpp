#include "HttpTestServer.h"

#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace HttpStub {

namespace {

const char* const headKey = "httpstub.head";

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

HttpTestServer::HttpTestServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &HttpTestServer::onNewConnection);
}

HttpTestServer::~HttpTestServer() = default;

bool HttpTestServer::listen(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 HttpTestServer::port() const
{
    return m_server->serverPort();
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

void HttpTestServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void HttpTestServer::onReadyRead(QTcpSocket* socket)
{
    // The head collects across reads; the body of a GET is ignored.
    QByteArray head = socket->property(headKey).toByteArray() + socket->readAll();
    const int end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (head.size() > MaxHeadBytes)
            answer(socket, plain(400, "Bad Request"));
        else
            socket->setProperty(headKey, head);
        return;
    }
    socket->disconnect(this);
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    if (requestLine.size() != 3 || requestLine[0] != "GET") {
        answer(socket, plain(400, "Bad Request"));
        return;
    }
    const QString path = QString::fromLatin1(requestLine[1]);
    m_requests << path;
    const auto found = m_responses.constFind(path);
    const HttpResponse response = found != m_responses.constEnd() ? *found : plain(404, "Not Found");
    answer(socket, response);
    emit served(path, response.status);
}

void HttpTestServer::answer(QTcpSocket* socket, const HttpResponse& response)
{
    socket->disconnect(this);
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
    bytes += "Content-Type: " + response.contentType + "\r\n";
    bytes += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    bytes += "Connection: close\r\n\r\n";
    bytes += response.body;
    socket->write(bytes);
    socket->disconnectFromHost();
}

} // namespace HttpStub
