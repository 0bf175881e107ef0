/*
 * Lets a test play the updater's side of the update prompt. A setter stores the new value before
 * it emits the matching signal, so a slot that reads the property back sees the value just
 * announced. In the other direction, the invokable methods append a line to one call list that the
 * test reads, except the one that answers whether a version is new.
 */
#pragma once

#include <QtCore/QObject>
#include <QtCore/QStringList>

// Stands for the application updater in the scene: the members the main
// window uses, set by hand, and the calls it makes, recorded.
class FakeUpdater : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isIdle MEMBER isIdle NOTIFY isIdleChanged)
    Q_PROPERTY(double progress MEMBER progress NOTIFY progressChanged)
    Q_PROPERTY(int updateState MEMBER updateState NOTIFY updateStateChanged)
    Q_PROPERTY(QString latestVersion MEMBER latestVersion NOTIFY latestVersionChanged)
    Q_PROPERTY(bool validationMode MEMBER validationMode NOTIFY validationModeChanged)

public:
    Q_INVOKABLE void checkForUpdate(
        const QString& brand, const QString& family, const QString& product, const QString& productId)
    {
        calls << QStringLiteral("checkForUpdate %1 %2 %3 %4").arg(brand, family, product, productId);
    }
    Q_INVOKABLE void downLoadUpdate() { calls << QStringLiteral("downLoadUpdate"); }
    Q_INVOKABLE void installUpdate() { calls << QStringLiteral("installUpdate"); }
    Q_INVOKABLE void reset() { calls << QStringLiteral("reset"); }
    // Returns true the first time a version comes in and false for a repeat, so 1.2, 1.2, 1.3
    // gives true, false, true. It adds nothing to calls, so a test that checks the last call is
    // not disturbed by it.
    Q_INVOKABLE bool offerOnce(const QString& version)
    {
        if (offered.contains(version))
            return false;
        offered << version;
        return true;
    }

    // Emits even when the state is unchanged, while a write through the property notifies on a
    // change.
    void setState(int state)
    {
        updateState = state;
        emit updateStateChanged(state);
    }
    void setIdle(bool idle)
    {
        isIdle = idle;
        emit isIdleChanged(idle);
    }
    void setProgress(double value)
    {
        progress = value;
        emit progressChanged(value);
    }
    void offer(const QString& version)
    {
        latestVersion = version;
        emit latestVersionChanged(version);
    }

    bool isIdle = true;
    double progress = 0.0;
    int updateState = 0;
    QString latestVersion;
    bool validationMode = false;
    QStringList calls;
    QStringList offered;

signals:
    void isIdleChanged(bool isIdle);
    void progressChanged(double progress);
    void updateStateChanged(int state);
    void latestVersionChanged(const QString& version);
    void validationModeChanged(bool validationMode);
    void showCachedInfo();
    void error(const QString& errorString);
};
