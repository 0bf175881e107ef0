// Runs the application under a real display (Xvfb in scripts/screenshots),
// walks the screens of the scene and writes a browsable folder of
// screenshots. Any QML warning, or a screen that cannot be taken, fails it.
// Usage: quillon-screenshots [FOLDER [--peer NAME COMMAND...]...]
// Each --peer names the command that starts a simulated device on the LAN
// the application runs on ("loudspeaker" for the screens of a found
// loudspeaker, "mixer" for those of a found mixer); a command without a
// name is the loudspeaker's. The walk serves the loudspeakers' firmware
// itself, on loopback.
#include "HttpTestServer.h"
#include "QmlWarningCount.h"
#include "QuillonResources.h"
#include "SceneWalk.h"
#include "shell/ApplicationMain.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QMap>
#include <QtCore/QSettings>
#include <QtCore/QTimer>
#include <QtQml/QQmlApplicationEngine>

#include <cstdio>

namespace {

// The loudspeakers' firmware server of the walk: version 1.0.2, its image and
// checksum, on loopback, set as the application's firmware endpoint.
void serveFirmware(QObject* owner)
{
    auto* feed = new HttpStub::HttpTestServer(owner);
    QByteArray image(65536, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>((i * 131 + 7) % 251);
    feed->setBody(QStringLiteral("/kwd300/version"), "1.0.2\n");
    feed->setBody(QStringLiteral("/kwd300/md5"), QCryptographicHash::hash(image, QCryptographicHash::Md5).toHex());
    feed->setBody(QStringLiteral("/kwd300/SerialFlash.bin"), image);
    if (feed->listen())
        QSettings().setValue(
            QStringLiteral("Endpoints/FirmwareBaseUrl"), feed->url(QStringLiteral("/kwd300/")).toString());
    else
        std::fprintf(stderr, "quillon-screenshots: the firmware feed did not start\n");
}

} // namespace

int main(int argc, char* argv[])
{
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/screenshots");
    QMap<QString, QStringList> peers;
    QString peer = QStringLiteral("loudspeaker");
    for (int i = 2; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("--peer") && i + 1 < argc)
            peer = QString::fromLocal8Bit(argv[++i]);
        else
            peers[peer].append(argument);
    }
    // The application takes its first argument as a network adapter: it gets none.
    int appArgc = 1;
    Vorp::initResources();
    Vorp::StartupOptions options;
    options.splashPauseMs = 0;
    options.networkingDelayMs = 0;
    options.beforeSceneLoaded = [](QQmlApplicationEngine& engine) { QmlWarningCount::install(engine); };
    int status = 0;
    options.afterSceneLoaded = [&](QQmlApplicationEngine& engine) {
        // The window sizes and shows itself, as on a screen without a
        // window manager (Xvfb's): the walk shows what a user gets there.
        serveFirmware(&engine);
        // Walk once the event loop runs.
        QTimer::singleShot(0, &engine, [&] {
            QString error;
            if (!SceneWalk(engine, folder, peers).run(&error)) {
                std::fprintf(stderr, "quillon-screenshots: %s\n", qPrintable(error));
                status = 1;
            }
            QCoreApplication::quit();
        });
    };
    const int result = Vorp::runApplication(appArgc, argv, options);
    if (QmlWarningCount::count() > 0) {
        std::fprintf(stderr, "quillon-screenshots: %d QML warning(s)\n", QmlWarningCount::count());
        return 1;
    }
    if (status == 0 && result == 0)
        std::fprintf(stderr, "quillon-screenshots: wrote %s/index.html\n", qPrintable(folder));
    return status != 0 ? status : result;
}
