/*
 * Feeds text and image addresses that a peer could supply into Qt Quick scenes, and checks that
 * nothing is fetched and that markup and direction controls take no effect. The first test builds
 * a small QML item on its own engine; the other two load the main window, pass names in through
 * the models or the simulated mixer, and search the item tree for what arrived. Changes reach the
 * scene through the event loop, so each check comes after a wait. Fetches are seen as connections
 * to a loopback server, whose count means nothing until that loop has run.
 */
#include "SceneChecks.h"
#include "core/LocalOnlyNetworkAccess.h"
#include "loudspeakers/SpeakerModel.h"
#include "loudspeakers/SpeakersModeModel.h"
#include "mixer/MediaPlayer.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"
#include "mixerlink/MixerConnect.h"
#include "objects/Device.h"

#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A loopback server that counts the connections the scene makes to it.
class CountingServer
{
public:
    CountingServer()
    {
        // No port is given, so the system picks a free one; url() reads it back, which is why
        // listening has to succeed first.
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One newConnection signal can stand for several waiting sockets, so the queue is
            // drained until it returns null. No reply is ever written: being connected to is all
            // that matters here.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++connections;
                // Deleted from the event loop rather than at once, since the server's signal is
                // still being handled.
                socket->deleteLater();
            }
        });
    }

    QString url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(QLatin1String(path));
    }

    // Counts TCP connections, not requests, and grows only while the event loop runs. Read it
    // after a wait, or a zero proves nothing.
    int connections = 0;

private:
    QTcpServer m_server;
};

// The text items of the scene (in windows and delegates alike) whose text
// holds part.
QList<QQuickItem*> textItemsHolding(QQuickItem* top, const QString& part)
{
    QList<QQuickItem*> found;
    // Work list of a breadth-first walk: items are taken from the front and their children added
    // at the back. Visibility is not looked at, so a hit means that the item exists with this
    // text, not that a user can see it.
    QList<QQuickItem*> items { top };
    while (!items.isEmpty()) {
        QQuickItem* item = items.takeFirst();
        const QByteArray type = item->metaObject()->className();
        // Qt Quick adds a suffix such as _QML_12 to the class name of an item that declares
        // properties of its own, hence the prefix with the underscore. The plain name must match
        // exactly, which keeps QQuickTextInput out. The text property of a Text is its source
        // string, markup included.
        if ((type.startsWith("QQuickText_") || type == "QQuickText" || type.startsWith("QQuickTextEdit"))
            && item->property("text").toString().contains(part))
            found << item;
        items += item->childItems();
    }
    return found;
}

} // namespace

// The scene's network access loads its own resources and local files only.
TEST(PeerTextTest, TheSceneLoadsNothingFromTheNetwork)
{
    CountingServer server;
    // The engine does not take ownership of the factory. Declared before the engine, it is
    // destroyed after it.
    Vorp::LocalOnlyNetworkAccessManagerFactory factory;
    QQmlEngine engine;
    engine.setNetworkAccessManagerFactory(&factory);
    QQmlComponent component(&engine);
    // Both addresses go into one arg() call, so a percent sign in the first could not be taken for
    // a placeholder. The aliases make the two images reachable from C++ as properties of the root.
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
    // The bundled icon has to load, which shows that the factory does not simply refuse
    // everything.
    ASSERT_TRUE(QTest::qWaitFor([&] { return own->property("status").toInt() == 1; }, 5000));
    // Also covers the image inside the rich text, which has no status of its own to read here.
    EXPECT_EQ(server.connections, 0);
    EXPECT_TRUE(Vorp::LocalOnlyNetworkAccessManager::isLocal(QUrl(QStringLiteral("file:///tmp/x.png"))));
    // A file address with a host part names another machine, and on Windows it becomes a network
    // share path. The one above has an empty host and so stays on this machine.
    EXPECT_FALSE(Vorp::LocalOnlyNetworkAccessManager::isLocal(QUrl(QStringLiteral("file://host/x.png"))));
    EXPECT_FALSE(Vorp::LocalOnlyNetworkAccessManager::isLocal(QUrl(QStringLiteral("https://host/x.png"))));
}

