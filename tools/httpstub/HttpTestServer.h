#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

class QTcpServer;
class QTcpSocket;

namespace HttpStub {

// One scripted answer.
struct HttpResponse
{
    int status = 200;
    QByteArray reason = "OK";
    QByteArray contentType = "application/octet-stream";
    QByteArray body;
    // Further header lines, such as "Location" of a redirect.
    QList<QPair<QByteArray, QByteArray>> headers;
    // At or above 0: the head announces the whole body, only this many bytes
    // of it are sent, then the connection closes (a truncated transfer).
    int truncateAt = -1;
    // At or above 0: only this many bytes of the body are sent, then the
    // connection stays open and silent until the server goes (a stall).
    int stallAt = -1;
    // False: no Content-Length; the closing connection ends the body.
    bool sendLength = true;
};

// A request as it arrived.
struct ReceivedRequest
{
    QByteArray method;
    QString path;
    // Header names in lower case, in arrival order.
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const;
};

// A small HTTP/1.1 server on 127.0.0.1 for the tests' feeds, file stores and
// collectors: every GET or POST of a scripted path gets its answer and the
// connection closes; any other path gets 404. Runs on the thread that owns it.
class HttpTestServer : public QObject
{
    Q_OBJECT

public:
    explicit HttpTestServer(QObject* parent = nullptr);
    ~HttpTestServer() override;

    // Port 0 takes a free one.
    bool listen(quint16 port = 0);
    quint16 port() const;
    // Stops listening: new connections are refused.
    void close();
    // "http://127.0.0.1:<port>" followed by path.
    QUrl url(const QString& path) const;

    // The standing answer of a path.
    void setResponse(const QString& path, const HttpResponse& response);
    // A 200 answer with these bytes.
    void setBody(const QString& path, const QByteArray& body);
    void removeResponse(const QString& path);
    // A one-time answer of a path, served before its standing one; several
    // are served in the order they were queued.
    void queueResponse(const QString& path, const HttpResponse& response);

    // The paths asked for, in arrival order.
    QStringList requests() const { return m_requests; }
    // The whole requests, in arrival order.
    QList<ReceivedRequest> received() const { return m_received; }

    // A request head may not grow past this; beyond it the answer is 400.
    static constexpr int MaxHeadBytes = 16 * 1024;
    // Nor a request body past this.
    static constexpr int MaxBodyBytes = 1024 * 1024;

signals:
    // For tests that wait on traffic.
    void served(const QString& path, int status);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const HttpResponse& response);
    HttpResponse responseFor(const QString& path);

    QTcpServer* m_server;
    // Kept after close(), so the addresses still name the refusing port.
    quint16 m_port = 0;
    QHash<QString, HttpResponse> m_responses;
    QHash<QString, QList<HttpResponse>> m_queued;
    QStringList m_requests;
    QList<ReceivedRequest> m_received;
};

} // namespace HttpStub
