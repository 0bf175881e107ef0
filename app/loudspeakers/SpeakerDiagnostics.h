#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

namespace Vorp {

// One graded line of the Wi-Fi diagnostics: a loudspeaker's (or, numbered 0
// and named "system", the whole run's) median and largest latency in whole
// milliseconds, and their grade.
class SpeakerDiagnostics : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int number READ number WRITE setNumber NOTIFY numberChanged)
    Q_PROPERTY(QString speaker READ speaker WRITE setSpeaker NOTIFY speakerChanged)
    Q_PROPERTY(double median READ median WRITE setMedian NOTIFY medianChanged)
    Q_PROPERTY(double lmax READ lmax WRITE setLmax NOTIFY maxChanged)
    Q_PROPERTY(QString quality READ quality WRITE setQuality NOTIFY qualityChanged)

public:
    explicit SpeakerDiagnostics(QObject* parent = nullptr);
    SpeakerDiagnostics(int number, const QString& speaker, double median, double maximum, QObject* parent = nullptr);

    // "Good" up to 150 ms, "Poor" above 300 ms, else "Fair".
    static QString grade(double maximumMs);

    int number() const { return m_number; }
    QString speaker() const { return m_speaker; }
    double median() const { return m_median; }
    double lmax() const { return m_max; }
    QString quality() const { return m_quality; }

    void setNumber(int number);
    void setSpeaker(const QString& speaker);
    // Truncated to whole milliseconds; the grade stays as it was.
    void setMedian(double median);
    void setLmax(double maximum);
    void setQuality(const QString& quality);

    // The run's summary: number 0, "system", both values and their grade,
    // every property announced.
    void setSystem(double median, double maximum);
    // Number 0 and no name, silently: the screen hides the system row.
    void reset();

signals:
    void numberChanged();
    void speakerChanged();
    void medianChanged();
    void maxChanged();
    void qualityChanged();

private:
    int m_number = 0;
    QString m_speaker;
    int m_median = 0;
    int m_max = 0;
    QString m_quality;
};

} // namespace Vorp
