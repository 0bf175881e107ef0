#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

class QQmlApplicationEngine;
class QQuickWindow;

// One screen of the screenshot walk: script run in the main window's scope
// (its ids and properties are in reach) to bring the screen up, and script
// that takes it down again before the next one.
struct SceneScreen
{
    QString name;
    QString show;
    QString hide;
};

// The screens, in the order they are taken; each part of the application
// adds its own.
QVector<SceneScreen> sceneScreens();

// Walks the screens in the running scene and writes "NN-name.png" for each,
// and an "index.html" showing them, into a folder.
class SceneWalk
{
public:
    SceneWalk(QQmlApplicationEngine& engine, const QString& folder);

    // False with a message when a screen could not be shown or taken.
    bool run(QString* error);

private:
    bool take(QQuickWindow* window, const QString& file, QString* error);
    bool evaluate(const QString& script, QString* error);
    void writeIndex(const QStringList& files) const;

    QQmlApplicationEngine& m_engine;
    QString m_folder;
};
