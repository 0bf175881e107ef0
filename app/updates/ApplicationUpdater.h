#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkReply>

#include <functional>
#include <memory>

class IInstallerLauncher;
class QNetworkAccessManager;

// The application's update checker, one per process: reads the update feed,
// downloads the newest installer into the cache folder and starts it. Public
// slots only post a request; the work runs from the event loop after the
// caller has returned. The update prompt is its only view.
class ApplicationUpdater : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString applicationVersion READ applicationVersion NOTIFY applicationVersionChanged)
    Q_PROPERTY(QString latestVersion READ latestVersion NOTIFY latestVersionChanged)
    Q_PROPERTY(bool downloadInProgress READ downloadInProgress NOTIFY downloadInProgressChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(UpdateState updateState READ updateState WRITE setUpdateState NOTIFY updateStateChanged)
    Q_PROPERTY(bool validationMode READ validationMode WRITE setValidationMode NOTIFY validationModeChanged)
    Q_PROPERTY(bool isIdle READ isIdle WRITE setIsIdle NOTIFY isIdleChanged)

public:
    enum UpdateState
    {
        CheckForUpdate = 0,
        CheckingForUpdate = 1,
        DownloadUpdate = 2,
        InstallUpdate = 3
    };
    Q_ENUM(UpdateState)

    struct Options
    {
        // Starts the installer; by default the platform's, which verifies it.
        std::shared_ptr<IInstallerLauncher> launcher;
        // Ends the application once the installer runs; by default the
        // application object's quit.
        std::function<void()> quit;
        // A transfer that receives nothing for this long fails as timed out.
        int stallTimeoutMs = 60000;
    };

    // The one checker, made on the first call (owned by the application
    // object); later calls return it whatever they pass.
    static ApplicationUpdater* instance(const QString& cacheFolder = QString(),
        const QString& validationFeedUrl = QString(), const QString& productionFeedUrl = QString());

    ApplicationUpdater(const QString& cacheFolder, const QString& validationFeedUrl, const QString& productionFeedUrl,
        Options options, QObject* parent = nullptr);
    ~ApplicationUpdater() override;

    QString applicationVersion() const { return m_applicationVersion; }
    QString latestVersion() const { return m_latestVersion; }
    bool downloadInProgress() const { return m_downloadInProgress; }
    double progress() const { return m_progress; }
    UpdateState updateState() const { return m_updateState; }
    void setUpdateState(UpdateState state);
    bool validationMode() const { return m_validationMode; }
    void setValidationMode(bool validationMode);
    bool isIdle() const { return m_isIdle; }
    void setIsIdle(bool isIdle);

    // The image address of the newest version found; empty when none.
    QString downloadUrl() const { return m_downloadUrl; }
    // The installer the next install opens (or the download writes).
    QString installerPath() const { return m_installerFile.fileName(); }

    // Whether version a is newer than version b, part by part; parts that are
    // not numbers count as 0, extra parts count only when above 0.
    static bool isNewer(const QString& a, const QString& b);
    // Digits and single dots, at most 32 characters: the only versions that
    // are compared and become file names.
    static bool isVersionText(const QString& version);

    struct Revision
    {
        QString version;
        // Empty when no revision is newer than the current version.
        QString url;
    };
    // The newest of a feed's revisions ("version|address") that is newer
    // than current, with a valid version and a permitted address.
    static Revision latestRevision(const QStringList& revisions, const QString& current);

    static const QString feedParseError;
    // An installer larger than the setting "Bounds/InstallerBytes".
    static const QString installerTooLargeError;

    // Whether the prompt may open for the version: a version is offered once,
    // not again at every start (installing may never be possible here).
    Q_INVOKABLE bool offerOnce(const QString& version);

public slots:
    // Back to the start without a signal, so the next check offers the same
    // version again.
    void reset();
    void checkForUpdate(const QString& brand, const QString& family, const QString& product, const QString& productId);
    void downLoadUpdate();
    void cancelDownload();
    void installUpdate();
    void clearCache();

signals:
    void applicationVersionChanged();
    void requestCheckForUpdate();
    void requestDownloadUpdate();
    void requestInstallUpdate();
    void requestCancelDownload();
    void latestVersionWithUrl(const QString& version, const QString& imageUrl);
    // The prompt opens on it.
    void latestVersionChanged(const QString& version);
    void downloadInProgressChanged(bool downloadInProgress);
    void updateDownloaded();
    void progressChanged(double progress);
    void updateStateChanged(ApplicationUpdater::UpdateState state);
    void downloadCanceled();
    // The user-facing text of a failed check or download.
    void error(const QString& errorString);
    void checkCachedVersion();
    // A newer installer waits in the cache folder; the prompt opens on it.
    void showCachedInfo();
    void validationModeChanged(bool validationMode);
    void isIdleChanged(bool isIdle);

protected slots:
    void onRequestCheckForUpdate();
    void onRequestDownloadUpdate();
    void onRequestInstallUpdate();
    void onRequestCancelDownload();
    void onDownloadProgress(QNetworkReply* reply, qint64 bytesReceived, qint64 bytesTotal);
    void onReadyRead(QNetworkReply* reply);
    void onFinished(QNetworkReply* reply);
    void onError(QNetworkReply* reply, QNetworkReply::NetworkError errorCode);
    void onCheckForCachedVersion();

private:
    enum class Transfer
    {
        None,
        Feed,
        Download
    };

    void setLatestVersion(const QString& version, const QString& url);
    void setDownloadInProgress(bool downloadInProgress);
    void setProgress(float progress);
    QNetworkReply* startTransfer(const QUrl& url, Transfer transfer);
    static Transfer transferOf(const QNetworkReply* reply);
    static bool isOpen(const QNetworkReply* reply);
    void onStalled();
    void finishFeed();
    // False when the download failed; the error path has released the reply.
    bool finishDownload(QNetworkReply* reply);
    void release(QNetworkReply* reply);
    void chooseLatest(const QStringList& revisions);
    void deleteInstallerFile();
    // The cache folder's file of this name, or empty when the name would
    // leave the folder.
    QString cachePath(const QString& name) const;

    QString m_brand;
    QString m_family;
    QString m_product;
    QString m_productId;
    QString m_activeFeedUrl;
    QString m_validationFeedUrl;
    QString m_productionFeedUrl;
    QString m_downloadUrl;
    QString m_applicationVersion = QStringLiteral("1.1.3");
    QString m_cacheFolder;
    QNetworkAccessManager* m_networkAccessManager;
    QPointer<QNetworkReply> m_currentReply;
    QByteArray m_feedBuffer;
    QFile m_installerFile;
    qint64 m_bytesWritten = 0;
    qint64 m_largestInstaller = 0;
    QString m_latestVersion;
    bool m_downloadInProgress = false;
    double m_progress = 0.0;
    UpdateState m_updateState = CheckForUpdate;
    bool m_validationMode = false;
    bool m_isIdle = true;
    Options m_options;
    QTimer m_stallTimer;
};
