/*
 * Hosts one QML root in a window and gathers warnings on two paths: the engine's warnings signal,
 * and a process-wide message handler for console output. Both end in record(), and the destructor
 * turns a list that is not empty into a test failure. load() and loadText() share create(), which
 * reports load errors, and show(), which finds or makes the window. Pixels and clicks need that
 * window, so a load comes first.
 */
#include "QmlScene.h"

#include "core/ApplicationFonts.h"
#include "shell/QmlRegistrations.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlPropertyMap>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace QuillonAppTest {

namespace {

// The message handler is a static function, so it reaches the scene through this pointer.
QmlScene* g_current = nullptr;
QtMessageHandler g_previous = nullptr;

} // namespace

QmlScene::QmlScene()
{
    Vorp::registerQmlTypes();
    if (!Vorp::installApplicationFonts())
        ADD_FAILURE() << "the embedded font did not load";
    m_engine.addImportPath(QStringLiteral("qrc:/qml"));
    // The context does not own the object it is given; m_resolution does.
    auto* resolution = new QQmlPropertyMap;
    m_resolution.reset(resolution);
    resolution->insert(QStringLiteral("visibleRatio"), 1.0);
    resolution->insert(QStringLiteral("pointToPixelRatio"), 1.0);
    QQmlContext* context = m_engine.rootContext();
    context->setContextProperty(QStringLiteral("qResolution"), resolution);
    context->setContextProperty(QStringLiteral("scaleFactor"), 1.0);
    context->setContextProperty(QStringLiteral("fontFactor"), 1.0);
    context->setContextProperty(QStringLiteral("fs10"), 10.0);
    context->setContextProperty(QStringLiteral("fs12"), 12.0);
    context->setContextProperty(QStringLiteral("zcombobox"), 5);
    context->setContextProperty(QStringLiteral("zforemost"), 10);
    context->setContextProperty(QStringLiteral("defBtnWidth"), 84.0);
    context->setContextProperty(QStringLiteral("defBtnHeight"), 31.5);
    // The engine's warnings arrive through the signal connected next, so they need not be printed
    // too.
    m_engine.setOutputWarningsToStandardError(false);
    connect(&m_engine, &QQmlEngine::warnings, this, [this](const QList<QQmlError>& errors) {
        for (const QQmlError& error : errors)
            record(error.toString());
    });
    // An engine without a receiver for quit prints a warning when QML calls Qt.quit(); the empty
    // slot makes that call do nothing.
    connect(&m_engine, &QQmlEngine::quit, this, [] {});
    // The pointer is set before the handler that reads it is installed.
    g_current = this;
    g_previous = qInstallMessageHandler(&QmlScene::handleMessage);
}

// The handler is taken back before the pointer is cleared. The root goes before the window that
// shows it, and the list is checked last, so engine warnings raised while the root is destroyed
// still count.
QmlScene::~QmlScene()
{
    qInstallMessageHandler(g_previous);
    g_current = nullptr;
    delete m_root;
    m_ownWindow.reset();
    if (!m_warnings.isEmpty())
        ADD_FAILURE() << "QML warnings:\n" << m_warnings.join(QLatin1Char('\n')).toStdString();
}

void QmlScene::setContextProperty(const QString& name, const QVariant& value)
{
    m_engine.rootContext()->setContextProperty(name, value);
}

void QmlScene::setContextProperty(const QString& name, QObject* object)
{
    m_engine.rootContext()->setContextProperty(name, object);
}

void QmlScene::handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // console.warn and console.error come as messages of the "qml" and "js" categories.
    const QByteArray category(context.category ? context.category : "");
    // Warnings of other categories, such as Qt's platform messages, do not fail the test; they are
    // just passed on to the earlier handler.
    if (g_current && (type == QtWarningMsg || type == QtCriticalMsg) && (category == "qml" || category == "js"))
        g_current->record(text);
    if (g_previous)
        g_previous(type, context, text);
}

void QmlScene::record(const QString& warning)
{
    m_warnings.append(warning);
}

QObject* QmlScene::load(const QUrl& url)
{
    QQmlComponent component(&m_engine, url);
    return create(component);
}

QObject* QmlScene::loadText(const QByteArray& qml)
{
    QQmlComponent component(&m_engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/qml/TestComponent.qml")));
    return create(component);
}

// Errors are recorded even if a root came out. A missing root adds a line of its own, so the test
// fails even when the component reports no error.
QObject* QmlScene::create(QQmlComponent& component)
{
    QObject* root = component.create();
    for (const QQmlError& error : component.errors())
        record(error.toString());
    if (!root) {
        record(QStringLiteral("the component did not load"));
        return nullptr;
    }
    return show(root);
}

QObject* QmlScene::show(QObject* root)
{
    // A scene loaded again replaces what it showed: an item's window does not
    // own it, so the earlier root would outlive its window.
    if (m_root != root)
        delete m_root;
    // Frames of an earlier scene must not satisfy waitForFirstFrame() for this one.
    m_framed = false;
    m_root = root;
    m_window = qobject_cast<QQuickWindow*>(root);
    if (!m_window) {
        auto* item = qobject_cast<QQuickItem*>(root);
        if (!item) {
            ADD_FAILURE() << "QML root is neither an Item nor a Window";
            return root;
        }
        m_ownWindow = std::make_unique<QQuickWindow>();
        item->setParentItem(m_ownWindow->contentItem());
        // A window needs at least one pixel each way, so an item without a size gets 1 by 1.
        // Fractions are cut off: 84 by 31.5 becomes 84 by 31.
        m_ownWindow->resize(qMax(1, int(item->width())), qMax(1, int(item->height())));
        m_window = m_ownWindow.get();
    }
    // Connected before show(), so the first frame cannot be missed.
    connect(m_window, &QQuickWindow::frameSwapped, this, [this] { m_framed = true; });
    m_window->show();
    return root;
}

// Returns at once if a frame was already shown; a scene that no longer changes may draw no other,
// and waiting for one would time out. Without a window the answer is false.
bool QmlScene::waitForFirstFrame(int timeoutMs)
{
    if (!m_window)
        return false;
    if (m_framed)
        return true;
    QSignalSpy swapped(m_window, &QQuickWindow::frameSwapped);
    return swapped.wait(timeoutMs) || m_framed;
}

void QmlScene::click(QPoint at) const
{
    for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        // The buttons argument is the state after the event: left held on the press, none on the
        // release.
        QMouseEvent event(type, at, m_window->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QGuiApplication::sendEvent(m_window, &event);
    }
}

QImage QmlScene::grab() const
{
    // QQuickWindow::grabWindow() gives an empty image with the offscreen
    // platform; the screen reads the window's backing store instead.
    if (!m_window || !m_window->screen())
        return {};
    return m_window->screen()->grabWindow(m_window->winId()).toImage();
}

} // namespace QuillonAppTest
