#include "SceneWalk.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QSaveFile>
#include <QtCore/QTimer>
#include <QtQml/QQmlApplicationEngine>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlExpression>
#include <QtQuick/QQuickWindow>

namespace {

// Lets the scene settle (bindings, popup transitions), then waits for a frame
// that shows it: a grab before the first rendered frame is empty.
bool waitForSettledFrame(QQuickWindow* window)
{
    QEventLoop settle;
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();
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

} // namespace

SceneWalk::SceneWalk(QQmlApplicationEngine& engine, const QString& folder)
    : m_engine(engine)
    , m_folder(folder)
{ }

bool SceneWalk::evaluate(const QString& script, QString* error)
{
    if (script.isEmpty())
        return true;
    QObject* root = m_engine.rootObjects().value(0);
    QQmlExpression expression(qmlContext(root), root, script);
    expression.evaluate();
    if (expression.hasError()) {
        *error = expression.error().toString();
        return false;
    }
    return true;
}

bool SceneWalk::take(QQuickWindow* window, const QString& file, QString* error)
{
    if (!waitForSettledFrame(window)) {
        *error = QStringLiteral("no frame was rendered for ") + file;
        return false;
    }
    const QImage image = window->grabWindow();
    if (image.isNull() || !image.save(QDir(m_folder).filePath(file), "PNG")) {
        *error = QStringLiteral("could not take or write ") + file;
        return false;
    }
    return true;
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
    int number = 1;
    for (const SceneScreen& screen : sceneScreens()) {
        const QString file = QStringLiteral("%1-%2.png").arg(number++, 2, 10, QLatin1Char('0')).arg(screen.name);
        if (!evaluate(screen.show, error) || !take(window, file, error) || !evaluate(screen.hide, error)) {
            *error = screen.name + QStringLiteral(": ") + *error;
            return false;
        }
        files.append(file);
    }
    writeIndex(files);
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
