#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

class QTcpServer;
class QTcpSocket;

namespace HttpStub {

// One scripted answer to a GET.
struct HttpResponse
{
    int status = 200;
    QByteArray reason = "OK";
    QByteArray contentType = "application/octet-stream";
    QByteArray body;
};

// A small HTTP/1.1 server on 127.0.0.1 for the tests' feeds and file stores:
// every GET of a scripted path gets its answer and the connection closes;
// any other path gets 404. Runs on the thread that owns it.
class HttpTestServer : public QObject
{
    Q_OBJECT

public:
    explicit HttpTestServer(QObject* parent = nullptr);
    ~HttpTestServer() override;

    // Port 0 takes a free one.
    bool listen(quint16 port = 0);
    quint16 port() const;
    // "http://127.0.0.1:<port>" followed by path.
    QUrl url(const QString& path) const;

    void setResponse(const QString& path, const HttpResponse& response);
    // A 200 answer with these bytes.
    void setBody(const QString& path, const QByteArray& body);
    void removeResponse(const QString& path);

    // The paths asked for, in arrival order.
    QStringList requests() const { return m_requests; }

    // A request head may not grow past this; beyond it the answer is 400.
    static constexpr int MaxHeadBytes = 16 * 1024;

signals:
    // For tests that wait on traffic.
    void served(const QString& path, int status);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const HttpResponse& response);

    QTcpServer* m_server;
    QHash<QString, HttpResponse> m_responses;
    QStringList m_requests;
};

} // namespace HttpStub
