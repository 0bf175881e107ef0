#pragma once

#include "transport/ConnectionHandle.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <cstdint>

namespace Vexlink3 {
class IReplyArrived;
}

namespace Vorp {

class SpeakerModel;

// The round-trip statistics of one loudspeaker connection as texts, read
// again every 500 ms. The application object hands it the library's
// statistics while networking runs; no screen shows the texts today.
class NetworkLatencyReporter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString avgRoundTripMS READ avgRoundTripMS NOTIFY avgRoundTripMSChanged)
    Q_PROPERTY(QString medRoundTripMS READ medRoundTripMS NOTIFY medRoundTripMSChanged)
    Q_PROPERTY(QString minRoundTripMS READ minRoundTripMS NOTIFY minRoundTripMSChanged)
    Q_PROPERTY(QString maxRoundTripMS READ maxRoundTripMS NOTIFY maxRoundTripMSChanged)

public:
    explicit NetworkLatencyReporter(QObject* parent = nullptr);

    QString avgRoundTripMS() const { return m_texts[Average]; }
    QString medRoundTripMS() const { return m_texts[Median]; }
    QString minRoundTripMS() const { return m_texts[Minimum]; }
    QString maxRoundTripMS() const { return m_texts[Maximum]; }

    // The library's round-trip statistics while networking runs; null after.
    // The caller stops reporting first, so no read reaches a stopped library.
    void setLatencyService(Vexlink3::IReplyArrived* service) { m_service = service; }
    Vexlink3::IReplyArrived* latencyService() const { return m_service; }
    Vexlink3::ConnectionHandle reportedConnection() const { return m_connection; }
    // 500 ms unless a test shortens it.
    void setUpdateInterval(int msec) { m_timer.setInterval(msec); }

    // A null handle, no statistics or the handle already reported: nothing.
    void startReporting(Vexlink3::ConnectionHandle connection);
    Q_INVOKABLE void qmlStartReporting(Vorp::SpeakerModel* speaker);

public slots:
    void stopReporting();
    void UpdateStatsHandler();

signals:
    void avgRoundTripMSChanged();
    void medRoundTripMSChanged();
    void minRoundTripMSChanged();
    void maxRoundTripMSChanged();

private:
    enum Figure
    {
        Average,
        Median,
        Minimum,
        Maximum,
        FigureCount
    };
    void announce(Figure figure);
    bool query(Figure figure, std::uint64_t& ms) const;

    Vexlink3::IReplyArrived* m_service = nullptr;
    Vexlink3::ConnectionHandle m_connection;
    QTimer m_timer;
    QString m_texts[FigureCount];
};

} // namespace Vorp
