/*
 * Counts QML problems from two sources, the Qt message handler and the engine's warnings signal,
 * into one total that is never reset.
 */
#include "QmlWarningCount.h"

#include <cstdio>

namespace QmlWarningCount {

namespace {

QtMessageHandler g_logHandler = nullptr;
int g_count = 0;

void countQmlWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const QByteArray category(context.category ? context.category : "");
    if ((type == QtWarningMsg || type == QtCriticalMsg) && (category == "qml" || category == "js"))
        ++g_count;
    if (g_logHandler)
        g_logHandler(type, context, text);
}

} // namespace

void install(QQmlEngine& engine)
{
    // A second install would make countQmlWarnings its own next handler and recurse without end.
    g_logHandler = qInstallMessageHandler(countQmlWarnings);
    // Printing straight to stderr bypasses the message handler.
    QObject::connect(&engine, &QQmlEngine::warnings, [](const QList<QQmlError>& errors) {
        for (const QQmlError& error : errors)
            std::fprintf(stderr, "QML warning: %s\n", qPrintable(error.toString()));
        g_count += errors.size();
    });
}

int count()
{
    return g_count;
}

} // namespace QmlWarningCount
