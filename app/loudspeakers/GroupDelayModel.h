#pragma once

#include <QtCore/QObject>

namespace Vorp {

class SpeakersModeModel;

// The delay control of the selected mains or subwoofers: read from the
// first loudspeaker of the selected combined group, written to every
// loudspeaker of the selected group.
class GroupDelayModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double delay READ delay WRITE setDelay NOTIFY delayChanged)
    Q_PROPERTY(QString delayString READ delayString NOTIFY delayChanged)
    Q_PROPERTY(bool bypassed READ bypassed WRITE setBypassed NOTIFY bypassedChanged)

public:
    explicit GroupDelayModel(SpeakersModeModel* systemModel, QObject* parent = nullptr);

    double delay() const;
    void setDelay(double delay);
    // The delay's text with each "/" on a line of its own.
    QString delayString() const;
    bool bypassed() const;
    void setBypassed(bool bypassed);

signals:
    void delayChanged();
    void bypassedChanged();

private:
    SpeakersModeModel* m_systemModel;
};

} // namespace Vorp
