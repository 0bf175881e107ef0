/*
 * Turns a Qt message into one line of text and writes it straight to the standard output's
 * descriptor. The handler takes the time, logLine() lays out the columns and escapes the message,
 * and writeWhole() sends the bytes.
 */
#include "LogMessageHandler.h"

#include <QtCore/QByteArray>
#include <QtCore/QTime>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace Vorp {

namespace {

// Every word is seven characters, so the columns after it line up.
QString levelWord(QtMsgType type)
{
    switch (type) {
    case QtWarningMsg:
        return QStringLiteral("Warning");
    case QtCriticalMsg:
        return QStringLiteral("Error  ");
    case QtFatalMsg:
        return QStringLiteral("Fatal  ");
    case QtInfoMsg:
        return QStringLiteral("Info   ");
    case QtDebugMsg:
    default:
        return QStringLiteral("Debug  ");
    }
}

bool standardOutputOpen()
{
    // Reading the descriptor's flags changes nothing and fails when the descriptor is closed.
    return ::fcntl(STDOUT_FILENO, F_GETFL) != -1;
}

// One write for the whole line, so lines of several threads never mix; a
// short write (a full pipe) goes on with the rest.
void writeWhole(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, static_cast<size_t>(left));
        if (written < 0) {
            // A signal came before any byte was written, so the same bytes are tried again.
            if (errno == EINTR)
                continue;
            return;
        }
        // After a write of 60 out of 100 bytes, the next one starts at byte 60 with 40 left.
        data += written;
        left -= written;
    }
}

} // namespace

QString escapedControls(const QString& text)
{
    // A line feed (0x0a) counts too, so a message of several lines still fills just one line of
    // the log.
    const auto isControl = [](QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0); };
    if (std::none_of(text.cbegin(), text.cend(), isControl))
        return text;
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        // Two hex digits are enough, as the highest control character is 0x9f.
        if (isControl(c))
            escaped += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            escaped += c;
    }
    return escaped;
}

QString logLine(QtMsgType type, const QMessageLogContext& context, const QString& message, const QString& time)
{
    // Qt leaves the function null when message context is compiled out, as in release builds by
    // default; the column is then empty.
    const QString function = context.function != nullptr ? QString::fromLocal8Bit(context.function) : QString();
    // One arg() call fills all the places in a single pass, so a "%1" inside the message stays as
    // it stands.
    return QStringLiteral("%1: %2: %3: %4 [%5]\n")
        .arg(time, levelWord(type), function, QString::number(context.line), escapedControls(message));
}

void logMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!standardOutputOpen())
        return;
    if (type == QtFatalMsg)
        throw std::runtime_error(message.toLocal8Bit().toStdString());
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz"));
    writeWhole(logLine(type, context, message, time).toLocal8Bit());
}

} // namespace Vorp
