/*
 * Diverts Qt's process-wide message handler into one shared, mutex-guarded list from construction
 * to destruction, then puts the previous handler back.
 */
#include "CapturedLog.h"

#include <mutex>

namespace MixerLinkTest {

namespace {

std::mutex logMutex;
// Guarded by logMutex.
QStringList captured;

} // namespace

CapturedLog::CapturedLog()
{
    {
        std::lock_guard<std::mutex> lock(logMutex);
        captured.clear();
    }
    // Installed only once the list is empty, so the first message caught is not wiped by the
    // clearing above.
    m_previous = qInstallMessageHandler(&CapturedLog::handle);
}

CapturedLog::~CapturedLog()
{
    qInstallMessageHandler(m_previous);
}

void CapturedLog::handle(QtMsgType, const QMessageLogContext&, const QString& message)
{
    std::lock_guard<std::mutex> lock(logMutex);
    captured.append(message);
}

QStringList CapturedLog::messages() const
{
    std::lock_guard<std::mutex> lock(logMutex);
    return captured;
}

bool CapturedLog::contains(const QString& text) const
{
    const QStringList all = messages();
    return std::any_of(all.begin(), all.end(), [&](const QString& message) { return message.contains(text); });
}

} // namespace MixerLinkTest