// A mixer channel's and a loudspeaker's names, which a mixer or a loudspeaker
// on the network sets, hold markup on the main window: each shows as the
// characters it is, and the address in it is never fetched.
TEST(PeerTextTest, NamesWithMarkupShowLiterallyOnTheMainWindow)
{
    QuillonAppTest::StartedFramework framework;
    QuillonAppTest::MainWindowScene window;
    CountingServer server;
    Vorp::LocalOnlyNetworkAccessManagerFactory factory;
    // Set before load(), so that the engine's first request already goes through this factory.
    window.scene().engine().setNetworkAccessManagerFactory(&factory);
    window.objects().appSettings().setShowSystemOnBoarding(false);
    window.objects().appSettings().setShowMixerOnBoarding(false);
    window.objects().waypostInformation().loadDeviceDescriptions();
    ASSERT_NE(window.load(), nullptr);
    if (QObject* lobby = window.find("lobbyOverlay"))
        QMetaObject::invokeMethod(lobby, "close");
    QQuickWindow* quickWindow = window.scene().window();
    // The size the screens are laid out for.
    quickWindow->setGeometry(0, 0, 1366, 768);
    quickWindow->showNormal();
    const auto settle = [&] {
        // The spy exists before the update is asked for, so the swap cannot be missed. update()
        // requests a frame even if nothing in the scene changed; the result is false when none
        // comes within 5 seconds.
        QSignalSpy frame(quickWindow, &QQuickWindow::frameSwapped);
        quickWindow->update();
        return frame.wait(5000);
    };

    Vorp::SpeakersModeModel& speakers = window.objects().speakersModel();
    std::unique_ptr<TQ2::Device> device(window.objects().waypostInformation().createDevice("", "KWD312"));
    const QUuid key = QUuid::createUuid();
    Vorp::SpeakerModel* speaker = speakers.addFoundSpeaker(device.get(), "KWD312", &key);
    ASSERT_NE(speaker, nullptr);
    // Parsed as markup, this name would both turn bold and request speaker.png from the counting
    // server, so either effect would give it away.
    const QString speakerName = QStringLiteral("<img src='%1'><b>Left</b>").arg(server.url("speaker.png"));
    speaker->setEditableName(speakerName);
    window.objects().applicationState().setInMixerMode(false);
    ASSERT_TRUE(QuillonAppTest::waitUntil(
        [&] { return !textItemsHolding(quickWindow->contentItem(), speakerName).isEmpty(); }));
    // Finding the item only shows that its text property is set. A drawn frame gives the text the
    // chance to be laid out, which is when an embedded image would be requested.
    ASSERT_TRUE(settle());

    Vorp::MixerModel& mixer = window.objects().mixerModel();
    mixer.simulateWmType(Vorp::MixerConnect::SIMULATE_WM16);
    // The simulated type reaches the model with a delay, so channel 0 is fetched only once the
    // model reports it.
    ASSERT_TRUE(QuillonAppTest::waitUntil([&] { return mixer.wmModel() == Vorp::MixerModel::WM16; }));
    Vorp::MixerChModel* channel = mixer.channelModelAt(0);
    ASSERT_NE(channel, nullptr);
    const QString channelName = QStringLiteral("<img src='%1'><b>Kick</b>").arg(server.url("channel.png"));
    channel->setUserName(channelName);
    // Inserts the row only when channel 0 is not in place already, so it is not added twice.
    if (mixer.channelAt(0) != channel)
        mixer.insertChannelRow(channel);
    window.objects().applicationState().setInMixerMode(true);
    ASSERT_TRUE(QuillonAppTest::waitUntil(
        [&] { return !textItemsHolding(quickWindow->contentItem(), channelName).isEmpty(); }));
    ASSERT_TRUE(settle());

    for (const QString& name : { speakerName, channelName }) {
        // Finding the name cannot tell literal from formatted text, as the property holds the
        // source either way; the format decides it.
        for (QQuickItem* text : textItemsHolding(quickWindow->contentItem(), name)) {
            // Text.PlainText
            EXPECT_EQ(text->property("textFormat").toInt(), 0)
                << text->objectName().toStdString() << " " << text->property("text").toString().toStdString();
        }
    }
    EXPECT_EQ(server.connections, 0);
    // Run while device is still alive, since it is a local that goes at the end of the test.
    speakers.deleteSpeakerModels();
}

namespace {

// The characters that steer the direction of the text after them.
const QList<QChar> directionControls { QChar(0x202A), QChar(0x202B), QChar(0x202C), QChar(0x202D), QChar(0x202E),
    QChar(0x2066), QChar(0x2067), QChar(0x2068), QChar(0x2069), QChar(0x200E), QChar(0x200F), QChar(0x061C) };

// The text of the first text item of the scene holding one of them.
QString steeringText(QQuickItem* top)
{
    // Goes by the order of the controls, not of the items. A text that is found holds at least one
    // character, so an empty result can only mean that no item holds a control.
    for (const QChar control : directionControls) {
        const QList<QQuickItem*> found = textItemsHolding(top, QString(control));
        if (!found.isEmpty())
            return found.first()->property("text").toString();
    }
    return QString();
}

} // namespace

