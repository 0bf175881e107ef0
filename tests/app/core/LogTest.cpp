/*
 * Tests the layout of log lines, the message handler that writes them to standard output, and a
 * stream redirection that swallows what is written to it. The handler tests work on the process's
 * real file descriptor: one helper points it at a temporary file, and one test closes it
 * altogether. Both put the descriptor back before the next test runs.
 */
#include "core/LogMessageHandler.h"
#include "core/QDebugStream.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace {

// Points the process's standard output at a file for the test's lifetime.
class CapturedStandardOutput
{
public:
    CapturedStandardOutput()
    {
        m_file.open();
        // Text still in the stdio buffer belongs to the old output and has to leave before the
        // descriptor changes; the destructor flushes for the same reason in the other direction.
        std::fflush(stdout);
        // Keeps a second descriptor for the real output, since dup2() closes the one it replaces.
        m_saved = ::dup(STDOUT_FILENO);
        ::dup2(m_file.handle(), STDOUT_FILENO);
    }
    ~CapturedStandardOutput()
    {
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
    }
    QString text()
    {
        // The duplicated descriptor shares its position with the file, so after a write it is at
        // the end. Going back to the start also lets text() be called more than once.
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll());
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

struct FormatCase
{
    // An int and not a QtMsgType, because one case uses 7, which names no message type and is
    // logged as Debug.
    int type;
    // May be null, as in messages without a context; the line then has nothing in place of the
    // name.
    const char* function;
    int line;
    QString message;
    QString expected;
};

} // namespace

TEST(LogTest, LinesFollowTheFormat)
{
    const QString time = QStringLiteral("14:03:07:042");
    // The labels are padded to seven characters, the length of Warning, so the columns line up.
    // Control characters are written as \x and two hex digits, ESC as \x1b and U+009B as \x9b,
    // while a printable character such as U+00E9 stays.
    const FormatCase cases[] = {
        { QtWarningMsg, "void Foo::bar()", 57, QStringLiteral("no device"),
            QStringLiteral("14:03:07:042: Warning: void Foo::bar(): 57 [no device]\n") },
        { QtDebugMsg, "f", 1, QString(), QStringLiteral("14:03:07:042: Debug  : f: 1 []\n") },
        { QtCriticalMsg, "f", 2, QStringLiteral("x"), QStringLiteral("14:03:07:042: Error  : f: 2 [x]\n") },
        { QtInfoMsg, "f", 3, QStringLiteral("x"), QStringLiteral("14:03:07:042: Info   : f: 3 [x]\n") },
        { 7, "f", 4, QStringLiteral("x"), QStringLiteral("14:03:07:042: Debug  : f: 4 [x]\n") },
        { QtWarningMsg, nullptr, 0, QStringLiteral("from Qt"),
            QStringLiteral("14:03:07:042: Warning: : 0 [from Qt]\n") },
        // Placeholders in the text stay as they are.
        { QtDebugMsg, "f", 5, QStringLiteral("%1 %2 [%5]"),
            QStringLiteral("14:03:07:042: Debug  : f: 5 [%1 %2 [%5]]\n") },
        // A peer's name cannot clear the terminal, break the line or recolour it.
        { QtWarningMsg, "f", 6, QStringLiteral("name \x1b[2J\x1b[31mred\r\nfake line\x7f\u009b\u00e9"),
            QStringLiteral(
                "14:03:07:042: Warning: f: 6 [name \\x1b[2J\\x1b[31mred\\x0d\\x0afake line\\x7f\\x9b\u00e9]\n") },
    };
    for (const FormatCase& c : cases) {
        // File and category are null, as the line shows neither.
        const QMessageLogContext context(nullptr, c.line, c.function, nullptr);
        EXPECT_EQ(Vorp::logLine(static_cast<QtMsgType>(c.type), context, c.message, time), c.expected)
            << c.expected.toStdString();
    }
}

TEST(LogTest, HandlerWritesOneTimedLineToStandardOutput)
{
    CapturedStandardOutput output;
    const QMessageLogContext context("file.cpp", 57, "void Foo::bar()", "default");
    Vorp::logMessageHandler(QtWarningMsg, context, QStringLiteral("no device"));
    Vorp::logMessageHandler(QtInfoMsg, QMessageLogContext(), QString());

    const QRegularExpression expected(
        QStringLiteral("^\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d: Warning: void Foo::bar\\(\\): 57 "
                       "\\[no device\\]\n\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d: Info   : : 0 \\[\\]\n$"));
    EXPECT_TRUE(expected.match(output.text()).hasMatch()) << output.text().toStdString();
}

TEST(LogTest, FatalMessageThrowsAndWritesNothing)
{
    CapturedStandardOutput output;
    // A fatal message becomes a std::runtime_error with the bare text, and FAIL() catches the case
    // where the call returns.
    try {
        Vorp::logMessageHandler(QtFatalMsg, QMessageLogContext(), QStringLiteral("gone wrong"));
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "gone wrong");
    }
    EXPECT_TRUE(output.text().isEmpty());
}

TEST(LogTest, ClosedStandardOutputDropsMessagesSilently)
{
    // Sends out what the test runner has buffered before its descriptor is closed.
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ::close(STDOUT_FILENO);
    // With standard output closed even a fatal message is dropped, where it would otherwise throw.
    EXPECT_NO_THROW(Vorp::logMessageHandler(QtFatalMsg, QMessageLogContext(), QStringLiteral("dropped")));
    EXPECT_NO_THROW(Vorp::logMessageHandler(QtWarningMsg, QMessageLogContext(), QStringLiteral("dropped")));
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
}

TEST(LogTest, RedirectedStreamDropsLinesAndThePendingTail)
{
    std::ostringstream stream;
    {
        // Holds the stream for this block only. Once it is destroyed, the stream writes to its own
        // buffer again, as the last check shows.
        Vorp::QDebugStream redirection(stream);
        stream << "Using Ethernet Adapter : 'eth0'" << std::endl;
        stream << "one\ntwo\n";
        // put() hands over single characters while << hands over whole texts; both ways have to be
        // swallowed.
        stream.put('x');
        stream.put('\n');
        // Without a newline this text may still be pending when the redirection ends, and it must
        // not come out then either.
        stream << "pending without newline";
    }
    EXPECT_EQ(stream.str(), "");
    stream << "after";
    EXPECT_EQ(stream.str(), "after");
}
