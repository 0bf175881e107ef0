#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtNetwork/QNetworkReply>

class QNetworkAccessManager;

namespace Vorp {

// One HTTP GET at a time into memory, with progress, cancel, a state and the
// error texts the firmware screen shows. A body larger than the limit ends
// the download as failed.
class FileDownloader : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool downloadInProgress READ downloadInProgress NOTIFY downloadInProgressChanged)
    Q_PROPERTY(float progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(DownloadState downloadState READ downloadState WRITE setDownloadState NOTIFY downloadStateChanged)
    Q_PROPERTY(bool isIdle READ isIdle NOTIFY isIdleChanged)

public:
    enum DownloadState
    {
        Init = 0,
        Downloading,
        Error,
        Finished,
        Cancelled
    };
    Q_ENUM(DownloadState)

    explicit FileDownloader(QObject* parent = nullptr);
    ~FileDownloader() override;

    bool downloadInProgress() const { return m_downloadInProgress; }
    float progress() const { return m_progress; }
    DownloadState downloadState() const { return m_downloadState; }
    void setDownloadState(DownloadState state);
    bool isIdle() const { return m_downloadState != Downloading; }
    QByteArray downloadedData() const { return m_data; }

    void setMaxBytes(qint64 maxBytes) { m_maxBytes = maxBytes; }
    // Clears the URL, the bytes and the progress; aborts a download under way
    // without a report.
    void reset();

    // The user's text for a network error.
    static QString errorText(QNetworkReply::NetworkError code);
    static QString tooLargeText();

public slots:
    void startDownload(const QString& serverUrl);
    // A cancelled download reports nothing more.
    void cancelDownload();

signals:
    void downloadInProgressChanged(bool downloadInProgress);
    void progressChanged(float progress);
    void downloadStateChanged(Vorp::FileDownloader::DownloadState state);
    void downloadCanceled();
    // The text for the screen.
    void error(const QString& errorString);
    void isIdleChanged(bool isIdle);
    void requestCancelDownload();
    // The manager takes the bytes, or the failure.
    void finished(bool wasSuccessful);

protected slots:
    void onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void onFinished();
    void onError(QNetworkReply::NetworkError errorCode);

private:
    void setDownloadInProgress(bool inProgress);
    void setProgress(float progress);
    // Drops the current reply: no more of its reports reach this object.
    void dropReply(bool abort);
    void failTooLarge();

    static QNetworkAccessManager* manager(QObject* parent);

    QPointer<QNetworkReply> m_reply;
    QByteArray m_data;
    bool m_downloadInProgress = false;
    float m_progress = 0;
    DownloadState m_downloadState = Init;
    QString m_url;
    qint64 m_maxBytes = 16 * 1024 * 1024;
};

} // namespace Vorp
