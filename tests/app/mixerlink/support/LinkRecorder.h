#pragma once

#include "mixerlink/MixerLineSink.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>

namespace Vorp {
class MixerConnect;
}

namespace MixerLinkTest {

// The line sink of a link under test: records, on the user-interface thread,
// the lines handed over and the link's signals in one ordered list of events
// ("line SETD^…", "disconnected 0", "model wm16", "offline 1" …).
class LinkRecorder : public QObject, public Vorp::MixerLineSink
{
    Q_OBJECT

public:
    void watch(Vorp::MixerConnect& link);
    void dispatchLine(const QByteArray& line) override;

    QStringList events;
    QList<QByteArray> lines;
    bool offThread = false;

    bool waitFor(const QString& event, int timeoutMs = 5000) const;
    bool waitForLine(const QByteArray& line, int timeoutMs = 5000) const;
    int count(const QString& event) const { return events.count(event); }
    // Events in the order given appear in this order (others may come between).
    bool inOrder(const QStringList& expected) const;
    // The lines handed over after the first such event.
    QList<QByteArray> linesAfter(const QString& event) const;
    // The lines handed over before the first such event (all without one).
    QList<QByteArray> linesBefore(const QString& event) const;
    void clear();

private:
    QList<QByteArray> linesAmong(int from, int to) const;
};

} // namespace MixerLinkTest
