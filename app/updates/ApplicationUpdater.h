#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>

// The application's update checker, one per process. Declared early with what
// the entry function and the scene call: without a configured feed it never
// finds an update, and downloading is its own issue's.
class ApplicationUpdater : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool validationMode READ validationMode WRITE setValidationMode NOTIFY validationModeChanged)
    Q_PROPERTY(bool isIdle READ isIdle NOTIFY isIdleChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(UpdateState updateState READ updateState NOTIFY updateStateChanged)
    Q_PROPERTY(QString latestVersion READ latestVersion NOTIFY latestVersionChanged)

public:
    enum UpdateState
    {
        DownloadUpdate,
        InstallUpdate
    };
    Q_ENUM(UpdateState)

    // The one checker, made on the first call; the constructor makes the
    // update folder. Later calls return it whatever they pass.
    static ApplicationUpdater* instance(
        const QString& updateFolder = QString(), const QUrl& testFeed = QUrl(), const QUrl& releaseFeed = QUrl());

    bool validationMode() const { return m_validationMode; }
    void setValidationMode(bool validationMode);
    bool isIdle() const { return true; }
    double progress() const { return 0.0; }
    UpdateState updateState() const { return DownloadUpdate; }
    QString latestVersion() const { return QString(); }
    QUrl testFeed() const { return m_testFeed; }
    QUrl releaseFeed() const { return m_releaseFeed; }

    Q_INVOKABLE void checkForUpdate(
        const QString& brand, const QString& family, const QString& product, const QString& platform);
    Q_INVOKABLE void downLoadUpdate() { }
    Q_INVOKABLE void installUpdate() { }
    Q_INVOKABLE void reset() { }

signals:
    void validationModeChanged(bool validationMode);
    void isIdleChanged();
    void progressChanged();
    void updateStateChanged(UpdateState state);
    void latestVersionChanged();
    void showCachedInfo();

private:
    ApplicationUpdater(const QString& updateFolder, const QUrl& testFeed, const QUrl& releaseFeed);

    QUrl m_testFeed;
    QUrl m_releaseFeed;
    bool m_validationMode = false;
};
