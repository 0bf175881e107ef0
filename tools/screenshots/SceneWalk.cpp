#include "SceneWalk.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QProcess>
#include <QtCore/QSaveFile>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtQml/QQmlApplicationEngine>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlExpression>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace {

// How long the scene may stay busy (a system loading, a send) before the
// walk gives up.
constexpr int busyLimitMs = 15000;
// How long a started device may take to be found, and a screen to show what
// it waits for (a match going online with its meters).
constexpr int foundLimitMs = 30000;
// Closing a popup can open another (the firmware instruction opens the lobby).
constexpr int closeRounds = 5;

void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Popups hang off their declaring item as QObject children, and what a popup
// holds hangs off its content item; delegates and loaded items are only
// child items. Following both reaches every popup of the scene.
void collectPopups(QObject* object, QSet<QObject*>& seen, QVector<QObject*>& popups)
{
    if (object == nullptr || seen.contains(object))
        return;
    seen.insert(object);
    if (object->inherits("QQuickPopup")) {
        popups.append(object);
        collectPopups(object->property("contentItem").value<QObject*>(), seen, popups);
        collectPopups(object->property("background").value<QObject*>(), seen, popups);
    }
    for (QObject* child : object->children())
        collectPopups(child, seen, popups);
    if (auto* item = qobject_cast<QQuickItem*>(object))
        for (QQuickItem* child : item->childItems())
            collectPopups(child, seen, popups);
}

QVector<QObject*> openPopups(QQuickWindow* window)
{
    QSet<QObject*> seen;
    QVector<QObject*> popups;
    collectPopups(window, seen, popups);
    collectPopups(window->contentItem(), seen, popups);
    QVector<QObject*> open;
    for (QObject* popup : qAsConst(popups))
        if (popup->property("visible").toBool())
            open.append(popup);
    return open;
}

// How long a popup's enter transition may run before the walk takes it as it is.
constexpr int enterLimitMs = 5000;

// True once every open popup's enter transition has ended: the animations
// step a frame at a time, so on a slow display a one-second fade-in is still
// half see-through after a second.
bool popupsEntered(QQuickWindow* window)
{
    for (QObject* popup : openPopups(window))
        if (!popup->property("opened").toBool())
            return false;
    return true;
}

// Lets the scene settle (bindings, popup transitions, and the strips' one-second
// fades, which must end before the grab), then waits for a frame that shows it:
// a grab before the first rendered frame is empty.
bool waitForSettledFrame(QQuickWindow* window)
{
    runEventsFor(1250);
    QElapsedTimer entering;
    entering.start();
    while (!popupsEntered(window) && entering.elapsed() < enterLimitMs)
        runEventsFor(50);
    QEventLoop frame;
    bool swapped = false;
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, &frame, [&] {
        swapped = true;
        frame.quit();
    });
    QTimer::singleShot(5000, &frame, &QEventLoop::quit);
    window->update();
    frame.exec();
    QObject::disconnect(connection);
    return swapped;
}

// Two shots of the same size of which fewer than one pixel in fifty
// differs: a text changed, the screen did not.
bool looksAlike(const QImage& shot, const QImage& earlier)
{
    if (earlier.isNull() || shot.size() != earlier.size())
        return false;
    const QImage a = shot.convertToFormat(QImage::Format_RGB32);
    const QImage b = earlier.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            differing += rowA[x] != rowB[x] ? 1 : 0;
    }
    return differing * 50 < qint64(a.width()) * a.height();
}

} // namespace

SceneWalk::SceneWalk(QQmlApplicationEngine& engine, const QString& folder, const QMap<QString, QStringList>& peers)
    : m_engine(engine)
    , m_folder(folder)
    , m_peerCommands(peers)
{ }

// The devices end with the walk, before the application stops networking.
SceneWalk::~SceneWalk()
{
    for (auto& [name, process] : m_peers) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
    }
}

