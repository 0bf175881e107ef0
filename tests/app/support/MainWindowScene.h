#pragma once

#include "QmlScene.h"
#include "shell/SceneObjects.h"

#include <QtCore/QObject>

namespace QuillonAppTest {

// Stands for the start-up splash screen, which needs QApplication's widgets.
class SplashDouble : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void close() { ++closed; }

    int closed = 0;
};

// The main window in the QML test helper with the application's own models
// behind it, as the entry function builds and hands them to the scene: with
// no application object there is no networking; a test that gives the
// program's own (which must then be the process's Qt application) has it.
// Prepare the models, then load().
class MainWindowScene
{
public:
    explicit MainWindowScene(Vexlink3::Vexlink3GuiApplication* application = nullptr);

    Vorp::SceneObjects& objects() { return m_objects; }
    QmlScene& scene() { return m_scene; }
    // Loads "qrc:/qml/main.qml" and waits for its first frame; null on failure.
    QObject* load();
    // An object of the scene by its object name.
    QObject* find(const char* objectName) const;

    SplashDouble splash;

private:
    // The folders come first, as in the entry function: the saved systems
    // live below them (in the test's own home folder).
    struct Folders
    {
        Folders();
    };

    Folders m_folders;
    Vorp::SceneObjects m_objects;
    QmlScene m_scene;
};

} // namespace QuillonAppTest