// What a mixer or a loudspeaker names is shown as the characters it is: an
// override in a channel's name turned it around ("RTL" read "LTR"), so each
// direction control is dropped, wherever it stands; a track named like a
// number shows as its name.
TEST(PeerTextTest, DirectionControlsInPeerTextSteerNothing)
{
    QuillonAppTest::StartedFramework framework;
    QuillonAppTest::MainWindowScene window;
    window.objects().appSettings().setShowSystemOnBoarding(false);
    window.objects().appSettings().setShowMixerOnBoarding(false);
    window.objects().waypostInformation().loadDeviceDescriptions();
    ASSERT_NE(window.load(), nullptr);
    if (QObject* lobby = window.find("lobbyOverlay"))
        QMetaObject::invokeMethod(lobby, "close");
    QQuickWindow* quickWindow = window.scene().window();
    quickWindow->setGeometry(0, 0, 1366, 768);
    quickWindow->showNormal();
    Vorp::MixerModel& mixer = window.objects().mixerModel();
    mixer.simulateWmType(Vorp::MixerConnect::SIMULATE_WM16);
    ASSERT_TRUE(QuillonAppTest::waitUntil([&] { return mixer.wmModel() == Vorp::MixerModel::WM16; }));
    Vorp::MixerChModel* channel = mixer.channelModelAt(0);
    ASSERT_NE(channel, nullptr);
    if (mixer.channelAt(0) != channel)
        mixer.insertChannelRow(channel);
    auto* player = qobject_cast<Vorp::MediaPlayer*>(
        window.scene().engine().rootContext()->contextProperty(QStringLiteral("mediaPlayer")).value<QObject*>());
    ASSERT_NE(player, nullptr);
    Vorp::SpeakersModeModel& speakers = window.objects().speakersModel();
    std::unique_ptr<TQ2::Device> device(window.objects().waypostInformation().createDevice("", "KWD312"));
    const QUuid key = QUuid::createUuid();
    Vorp::SpeakerModel* speaker = speakers.addFoundSpeaker(device.get(), "KWD312", &key);
    ASSERT_NE(speaker, nullptr);

    // The simulated mixer reports a line it is sent as the mixer would.
    const auto fromMixer = [](const QString& line) { Vorp::MixerConnect::instance()->appendCommand(line.toUtf8()); };
    // These getters read the model afresh on each call, so a wait can poll them until the change
    // arrives.
    const auto channelName = [&] { return channel->userName(); };
    const auto speakerName = [&] { return speaker->name(); };
    const auto track = [&] { return player->currentTrack(); };
    const auto playlist = [&] { return player->currentPlayList(); };
    const QChar rlo(0x202E);
    const QChar pdf(0x202C);
    const struct
    {
        const char* what;
        bool mixerMode;
        std::function<void(const QString&)> send;
        std::function<QString()> shown;
        QString sent;
        QString expected;
        // False for the track and playlist cases, whose value is checked in the player only; the
        // search for leftover controls still runs for them.
        bool onScreen = true;
    } cases[] = {
        { "an override in a channel's name", true, [&](const QString& t) { fromMixer("SETD^i.0.name^" + t); },
            channelName, QString(rlo) + "RTL", "RTL" },
        { "an embedding closed in a channel's name", true, [&](const QString& t) { fromMixer("SETD^i.0.name^" + t); },
            channelName, "Kick " + QString(QChar(0x202B)) + "In" + QString(pdf), "Kick In" },
        { "every control in a channel's name", true, [&](const QString& t) { fromMixer("SETD^i.0.name^" + t); },
            channelName,
            [] {
                // Three letters, the twelve controls and then " 1" make 17 characters, of which
                // the five of "Vox 1" must remain.
                QString all = QStringLiteral("Vox");
                for (const QChar control : directionControls)
                    all += control;
                return all + QStringLiteral(" 1");
            }(),
            "Vox 1" },
        { "an isolate in the track", true, [&](const QString& t) { fromMixer("SETD^var.currentTrack^" + t); }, track,
            QString(QChar(0x2067)) + "Song" + QString(QChar(0x2069)), "Song", false },
        { "a mark in the playlist", true, [&](const QString& t) { fromMixer("SETD^var.currentPlaylist^" + t); },
            playlist, "Gig" + QString(QChar(0x200F)) + QString(QChar(0x061C)), "Gig", false },
        { "a track named like a number", true, [&](const QString& t) { fromMixer("SETD^var.currentTrack^" + t); },
            track, "1e-320", "1e-320", false },
        { "an override in a loudspeaker's name", false,
            [&](const QString& t) { device->setName(TQ2::VexString(t.toStdString())); }, speakerName,
            QString(rlo) + "Stage Left 7" + QString(QChar(0x200E)), "Stage Left 7" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window.objects().applicationState().setInMixerMode(c.mixerMode);
        c.send(c.sent);
        // An exact comparison, which matters for the track "1e-320": it lies below the smallest
        // normal double, so a trip through a number could change its spelling. A timeout here ends
        // the test, and later cases do not run.
        ASSERT_TRUE(QuillonAppTest::waitUntil([&] { return c.shown() == c.expected; })) << c.shown().toStdString();
        // This name was set on the device directly, not sent through the mixer link, so the signal
        // is raised by hand to make bindings read it again.
        if (!c.mixerMode)
            speaker->nameChanged();
        if (c.onScreen) {
            EXPECT_TRUE(QuillonAppTest::waitUntil(
                [&] { return !textItemsHolding(quickWindow->contentItem(), c.expected).isEmpty(); }));
        }
        // The search above matches part of a text, so "RTL" would be found even with the override
        // still in front of it. This check is the one that notices a control left behind.
        EXPECT_EQ(steeringText(quickWindow->contentItem()), QString());
    }
    speakers.deleteSpeakerModels();
}
