#pragma once

#include <QtCore/QString>
#include <QtCore/Qt>

namespace Vorp {

// One onboarding tip: its text and pointing icon, where the popup sits, its
// neighbours in the chain and its series. Whether the user has seen it lives
// in the default settings under "OB/" and its identifier, read and written
// through a fresh settings object each time.
class WizardStep
{
public:
    WizardStep(const QString& stepId, const QString& displayText, const QString& icon, const QString& nextStep,
        const QString& previousStep, const QString& target, const QString& series, int displayDirection,
        Qt::Alignment alignment);

    const QString& stepId() const { return m_stepId; }
    const QString& displayText() const { return m_displayText; }
    const QString& icon() const { return m_icon; }
    const QString& nextStep() const { return m_nextStep; }
    const QString& previousStep() const { return m_previousStep; }
    // The scene item the tip is meant for; the screens choose the item.
    const QString& target() const { return m_target; }
    const QString& series() const { return m_series; }
    // Degrees: 0 below the target, 180 above, -90 to its right, 90 to its left.
    int displayDirection() const { return m_displayDirection; }
    Qt::Alignment alignment() const { return m_alignment; }

    // Reads the setting again.
    bool isShown();
    // Writes the setting at once.
    void setShown(bool shown);

private:
    QString settingsKey() const;

    QString m_stepId;
    QString m_displayText;
    QString m_icon;
    QString m_nextStep;
    QString m_previousStep;
    QString m_target;
    QString m_series;
    int m_displayDirection;
    Qt::Alignment m_alignment;
    bool m_shown;
};

} // namespace Vorp
