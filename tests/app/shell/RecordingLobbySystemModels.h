/*
 * Stands in for the real mixer and loudspeaker models, so a test can steer what the saved-systems
 * list sees and read back what it asked for. The getters answer from public fields, which the set
 * functions change together. The commands just append a line of text to calls and leave the state
 * alone: after connectToDevice() the mixer is still as disconnected as before, until the test says
 * otherwise. Tests compare calls with the expected lines, order included, and clear it to leave
 * out the calls of their preparation.
 */
#pragma once

#include "shell/LobbySystemModels.h"

#include <QtCore/QStringList>

namespace QuillonAppTest {

// The mixer and loudspeaker models as the saved-systems list sees them: the
// state a test sets, and every call recorded as one line in order.
class RecordingLobbySystemModels : public Vorp::LobbySystemModels
{
    Q_OBJECT

public:
    // The states a table of cases names.
    void setDisconnected()
    {
        offline = false;
        disconnected = true;
        setWm(0);
    }
    void setOffline(int type)
    {
        // An offline mixer counts as disconnected as well, but unlike in setDisconnected() it has
        // a type.
        offline = true;
        disconnected = true;
        setWm(type);
    }
    void setConnected(int type)
    {
        offline = false;
        disconnected = false;
        setWm(type);
    }
    void setWm(int type)
    {
        // The type is used as the position in this table, so it must be 0 to 3: type 2 gives
        // "wm16", type 0 the empty word. Setting number and word together keeps wmModel(),
        // wmModelString() and wmModelKey() in agreement.
        static const char* const words[] = { "", "wm12", "wm16", "wm24" };
        wm = type;
        word = QString::fromLatin1(words[type]);
    }
    // The mixer announces a new model word.
    void announce(int type)
    {
        // The state changes before the signal, so a slot that asks for the type while handling it
        // gets the new one. setWm() alone emits nothing.
        setWm(type);
        emit wmModelStringChanged(word);
    }

    bool mixerInOfflineMode() const override { return offline; }
    bool mixerIsDisconnected() const override { return disconnected; }
    int wmModel() const override { return wm; }
    QString wmModelString() const override { return word; }
    QByteArray wmModelKey() const override { return word.toLatin1(); }
    bool mixerSwitchSuperseded() const override { return superseded; }

    void mixerLoadSystemData(const QString& path) override { record("mixer.loadSystemData", path); }
    void mixerFinishLoading(const QString& path, int type, bool reset) override
    {
        calls.append(QStringLiteral("mixer.finishLoading(%1, %2, %3)")
                         .arg(path)
                         .arg(type)
                         .arg(reset ? QStringLiteral("true") : QStringLiteral("false")));
    }
    void mixerSaveSystemData() override { calls.append(QStringLiteral("mixer.saveSystemData()")); }
    void mixerSendSystemData(const QString& path) override { record("mixer.sendSystemData", path); }
    void mixerSetSystemPath(const QString& path) override { record("mixer.setSystemPath", path); }
    void connectToDevice(const QString& ipAddress, const QString& model) override
    {
        calls.append(QStringLiteral("mixer.connectToDevice(%1, %2)").arg(ipAddress, model));
    }
    void connectToLastDeviceConnected() override
    {
        calls.append(QStringLiteral("mixer.connectToLastDeviceConnected()"));
    }
    void simulateWmType(int type) override { calls.append(QStringLiteral("mixer.simulateWmType(%1)").arg(type)); }
    void setFxVenueType(int venueType) override
    {
        calls.append(QStringLiteral("mixer.setFxVenueType(%1)").arg(venueType));
    }
    void speakersLoadSystemData(const QString& path) override { record("speakers.loadSystemData", path); }
    void speakersFinishLoading(const QString& path) override { record("speakers.finishLoading", path); }
    void speakersSaveSystemData() override { calls.append(QStringLiteral("speakers.saveSystemData()")); }
    // Recorded under the same name as the overload without a path; the text between the
    // parentheses tells the two apart.
    void speakersSaveSystemData(const QString& path) override { record("speakers.saveSystemData", path); }
    void syncSend(bool send) override
    {
        calls.append(send ? QStringLiteral("mixer.syncSend(true)") : QStringLiteral("mixer.syncSend(false)"));
    }
    void disconnectTimeElapsed() override { calls.append(QStringLiteral("mixer.disconnectTimeElapsed()")); }

    // The starting values match setDisconnected(), so a test that sets nothing has no mixer.
    bool offline = false;
    bool disconnected = true;
    int wm = 0;
    QString word;
    // A later switch than the one announcing is on its way.
    bool superseded = false;
    QStringList calls;

private:
    void record(const char* call, const QString& path)
    {
        calls.append(QStringLiteral("%1(%2)").arg(QLatin1String(call), path));
    }
};

} // namespace QuillonAppTest