bool SceneWalk::startPeer(const QString& name, QString* error)
{
    if (m_peers.count(name) > 0)
        return true;
    const QStringList command = m_peerCommands.value(name);
    if (command.isEmpty()) {
        *error = QStringLiteral("no simulated %1 to find: run the walk through scripts/screenshots").arg(name);
        return false;
    }
    auto& process = m_peers[name];
    process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(command.first(), command.mid(1));
    if (!process->waitForStarted()) {
        *error = QStringLiteral("the simulated %1 did not start: %2").arg(name, process->errorString());
        return false;
    }
    return true;
}

bool SceneWalk::evaluate(const QString& script, QString* error, QVariant* result)
{
    if (script.isEmpty())
        return true;
    QObject* root = m_engine.rootObjects().value(0);
    QQmlExpression expression(qmlContext(root), root, script);
    const QVariant value = expression.evaluate();
    if (expression.hasError()) {
        *error = expression.error().toString();
        return false;
    }
    if (result)
        *result = value;
    return true;
}

bool SceneWalk::waitUntil(const QString& script, int limitMs, const QString& failure, QString* error)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QVariant done;
        if (!evaluate(script, error, &done))
            return false;
        if (done.toBool())
            return true;
        if (waited.elapsed() > limitMs) {
            *error = failure;
            return false;
        }
        runEventsFor(50);
    }
}

bool SceneWalk::stillShown(const QString& script, QString* error)
{
    QVariant shown;
    if (!evaluate(script, error, &shown))
        return false;
    if (!shown.toBool()) {
        *error = QStringLiteral("the shot no longer showed what its name says (%1)").arg(script);
        return false;
    }
    return true;
}

bool SceneWalk::waitWhileBusy(QString* error)
{
    return waitUntil(
        QStringLiteral("!(%1)").arg(sceneBusy()), busyLimitMs, QStringLiteral("the scene stayed busy"), error);
}

bool SceneWalk::closePopups(QQuickWindow* window, QString* error)
{
    QStringList closed;
    for (int round = 0; round <= closeRounds; ++round) {
        const QVector<QObject*> open = openPopups(window);
        if (open.isEmpty())
            return true;
        if (round == closeRounds)
            break;
        for (QObject* popup : open) {
            closed.append(popup->objectName().isEmpty() ? QString::fromLatin1(popup->metaObject()->className())
                                                        : popup->objectName());
            QMetaObject::invokeMethod(popup, "close");
        }
        // Exit transitions and what the closed popups set off.
        runEventsFor(300);
    }
    *error = QStringLiteral("popups kept opening (closed in turn: %1)").arg(closed.join(QStringLiteral(", ")));
    return false;
}

bool SceneWalk::settle(QQuickWindow* window, QString* error)
{
    return waitWhileBusy(error) && closePopups(window, error) && evaluate(sceneReset(), error);
}

bool SceneWalk::take(QQuickWindow* window, const QString& file, QImage* image, QString* error)
{
    if (!waitForSettledFrame(window)) {
        *error = QStringLiteral("no frame was rendered for ") + file;
        return false;
    }
    *image = window->grabWindow();
    if (image->isNull() || !image->save(QDir(m_folder).filePath(file), "PNG")) {
        *error = QStringLiteral("could not take or write ") + file;
        return false;
    }
    return true;
}

void SceneWalk::explainMissing(const SceneScreen& screen, QString* missing)
{
    QVariant shownInstead;
    QString ignored;
    if (!screen.explain.isEmpty() && evaluate(screen.explain, &ignored, &shownInstead))
        *missing += QStringLiteral("; shown: ") + shownInstead.toString();
}

