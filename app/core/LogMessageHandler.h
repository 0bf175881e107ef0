#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace Vorp {

// Qt's message handler for the whole process: one line per message on the
// standard output, "hh:mm:ss:zzz: Level  : function: line [text]", with the
// text's control characters escaped. A fatal
// message throws std::runtime_error with its text and writes nothing. Keeps
// no state, so any thread may log.
void logMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

// The text with every control character written as an escape ("\x1b"), so
// text from a peer cannot move the cursor or recolour a terminal.
QString escapedControls(const QString& text);

// The line the handler writes for a message at a given time of day; control
// characters in the message are escaped.
QString logLine(QtMsgType type, const QMessageLogContext& context, const QString& message, const QString& time);

} // namespace Vorp
