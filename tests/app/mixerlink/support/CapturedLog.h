#pragma once

#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

namespace MixerLinkTest {

// Collects every Qt log message of its lifetime, from any thread.
class CapturedLog
{
public:
    CapturedLog();
    ~CapturedLog();
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    QStringList messages() const;
    bool contains(const QString& text) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QtMessageHandler m_previous;
};

} // namespace MixerLinkTest
