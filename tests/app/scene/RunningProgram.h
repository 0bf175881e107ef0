#pragma once

#include <QtCore/QJsonValue>
#include <QtCore/QProcess>
#include <QtCore/QString>

namespace QuillonAppTest {

// The application's entry function running in a process of its own (the
// round-trip probe), driven as a user would drive it: scripts evaluated in
// the main window's context, the window closed, a signal sent. Every wait
// ends with a test failure after two minutes rather than hanging the run.
class RunningProgram
{
public:
    // Starts the program on the test's home (HOME and the XDG folders of
    // this process) with that autosave delay and ceiling (none: as long as
    // the delay) and network adapter (none: the program's default), with
    // the variables of environment over the test's (a display to run on),
    // started through launcher when given (a command that runs the rest of
    // its arguments: taskset), and waits for its scene.
    explicit RunningProgram(int autosaveDelayMs, const QString& adapter = QString(), int autosaveCeilingMs = -1,
        const QProcessEnvironment& environment = QProcessEnvironment(), const QStringList& launcher = {});
    ~RunningProgram();

    bool ready() const { return m_ready; }
    // The value of script, or null after a failure (which is reported).
    QJsonValue eval(const QString& script);
    // Waits until script is true in the program.
    bool await(const QString& script);
    // Waits until the mixer link has handled everything handed to it so far
    // and the echoes of it are in the models.
    bool settle();
    // Writes the open system now, as the autosave would.
    bool save();
    // Asks for that save and returns at once, its answer unread: the last
    // command before the program's end.
    void startSave();
    // Hands a line to the mixer or its simulation, as an edit on the
    // screens does; the echo reaches the models.
    bool mixer(const QString& line);
    // Clicks the one text on screen that reads `text`, as a user does.
    bool click(const QString& text);
    // The same for the one item on screen named `name` (an icon's button).
    bool press(const QString& name);
    // The same for the row-th from the top (from 0) of the items named
    // `name`: a box in one row of a list.
    bool press(const QString& name, int row);

    // The ways out; each waits for the process to end and reports its end.
    void closeWindow();
    void signal(int number);
    // The program ends by itself (its display went away); waits for its end.
    void awaitEnd() { waitForEnd(); }

    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    int exitCode() const { return m_process.exitCode(); }
    // Everything the program wrote on standard error, for failure messages.
    QByteArray log();

private:
    // Sends a command that is answered "result true" when it succeeds.
    bool command(const QByteArray& line);
    QString answer();
    void waitForEnd();

    QProcess m_process;
    QByteArray m_output;
    QByteArray m_log;
    bool m_ready = false;
};

} // namespace QuillonAppTest
