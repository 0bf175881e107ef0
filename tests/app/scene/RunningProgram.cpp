/*
 * Drives a child process through a line protocol: commands go to its standard input, one line
 * each, and replies come back on its standard output. answer() picks the replies out of that
 * stream, and eval() and command() read one reply per command, so a reply belongs to its command
 * by order alone. After startSave() one reply stays unread, and a later eval() or command() would
 * take it for its own. Failures are added to the running test with the tail of the log, and the
 * caller goes on.
 */
#include "RunningProgram.h"

#include "ChildEnvironment.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <gtest/gtest.h>

namespace QuillonAppTest {

namespace {

// Bounds a single wait, not a whole command: answer() starts it afresh whenever output has
// arrived.
constexpr int patienceMs = 120000;

} // namespace

RunningProgram::RunningProgram(int autosaveDelayMs, const QString& adapter, int autosaveCeilingMs,
    const QProcessEnvironment& environment, const QStringList& launcher)
{
    QProcessEnvironment childVariables = childEnvironment();
    // Inserted second, so a variable given by the caller replaces the one of the same name.
    childVariables.insert(environment);
    m_process.setProcessEnvironment(childVariables);
    // A delay of 500 with a ceiling of -1 gives "500"; with a ceiling of 2000 it gives "500,2000".
    QStringList arguments { autosaveCeilingMs < 0
            ? QString::number(autosaveDelayMs)
            : QStringLiteral("%1,%2").arg(autosaveDelayMs).arg(autosaveCeilingMs) };
    if (!adapter.isEmpty())
        arguments << adapter;
    if (launcher.isEmpty())
        m_process.start(QStringLiteral(QUILLON_ROUND_TRIP_PROBE), arguments);
    else
        m_process.start(launcher.first(), launcher.mid(1) << QStringLiteral(QUILLON_ROUND_TRIP_PROBE) << arguments);
    // If the process does not start, && skips the read. The constructor cannot end the test, so
    // callers check ready().
    m_ready = m_process.waitForStarted() && answer() == QLatin1String("event ready");
    if (!m_ready)
        ADD_FAILURE() << "the program did not come up (" << m_process.errorString().toStdString() << "):\n"
                      << log().toStdString();
}

RunningProgram::~RunningProgram()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QString RunningProgram::answer()
{
    for (;;) {
        const int end = m_output.indexOf('\n');
        // One read may bring half a line or several: what follows the first line break stays in
        // m_output for the next pass or call.
        if (end >= 0) {
            const QString line = QString::fromUtf8(m_output.left(end));
            m_output.remove(0, end + 1);
            if (line.startsWith(QLatin1String("event ")) || line.startsWith(QLatin1String("result "))
                || line.startsWith(QLatin1String("error ")))
                return line;
            // The program's own log shares the output: kept for a failure's report.
            m_log += line.toUtf8() + '\n';
            continue;
        }
        // False means a timeout or an ended process. The null string matches no expected reply, so
        // callers report it.
        if (!m_process.waitForReadyRead(patienceMs))
            return QString();
        m_output += m_process.readAllStandardOutput();
    }
}

QJsonValue RunningProgram::eval(const QString& script)
{
    m_process.write("eval " + script.toUtf8() + '\n');
    const QString line = answer();
    if (!line.startsWith(QLatin1String("result "))) {
        ADD_FAILURE() << "eval " << script.toStdString() << " answered " << line.toStdString() << "\n"
                      << log().toStdString();
        return QJsonValue();
    }
    // The value is wrapped so that plain numbers and texts parse too.
    const QByteArray wrapped = '[' + line.mid(7).toUtf8() + ']';
    // "result 0.5" becomes [0.5]. Text that does not parse gives an empty array, whose element 0
    // is Undefined.
    return QJsonDocument::fromJson(wrapped).array().at(0);
}

bool RunningProgram::await(const QString& script)
{
    return command("await " + script.toUtf8());
}

bool RunningProgram::settle()
{
    return command("settle");
}

bool RunningProgram::save()
{
    return command("save");
}

void RunningProgram::startSave()
{
    m_process.write("save\n");
}

bool RunningProgram::mixer(const QString& line)
{
    return command("mixer " + line.toUtf8());
}

bool RunningProgram::click(const QString& text)
{
    // simplified() turns line breaks inside the text into spaces, which keeps the command on one
    // line.
    return command("click " + text.simplified().toUtf8());
}

bool RunningProgram::press(const QString& name)
{
    return command("press " + name.trimmed().toUtf8());
}

bool RunningProgram::press(const QString& name, int row)
{
    return command("press " + name.trimmed().toUtf8() + ' ' + QByteArray::number(row));
}

bool RunningProgram::command(const QByteArray& line)
{
    m_process.write(line + '\n');
    const QString reply = answer();
    if (reply == QLatin1String("result true"))
        return true;
    ADD_FAILURE() << line.toStdString() << " answered " << reply.toStdString() << "\n" << log().toStdString();
    return false;
}

void RunningProgram::closeWindow()
{
    m_process.write("close\n");
    waitForEnd();
}

void RunningProgram::signal(int number)
{
    // Sent from within, so that it reaches the program also where it runs
    // in a sandbox of its own with process numbers of its own.
    m_process.write("signal " + QByteArray::number(number) + '\n');
    waitForEnd();
}

void RunningProgram::waitForEnd()
{
    if (!m_process.waitForFinished(patienceMs)) {
        ADD_FAILURE() << "the program did not end:\n" << log().toStdString();
        m_process.kill();
        m_process.waitForFinished();
    }
}

QByteArray RunningProgram::log()
{
    m_log += m_process.readAllStandardError();
    // The last lines tell what led to a failure; a long run logs thousands.
    constexpr int shownLines = 150;
    // The first step only finds the line break that ends the last line, so 151 steps show 150
    // lines. Reaching -1 or 0 means the log is short enough to show whole.
    int from = m_log.size();
    for (int lines = 0; from > 0 && lines <= shownLines; ++lines)
        from = m_log.lastIndexOf('\n', from - 1);
    return from > 0 ? "[...]\n" + m_log.mid(from + 1) : m_log;
}

} // namespace QuillonAppTest