bool SceneWalk::run(QString* error)
{
    auto* window = qobject_cast<QQuickWindow*>(m_engine.rootObjects().value(0));
    if (!window) {
        *error = QStringLiteral("the scene has no window");
        return false;
    }
    QDir().mkpath(m_folder);
    QStringList files;
    // Screens taken that do not show what their names say: the walk goes on,
    // so that one run names them all, and fails at its end.
    QStringList wrong;
    // The shots later screens must not repeat, by screen name.
    const QVector<SceneScreen> screens = sceneScreens();
    QSet<QString> compared;
    for (const SceneScreen& screen : screens)
        if (!screen.differsFrom.isEmpty())
            compared.insert(screen.differsFrom);
    QMap<QString, QImage> kept;
    int number = 1;
    for (const SceneScreen& screen : screens) {
        const QString file = QStringLiteral("%1-%2.png").arg(number, 2, 10, QLatin1Char('0')).arg(screen.name);
        // The first screen is the one the scene starts on.
        const bool shown = (number++ == 1 || settle(window, error))
            && (screen.setUp.isEmpty() || (evaluate(screen.setUp, error) && settle(window, error)))
            && (screen.foundWhen.isEmpty()
                || ((screen.peer.isEmpty() || startPeer(screen.peer, error))
                    && waitUntil(screen.foundWhen, foundLimitMs,
                        screen.peer.isEmpty() ? QStringLiteral("the set-up never ended (%1)").arg(screen.foundWhen)
                                              : QStringLiteral("the simulated %1 was never found").arg(screen.peer),
                        error)
                    && settle(window, error)))
            && evaluate(screen.show, error);
        QString missing;
        QImage image;
        bool taken = shown
            && (screen.shownWhen.isEmpty()
                || waitUntil(screen.shownWhen, foundLimitMs,
                    QStringLiteral("the screen never showed what its name says (%1)").arg(screen.shownWhen), &missing)
                || !missing.isEmpty())
            && take(window, file, &image, error)
            // Still so once the frame was taken: a notice or a fade that came
            // in meanwhile shows in the shot too.
            && (!missing.isEmpty() || screen.shownWhen.isEmpty() || stillShown(screen.shownWhen, &missing)
                || !missing.isEmpty());
        // What the screen showed instead, asked before the hide script
        // changes it.
        if (taken && !missing.isEmpty())
            explainMissing(screen, &missing);
        if (taken && !evaluate(screen.hide, error))
            taken = false;
        if (!taken) {
            *error = screen.name + QStringLiteral(": ") + *error;
            return false;
        }
        if (compared.contains(screen.name))
            kept.insert(screen.name, image);
        if (missing.isEmpty() && !screen.differsFrom.isEmpty() && looksAlike(image, kept.value(screen.differsFrom)))
            missing = QStringLiteral("the shot repeats %1's").arg(screen.differsFrom);
        if (!missing.isEmpty())
            wrong.append(file + QStringLiteral(": ") + missing);
        // Pages the scripts destroyed go now: the walk runs inside an event
        // of the main loop, whose deferred deletions would wait for its end.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        files.append(file);
    }
    writeIndex(files);
    if (!wrong.isEmpty()) {
        *error = QStringLiteral("%1 screen(s) do not show what their names say:\n  ").arg(wrong.size())
            + wrong.join(QStringLiteral("\n  "));
        return false;
    }
    return true;
}

void SceneWalk::writeIndex(const QStringList& files) const
{
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Quillon screens</title>"
                                  "<style>body{background:#222;color:#eee;font-family:sans-serif}"
                                  "img{max-width:100%;border:1px solid #555}</style></head><body>\n"
                                  "<h1>Quillon screens</h1>\n");
    for (const QString& file : files)
        html += QStringLiteral("<h2>%1</h2>\n<p><img src=\"%1\" alt=\"%1\"></p>\n").arg(file.toHtmlEscaped());
    html += QStringLiteral("</body></html>\n");
    QSaveFile index(QDir(m_folder).filePath(QStringLiteral("index.html")));
    if (index.open(QIODevice::WriteOnly)) {
        index.write(html.toUtf8());
        index.commit();
    }
}
