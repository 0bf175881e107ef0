/*
 * Holds the data of one tip and mirrors its seen flag in m_shown, which takes each value read from
 * or written to the settings.
 */
#include "WizardStep.h"

#include <QtCore/QSettings>

namespace Vorp {

WizardStep::WizardStep(const QString& stepId, const QString& displayText, const QString& icon, const QString& nextStep,
    const QString& previousStep, const QString& target, const QString& series, int displayDirection,
    Qt::Alignment alignment)
    : m_stepId(stepId)
    , m_displayText(displayText)
    , m_icon(icon)
    , m_nextStep(nextStep)
    , m_previousStep(previousStep)
    , m_target(target)
    , m_series(series)
    , m_displayDirection(displayDirection)
    , m_alignment(alignment)
    , m_shown(QSettings().value(settingsKey(), false).toBool())
{ }

QString WizardStep::settingsKey() const
{
    // Step "a" has the key "OB/a". The constructor calls this while it initialises m_shown, so
    // m_stepId must stay declared before m_shown.
    return QStringLiteral("OB/") + m_stepId;
}

bool WizardStep::isShown()
{
    m_shown = QSettings().value(settingsKey(), false).toBool();
    return m_shown;
}

void WizardStep::setShown(bool shown)
{
    m_shown = shown;
    QSettings().setValue(settingsKey(), shown);
}

} // namespace Vorp
