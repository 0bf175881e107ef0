/*
 * Joins the application's models to a QML scene: the constructor fills the root context, then
 * load() shows the main window, and find() looks inside it.
 */
#include "MainWindowScene.h"

#include "core/ApplicationFolders.h"

#include <QtQml/QQmlContext>

namespace QuillonAppTest {

MainWindowScene::Folders::Folders()
{
    Vorp::makeApplicationFolders();
}

MainWindowScene::MainWindowScene(Vexlink3::Vexlink3GuiApplication* application)
    : m_objects(application)
{
    QQmlContext* context = m_scene.engine().rootContext();
    // A fixed desktop size keeps the layout independent of the screen the test runs on.
    context->setContextProperty(QStringLiteral("desktopAvailableWidth"), 1366);
    context->setContextProperty(QStringLiteral("desktopAvailableHeight"), 768);
    m_objects.setContextProperties(context);
    // As the entry function does: the scene's items made from C++ (the
    // equaliser graph's knobs) come from this engine.
    m_objects.locator()->setEngine(&m_scene.engine());
    context->setContextProperty(QStringLiteral("splash"), &splash);
}

QObject* MainWindowScene::load()
{
    QObject* root = m_scene.load(QUrl(QStringLiteral("qrc:/qml/main.qml")));
    // Without a first frame the caller gets null, though the scene still holds the root and
    // deletes it later.
    if (root && !m_scene.waitForFirstFrame())
        return nullptr;
    return root;
}

QObject* MainWindowScene::find(const char* objectName) const
{
    if (!m_scene.root())
        return nullptr;
    // Searches the root's descendants at any depth, so the root's own name is not found.
    return m_scene.root()->findChild<QObject*>(QString::fromLatin1(objectName));
}

} // namespace QuillonAppTest
