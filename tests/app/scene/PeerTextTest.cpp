#include "core/LocalOnlyNetworkAccess.h"

#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A loopback server that counts the connections the scene makes to it.
class CountingServer
{
public:
    CountingServer()
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++connections;
                socket->deleteLater();
            }
        });
    }

    QString url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(QLatin1String(path));
    }

    int connections = 0;

private:
    QTcpServer m_server;
};

} // namespace

// The scene's network access loads its own resources and local files only.
TEST(PeerTextTest, TheSceneLoadsNothingFromTheNetwork)
{
    CountingServer server;
    Vorp::LocalOnlyNetworkAccessManagerFactory factory;
    QQmlEngine engine;
    engine.setNetworkAccessManagerFactory(&factory);
    QQmlComponent component(&engine);
    component.setData(QStringLiteral("import QtQuick 2.12\n"
                                     "Item {\n"
                                     "  property alias remote: remote\n"
                                     "  property alias own: own\n"
                                     "  Image { id: remote; source: '%1' }\n"
                                     "  Image { id: own; source: 'qrc:///Icons/Selected.png' }\n"
                                     "  Text { textFormat: Text.RichText; text: \"<img src='%2'>\" }\n"
                                     "}\n")
                          .arg(server.url("remote.png"), server.url("rich.png"))
                          .toUtf8(),
        QUrl(QStringLiteral("qrc:/test/PeerText.qml")));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    QObject* remote = root->property("remote").value<QObject*>();
    QObject* own = root->property("own").value<QObject*>();
    // Status: Ready 1, Error 3.
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote->property("status").toInt() == 3; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return own->property("status").toInt() == 1; }, 5000));
    EXPECT_EQ(server.connections, 0);
    EXPECT_TRUE(Vorp::LocalOnlyNetworkAccessManager::isLocal(QUrl(QStringLiteral("file:///tmp/x.png"))));
    EXPECT_FALSE(Vorp::LocalOnlyNetworkAccessManager::isLocal(QUrl(QStringLiteral("file://host/x.png"))));
    EXPECT_FALSE(Vorp::LocalOnlyNetworkAccessManager::isLocal(QUrl(QStringLiteral("https://host/x.png"))));
}
