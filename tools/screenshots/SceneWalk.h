#pragma once

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

#include <map>
#include <memory>

class QObject;
class QProcess;
class QQmlApplicationEngine;
class QQuickWindow;
class QImage;
class QVariant;

// One screen of the screenshot walk: script run in the main window's scope
// (its ids and properties are in reach) to bring the screen up, and script
// that takes it down again. Before each screen but the first the walk waits
// until the scene is no longer busy, closes every popup still open and runs
// sceneReset(), so a screen opens whatever it shows itself. State whose
// loading opens or closes screens of its own (systems created, a mixer
// connected) goes in setUp: the walk settles the scene again after it.
struct SceneScreen
{
    QString name;
    QString show;
    QString hide;
    QString setUp = {};
    // Set for a screen whose set-up ends later (a system opening) or that
    // needs a simulated device (peer) on the walk's LAN: after setUp the
    // walk starts the peer, when one is named, waits, bounded, until this
    // script is true, and settles the scene again (a device found opens
    // notices of its own).
    QString foundWhen = {};
    // What the screen must show before it is taken, or the walk fails: the
    // walk waits, bounded, until this script is true (a match going online,
    // a list filled, the tip of the screen's name up).
    QString shownWhen = {};
    // The simulated device foundWhen waits for: "loudspeaker" or "mixer".
    QString peer = {};
    // Script whose value the walk adds to a failure of shownWhen: what the
    // screen showed instead.
    QString explain = {};
    // An earlier screen this one must not repeat: a shot that looks like
    // that one's (fewer than one pixel in fifty differs) shows nothing its
    // own name says.
    QString differsFrom = {};
};

// The screens, in the order they are taken; each part of the application
// adds its own.
QVector<SceneScreen> sceneScreens();
// True while the scene is loading, connecting or sending.
QString sceneBusy();
// Puts back what closing the popups leaves behind.
QString sceneReset();

// Walks the screens in the running scene and writes "NN-name.png" for each,
// and an "index.html" showing them, into a folder.
class SceneWalk
{
public:
    // peers: by name ("loudspeaker", "mixer"), the command that starts a
    // simulated device on the LAN the application runs on.
    SceneWalk(QQmlApplicationEngine& engine, const QString& folder, const QMap<QString, QStringList>& peers = {});
    ~SceneWalk();

    // False with a message when a screen could not be shown or taken.
    bool run(QString* error);

private:
    bool take(QQuickWindow* window, const QString& file, QImage* image, QString* error);
    bool evaluate(const QString& script, QString* error, QVariant* result = nullptr);
    bool settle(QQuickWindow* window, QString* error);
    bool waitWhileBusy(QString* error);
    bool waitUntil(const QString& script, int limitMs, const QString& failure, QString* error);
    bool stillShown(const QString& script, QString* error);
    // Adds to why a screen failed what its explain script reports.
    void explainMissing(const SceneScreen& screen, QString* missing);
    bool startPeer(const QString& name, QString* error);
    bool closePopups(QQuickWindow* window, QString* error);
    void writeIndex(const QStringList& files) const;

    QQmlApplicationEngine& m_engine;
    QString m_folder;
    QMap<QString, QStringList> m_peerCommands;
    std::map<QString, std::unique_ptr<QProcess>> m_peers;
};
