/*
 * Puts a Qt message handler in place for an object's lifetime and hands back to the previous one
 * at its end. The collected texts are in one static list, which each new capture empties, so
 * captures should not overlap.
 */
#pragma once

#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

namespace QuillonAppTest {

// Collects the Qt log messages of its lifetime, one text per message.
class LogCapture
{
public:
    LogCapture()
    {
        lines().clear();
        // Qt takes a plain function pointer, so the lambda cannot capture the object and has to
        // reach the list through a static method.
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { lines().append(text); });
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    // A copy would put the previous handler back a second time when it is destroyed.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    static QStringList& lines()
    {
        static QStringList captured;
        return captured;
    }

    bool contains(const QString& text) const
    {
        for (const QString& line : lines()) {
            if (line.contains(text))
                return true;
        }
        return false;
    }

private:
    QtMessageHandler m_previous;
};

} // namespace QuillonAppTest
