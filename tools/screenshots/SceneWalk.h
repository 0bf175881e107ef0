#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

#include <memory>

class QObject;
class QProcess;
class QQmlApplicationEngine;
class QQuickWindow;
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
    // Set for a screen that needs the simulated loudspeaker on the walk's
    // LAN: the walk starts it after setUp and waits, bounded, until this
    // script is true.
    QString foundWhen = {};
    // Set when show starts something that takes a moment (a match going
    // online): the walk waits, bounded, until this script is true.
    QString shownWhen = {};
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
    // loudspeaker is the command that starts a simulated loudspeaker on the
    // LAN the application runs on; empty when there is none.
    SceneWalk(QQmlApplicationEngine& engine, const QString& folder, const QStringList& loudspeaker = {});
    ~SceneWalk();

    // False with a message when a screen could not be shown or taken.
    bool run(QString* error);

private:
    bool take(QQuickWindow* window, const QString& file, QString* error);
    bool evaluate(const QString& script, QString* error, QVariant* result = nullptr);
    bool settle(QQuickWindow* window, QString* error);
    bool waitWhileBusy(QString* error);
    bool waitUntil(const QString& script, int limitMs, const QString& failure, QString* error);
    bool startLoudspeaker(QString* error);
    bool closePopups(QQuickWindow* window, QString* error);
    void writeIndex(const QStringList& files) const;

    QQmlApplicationEngine& m_engine;
    QString m_folder;
    QStringList m_loudspeakerCommand;
    std::unique_ptr<QProcess> m_loudspeaker;
};
