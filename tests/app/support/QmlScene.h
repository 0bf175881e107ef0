#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>

#include <memory>

class QQmlComponent;

namespace QuillonAppTest {

// Loads one QML component as the scene does (same import paths, registered
// types and embedded font), shows it in a window and fails the current test on
// any QML warning or error seen while it lives: load errors, binding and type
// errors, console.warn and console.error. The root context carries the names a
// screen finds in the main window at a scale of 1 (scaleFactor, fontFactor,
// qResolution, fs10, fs12, zcombobox, zforemost, defBtnWidth, defBtnHeight); a test adds the context
// objects its component uses. An Item root is placed in a window of its own
// size; a Window root is used as it is. Grab pixels only after waitForFirstFrame().
class QmlScene : public QObject
{
    Q_OBJECT

public:
    QmlScene();
    ~QmlScene() override;

    QQmlEngine& engine() { return m_engine; }
    void setContextProperty(const QString& name, const QVariant& value);
    void setContextProperty(const QString& name, QObject* object);

    // Returns the root object, or null after failing the test.
    QObject* load(const QUrl& url);
    // The component's text, resolved relative to "qrc:/qml/".
    QObject* loadText(const QByteArray& qml);

    QObject* root() const { return m_root; }
    QQuickWindow* window() const { return m_window; }
    bool waitForFirstFrame(int timeoutMs = 5000);
    // A left click at a point of the window, delivered at once. (QTest's own
    // click ends with QApplication's event processing, which a GUI test lacks.)
    void click(QPoint at) const;
    QImage grab() const;

    QStringList warnings() const { return m_warnings; }

private:
    QObject* create(QQmlComponent& component);
    QObject* show(QObject* root);
    void record(const QString& warning);
    static void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& text);

    QQmlEngine m_engine;
    QPointer<QObject> m_root;
    QPointer<QQuickWindow> m_window;
    std::unique_ptr<QQuickWindow> m_ownWindow;
    std::unique_ptr<QObject> m_resolution;
    QStringList m_warnings;
    bool m_framed = false;
};

} // namespace QuillonAppTest
