/*
 * Holds one row of latency results as whole milliseconds and tells bound views when a value
 * changes. The constructor and setSystem() grade the maximum after it has been truncated, so 150.9
 * is stored as 150 and counts as Good. The single setters never regrade; a caller that changes the
 * maximum alone sets the quality itself.
 */
#include "SpeakerDiagnostics.h"

namespace Vorp {

SpeakerDiagnostics::SpeakerDiagnostics(QObject* parent)
    : QObject(parent)
{ }

SpeakerDiagnostics::SpeakerDiagnostics(
    int number, const QString& speaker, double median, double maximum, QObject* parent)
    : QObject(parent)
    , m_number(number)
    , m_speaker(speaker)
    , m_median(int(median))
    , m_max(int(maximum))
    , m_quality(grade(m_max))
{ }

QString SpeakerDiagnostics::grade(double maximumMs)
{
    if (maximumMs <= 150)
        return QStringLiteral("Good");
    if (maximumMs > 300)
        return QStringLiteral("Poor");
    return QStringLiteral("Fair");
}

void SpeakerDiagnostics::setNumber(int number)
{
    if (number == m_number)
        return;
    m_number = number;
    emit numberChanged();
}

void SpeakerDiagnostics::setSpeaker(const QString& speaker)
{
    if (speaker == m_speaker)
        return;
    m_speaker = speaker;
    emit speakerChanged();
}

void SpeakerDiagnostics::setMedian(double median)
{
    // Compared after truncation: going from 42.1 to 42.9 changes nothing and emits nothing.
    if (int(median) == m_median)
        return;
    m_median = int(median);
    emit medianChanged();
}

void SpeakerDiagnostics::setLmax(double maximum)
{
    if (int(maximum) == m_max)
        return;
    m_max = int(maximum);
    emit maxChanged();
}

void SpeakerDiagnostics::setQuality(const QString& quality)
{
    if (quality == m_quality)
        return;
    m_quality = quality;
    emit qualityChanged();
}

void SpeakerDiagnostics::setSystem(double median, double maximum)
{
    m_number = 0;
    m_speaker = QStringLiteral("system");
    m_median = int(median);
    m_max = int(maximum);
    m_quality = grade(m_max);
    // The signals wait until all five fields are stored, so a handler that reads another property
    // sees the same run.
    emit numberChanged();
    emit speakerChanged();
    emit medianChanged();
    emit maxChanged();
    emit qualityChanged();
}

void SpeakerDiagnostics::reset()
{
    m_number = 0;
    m_speaker.clear();
}

} // namespace Vorp
