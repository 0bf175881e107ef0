#pragma once

#include "WizardStep.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <map>
#include <memory>

namespace Vorp {

// The onboarding tips: a fixed table of steps chained into series, the step
// on show and whether the user has seen each (kept per installation in the
// settings). It has no view: the tip popup opens on showOnBoarding, shows
// the properties below and calls next, back, skip, done and hide; each
// screen decides when a step is first offered by following currentStepChanged.
class OnBoardingWizard : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString stepID READ stepID WRITE setStepID NOTIFY stepIDChanged)
    Q_PROPERTY(QString displayText READ displayText WRITE setDisplayText NOTIFY displayTextChanged)
    Q_PROPERTY(int xPosition READ xPosition WRITE setXPosition NOTIFY xPositionChanged)
    Q_PROPERTY(int yPosition READ yPosition WRITE setYPosition NOTIFY yPositionChanged)
    Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY iconChanged)
    Q_PROPERTY(bool hFlip READ hFlip WRITE setHFlip NOTIFY hFlipChanged)
    Q_PROPERTY(int displayDirection READ displayDirection WRITE setDisplayDirection NOTIFY displayDirectionChanged)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment NOTIFY alignmentChanged)
    Q_PROPERTY(bool backVisible READ backVisible WRITE setBackVisible NOTIFY backVisibleChanged)
    Q_PROPERTY(bool nextVisible READ nextVisible WRITE setNextVisible NOTIFY nextVisibleChanged)
    Q_PROPERTY(int popupWidth READ popupWidth WRITE setPopupWidth NOTIFY popupWidthChanged)
    Q_PROPERTY(int popupHeight READ popupHeight WRITE setPopupHeight NOTIFY popupHeightChanged)
    Q_PROPERTY(bool skipVisible READ skipVisible WRITE setSkipVisible NOTIFY skipVisibleChanged)
    Q_PROPERTY(bool resumeVisible READ resumeVisible WRITE setResumeVisible NOTIFY resumeVisibleChanged)
    // The object name of the scene item the step's tip points at; set before
    // stepID, so that a follower of stepIDChanged reads the new step's.
    Q_PROPERTY(QString target READ target NOTIFY targetChanged)

public:
    // The one wizard, made on the first call as a child of the application object.
    static OnBoardingWizard* instance();

    // The whole table is built, each step reading its flag; the mixer link,
    // when there is one, closes the tip when the mixer goes away.
    explicit OnBoardingWizard(QObject* parent = nullptr);
    ~OnBoardingWizard() override;

    QString stepID() const { return m_stepID; }
    QString displayText() const { return m_displayText; }
    int xPosition() const { return m_xPosition; }
    int yPosition() const { return m_yPosition; }
    QString icon() const { return m_icon; }
    bool hFlip() const { return m_hFlip; }
    int displayDirection() const { return m_displayDirection; }
    Qt::Alignment alignment() const { return m_alignment; }
    bool backVisible() const { return m_backVisible; }
    bool nextVisible() const { return m_nextVisible; }
    int popupWidth() const { return m_popupWidth; }
    int popupHeight() const { return m_popupHeight; }
    bool skipVisible() const { return m_skipVisible; }
    bool resumeVisible() const { return m_resumeVisible; }
    QString target() const { return m_target; }

public slots:
    // Makes the step current and, unless seen already, puts it on show. With
    // showSeriesAlone the buttons stay within the step's series.
    void show(const QString& stepID, bool showSeriesAlone);
    void show(const QString& stepID);
    // The popup closed: the step counts as seen and can be resumed.
    void hide();
    void next();
    void back();
    // Every step of the current series counts as seen.
    void skip();
    void resume();
    void done();
    // Every step is to be shown again.
    void reset();
    bool isStepShown(const QString& stepID);
    void setShown(const QString& stepID, bool value);
    QString getCurrentSeriesID() const;
    void handleMixerDisconnect(bool disconnected);

    void setStepID(const QString& stepID);
    void setDisplayText(const QString& displayText);
    void setXPosition(int xPosition);
    void setYPosition(int yPosition);
    void setIcon(const QString& icon);
    void setHFlip(bool hFlip);
    void setDisplayDirection(int displayDirection);
    void setAlignment(Qt::Alignment alignment);
    // These two announce every call: screens override them after show().
    void setBackVisible(bool backVisible);
    void setNextVisible(bool nextVisible);
    void setPopupWidth(int popupWidth);
    void setPopupHeight(int popupHeight);
    void setSkipVisible(bool skipVisible);
    void setResumeVisible(bool resumeVisible);

signals:
    // For the tip popup.
    void showOnBoarding();
    void hideOnBoarding();
    // For the screens that offer or follow steps.
    void currentStepChanged(const QString& currentStep);
    void doneButtonPressed(const QString& stepID);

    void stepIDChanged(const QString& stepID);
    void displayTextChanged(const QString& displayText);
    void xPositionChanged(int xPosition);
    void yPositionChanged(int yPosition);
    void iconChanged(const QString& icon);
    void hFlipChanged(bool hFlip);
    void displayDirectionChanged(int displayDirection);
    void alignmentChanged(Qt::Alignment alignment);
    void backVisibleChanged(bool backVisible);
    void nextVisibleChanged(bool nextVisible);
    void popupWidthChanged(int popupWidth);
    void popupHeightChanged(int popupHeight);
    void skipVisibleChanged(bool skipVisible);
    void resumeVisibleChanged(bool resumeVisible);
    void targetChanged(const QString& target);

private:
    WizardStep* step(const QString& stepID) const;
    bool neighbourShown(const WizardStep& current, const QString& neighbour, bool seriesAlone) const;

    std::map<QString, std::unique_ptr<WizardStep>> m_steps;
    WizardStep* m_current = nullptr;
    QString m_resumeStepID;
    bool m_seriesAlone = false;

    QString m_stepID;
    QString m_displayText;
    int m_xPosition = 0;
    int m_yPosition = 0;
    QString m_icon;
    bool m_hFlip = false;
    int m_displayDirection = 0;
    Qt::Alignment m_alignment;
    bool m_backVisible = true;
    bool m_nextVisible = true;
    int m_popupWidth = 0;
    int m_popupHeight = 0;
    bool m_skipVisible = false;
    bool m_resumeVisible = false;
    QString m_target;
};

} // namespace Vorp
