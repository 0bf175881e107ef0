/*
 * Fetches one URL at a time into memory through a network manager shared by all downloaders.
 * startDownload clears the old state, issues the GET and makes the reply current; the reply's
 * signals then arrive through the event loop and drive progress, state and the final report. The
 * handlers ignore a sender that is not m_reply, so dropping the reply silences it. A network error
 * yields its text from onError, while finished(false) comes from onFinished.
 */
#include "FileDownloader.h"

#include <QtCore/QDebug>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkProxyFactory>
#include <QtNetwork/QNetworkRequest>

namespace Vorp {

FileDownloader::FileDownloader(QObject* parent)
    : QObject(parent)
{
    manager(parent);
    // Applies to the whole application, not just to this manager.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    connect(this, &FileDownloader::requestCancelDownload, this, &FileDownloader::cancelDownload, Qt::QueuedConnection);
}

FileDownloader::~FileDownloader()
{
    dropReply(true);
}

QNetworkAccessManager* FileDownloader::manager(QObject* parent)
{
    // One manager for every downloader; made again should its parent go.
    static QPointer<QNetworkAccessManager> shared;
    if (!shared)
        shared = new QNetworkAccessManager(parent);
    return shared;
}

// The numbers are QNetworkReply::NetworkError values. A 404 answer arrives as 203, for example,
// and a code without a case, such as 99, gets the default text.
QString FileDownloader::errorText(QNetworkReply::NetworkError code)
{
    switch (static_cast<int>(code)) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 8:
    case 9:
    case 101:
    case 102:
    case 103:
        return QStringLiteral("Failed to connect to server. Please check your internet connection and try again.");
    case 4:
    case 104:
        return QStringLiteral("The connection timed out. Please check your internet connection and try again.");
    case 5:
        return QStringLiteral("The operation was canceled.");
    case 105:
    case 201:
    case 202:
    case 204:
        return QStringLiteral(
            "Proxy authentication failed. Please disable the firewall or connect to an open network.");
    case 203:
    case 205:
    case 206:
    case 207:
        return QStringLiteral(
            "The content requested was not found in the remote server. Please contact customer care.");
    case 7:
    case 301:
    case 302:
    case 399:
    case 401:
    case 402:
    case 403:
        return QStringLiteral("The server is temporarily unable to handle the request at this time. Please try "
                              "again after sometime.");
    default:
        return QStringLiteral("Unknown network error. Please check your internet connection and try again.");
    }
}

QString FileDownloader::tooLargeText()
{
    return QStringLiteral("The file on the server is too large.");
}

void FileDownloader::setDownloadState(DownloadState state)
{
    const bool wasIdle = isIdle();
    m_downloadState = state;
    emit downloadStateChanged(state);
    // Going from Init to Error keeps the object idle and sends no isIdleChanged, while Downloading
    // sends it even when a download was already running.
    if (wasIdle != isIdle() || state == Downloading)
        emit isIdleChanged(isIdle());
}

void FileDownloader::setDownloadInProgress(bool inProgress)
{
    m_downloadInProgress = inProgress;
    emit downloadInProgressChanged(inProgress);
}

void FileDownloader::setProgress(float progress)
{
    m_progress = progress;
    emit progressChanged(progress);
}

void FileDownloader::dropReply(bool abort)
{
    if (!m_reply)
        return;
    // The member is cleared and the signals are cut before the abort, because abort() makes the
    // reply emit finished. Deletion is deferred, as this can run inside a slot handling that very
    // reply.
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    if (abort)
        reply->abort();
    reply->deleteLater();
}

void FileDownloader::reset()
{
    dropReply(true);
    m_url.clear();
    m_data.clear();
    setDownloadInProgress(false);
    setProgress(0);
    setDownloadState(Init);
}

void FileDownloader::startDownload(const QString& serverUrl)
{
    reset();
    m_url = serverUrl;
    setDownloadInProgress(true);
    setDownloadState(Downloading);
    QNetworkReply* reply = manager(parent())->get(QNetworkRequest(QUrl(serverUrl)));
    m_reply = reply;
    // Queued, so that even a request failing at once reports only after this method has returned.
    connect(reply, &QNetworkReply::downloadProgress, this, &FileDownloader::onDownloadProgress, Qt::QueuedConnection);
    connect(reply, &QNetworkReply::finished, this, &FileDownloader::onFinished, Qt::QueuedConnection);
    connect(reply, &QNetworkReply::errorOccurred, this, &FileDownloader::onError, Qt::QueuedConnection);
}

void FileDownloader::cancelDownload()
{
    // Without a current reply the state stays, so a late cancel does not turn Finished into
    // Cancelled.
    if (!m_reply)
        return;
    dropReply(true);
    setDownloadInProgress(false);
    setDownloadState(Cancelled);
}

void FileDownloader::failTooLarge()
{
    qWarning().noquote() << "Download of" << m_url << "stopped: more than" << m_maxBytes << "bytes";
    // The reply goes first, so its abort cannot lead to a second finished(false) from onFinished.
    dropReply(true);
    setDownloadInProgress(false);
    setDownloadState(Error);
    emit error(tooLargeText());
    emit finished(false);
}

void FileDownloader::onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    if (!m_reply || sender() != m_reply)
        return;
    // An announced total above the limit stops the download early. Under the default limit exactly
    // 16777216 bytes still pass; one more does not.
    if (bytesReceived > m_maxBytes || bytesTotal > m_maxBytes) {
        failTooLarge();
        return;
    }
    // A total of 0 would divide by zero. 4 MiB received of 16 MiB sets 25.
    if (bytesTotal != 0 && m_reply->url().toString() == m_url)
        setProgress(static_cast<float>(bytesReceived) / static_cast<float>(bytesTotal) * 100.0f);
}

void FileDownloader::onFinished()
{
    if (!m_reply || sender() != m_reply)
        return;
    QNetworkReply* reply = m_reply;
    setDownloadInProgress(false);
    if (reply->error() != QNetworkReply::NoError) {
        dropReply(false);
        setDownloadState(Error);
        emit finished(false);
        return;
    }
    if (reply->url().toString() != m_url) {
        dropReply(false);
        return;
    }
    // Checked again because progress reports are queued and need not have covered the last bytes.
    if (reply->bytesAvailable() > m_maxBytes) {
        failTooLarge();
        return;
    }
    // The bytes are stored before finished(true), so its receivers can read them, and the reply is
    // dropped first so that a receiver may start another download.
    m_data = reply->readAll();
    dropReply(false);
    setDownloadState(Finished);
    emit finished(true);
}

// The reply stays current here, since onFinished still has to drop it and emit finished(false).
void FileDownloader::onError(QNetworkReply::NetworkError errorCode)
{
    if (!m_reply || sender() != m_reply)
        return;
    setDownloadState(Error);
    emit error(errorText(errorCode));
}

} // namespace Vorp
