/*
 * Polls the round-trip figures of one connection and keeps them as texts. Starting turns the
 * library's measuring to the chosen connection and arms the timer; each tick asks for every figure
 * again and signals those whose text changed. The statistics must be set before a start, which
 * does nothing without them.
 */
#include "NetworkLatencyReporter.h"

#include "SpeakerModel.h"
#include "core/ProtocolLibrary.h"
#include "shell/ServiceLocator.h"

namespace Vorp {

NetworkLatencyReporter::NetworkLatencyReporter(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(false);
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, &NetworkLatencyReporter::UpdateStatsHandler);
}

void NetworkLatencyReporter::startReporting(Vexlink3::ConnectionHandle connection)
{
    if (!connection.IsValid() || m_service == nullptr || connection == m_connection)
        return;
    m_connection = connection;
    // Switched off everywhere first, so that after a move from one connection to another only the
    // new one is measured.
    m_service->SetRoundTripMeasuringForAll(false);
    m_service->SetRoundTripMeasuring(connection, true);
    if (!m_timer.isActive())
        m_timer.start();
}

void NetworkLatencyReporter::qmlStartReporting(SpeakerModel* speaker)
{
    const ServiceLocator* locator = ServiceLocator::instance();
    if (speaker == nullptr || speaker->device() == nullptr || locator == nullptr)
        return;
    startReporting(locator->connectionHandle(speaker->device()));
}

void NetworkLatencyReporter::stopReporting()
{
    m_timer.stop();
    // Without this, startReporting() would refuse the same connection next time as already
    // reported.
    m_connection = Vexlink3::ConnectionHandle();
    for (int figure = 0; figure < FigureCount; ++figure) {
        m_texts[figure].clear();
        announce(Figure(figure));
    }
}

void NetworkLatencyReporter::UpdateStatsHandler()
{
    for (int figure = 0; figure < FigureCount; ++figure) {
        const QString before = m_texts[figure];
        // Cleared before the query, so a figure the library cannot give turns empty instead of
        // staying stale: 12 gives "12ms", and a failed read after it gives an empty text and one
        // signal.
        m_texts[figure].clear();
        std::uint64_t ms = 0;
        if (m_service != nullptr && query(Figure(figure), ms))
            m_texts[figure] = QString::number(ms) + QStringLiteral("ms");
        if (m_texts[figure] != before)
            announce(Figure(figure));
    }
}

bool NetworkLatencyReporter::query(Figure figure, std::uint64_t& ms) const
{
    switch (figure) {
    case Average:
        return m_service->GetAverageRoundTrip(m_connection, ms);
    case Median:
        return m_service->GetMedianRoundTrip(m_connection, ms);
    case Minimum:
        return m_service->GetMinRoundTrip(m_connection, ms);
    case Maximum:
        return m_service->GetMaxRoundTrip(m_connection, ms);
    case FigureCount:
        break;
    }
    return false;
}

void NetworkLatencyReporter::announce(Figure figure)
{
    switch (figure) {
    case Average:
        emit avgRoundTripMSChanged();
        break;
    case Median:
        emit medRoundTripMSChanged();
        break;
    case Minimum:
        emit minRoundTripMSChanged();
        break;
    case Maximum:
        emit maxRoundTripMSChanged();
        break;
    case FigureCount:
        break;
    }
}

} // namespace Vorp
