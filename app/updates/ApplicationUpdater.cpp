/*
 * Finds a newer release in an update feed, downloads its installer into a cache folder and hands
 * it to a launcher before quitting. Public calls emit request signals that are connected queued,
 * so the work runs later from the event loop and is reported through the update state, progress
 * and idle signals. A transfer goes through startTransfer, then onReadyRead, and ends in
 * onFinished or onError, both of which lead to release, where the updater becomes idle again. The
 * download address and latest version set by the feed check are what the download step uses, and
 * m_installerFile names the file that the install step opens. A failed transfer, unless it was a
 * plain cancel, falls back to an installer already in the cache.
 */
#include "ApplicationUpdater.h"

#include "IInstallerLauncher.h"
#include "LinuxInstallerLauncher.h"
#include "UpdateFeed.h"
#include "core/AtomicFile.h"
#include "core/Endpoints.h"
#include "core/InputBounds.h"
#include "core/JsonFile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>
#include <QtCore/QtDebug>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkProxyFactory>
#include <QtNetwork/QNetworkRequest>

namespace {

// Names of dynamic properties set on a reply. The handlers run queued, so the kind of transfer and
// the reason for an abort travel with the reply itself and cannot be mixed up with those of a
// later transfer.
const char* const transferKey = "updater.transfer";
const char* const stalledKey = "updater.stalled";
const char* const tooLargeKey = "updater.tooLarge";
const char* const unwrittenKey = "updater.unwritten";
const char* const releasedKey = "updater.released";
const QString installerSuffix = QStringLiteral(".exe");
// A download in progress has this ending, so onCheckForCachedVersion, which looks for names ending
// in .exe, passes over an unfinished file.
const QString partialSuffix = QStringLiteral(".tmp");
// A feed is a few revisions; anything this large is not one.
constexpr int largestFeed = 16 * 1024 * 1024;

// Groups network codes by the advice the user gets. onError may pass a substitute code, such as
// TimeoutError for a stalled transfer, and UnknownNetworkError falls to the default text.
QString errorText(QNetworkReply::NetworkError code)
{
    switch (code) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
        return QStringLiteral(
            "Failed to connect to update server. Please check your internet connection and try again.");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return QStringLiteral("The connection timed out. Please check your internet connection and try again.");
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("The operation was canceled.");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
        return QStringLiteral("The server is temporarily unable to handle the request at this time. Please try "
                              "again after sometime.");
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::AuthenticationRequiredError:
        return QStringLiteral(
            "Proxy authentication failed. Please disable the firewall or connect to an open network.");
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
        return QStringLiteral(
            "The content requested was not found in the remote server. Please contact customer care.");
    default:
        return QStringLiteral("Unknown network error. Please check your internet connection and try again.");
    }
}

// Strict parsing turns a malformed address into an invalid QUrl instead of repairing it, so the
// check judges the text as the feed gave it.
bool isWebAddress(const QString& text)
{
    return Vorp::Endpoints::isPermitted(QUrl(text, QUrl::StrictMode));
}

// Write permission is added first because a read-only file cannot be deleted on Windows. The
// result is not reported, so a file that could not be removed stays without notice.
void removeWritable(const QString& path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    QFile::remove(path);
}

// Returns bare names, not paths, so callers join them to the folder again. Hidden files are
// included and subfolders are left out.
QStringList cacheFiles(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
}

// The size a finished download had, kept beside its installer.
QString sizeRecordPath(const QString& installer)
{
    return installer + QStringLiteral(".size");
}

// For a 1.2.0.exe of 52428800 bytes, 1.2.0.exe.size gets a JSON object whose size is 52428800.
// False means the record was not written, and finishDownload then gives up the installer, since
// isWholeInstaller would reject it later.
bool recordSize(const QString& installer, qint64 size)
{
    return Vorp::AtomicFile::writeWhole(
               sizeRecordPath(installer), QJsonDocument(QJsonObject { { "size", size } }).toJson())
        == Vorp::AtomicFile::WriteStatus::Written;
}

// A cached installer counts only at the size its download ended with: one
// cut short or changed since is removed, not offered.
bool isWholeInstaller(const QString& installer)
{
    const Vorp::JsonFile::ReadResult record = Vorp::JsonFile::read(sizeRecordPath(installer));
    const QJsonValue size = record.document.object().value(QStringLiteral("size"));
    // A missing record or one without a size yields a value that is not a double, so an installer
    // with no usable record is treated like one of the wrong size.
    if (size.isDouble() && static_cast<qint64>(size.toDouble()) == QFileInfo(installer).size())
        return true;
    qWarning() << "Update: the cached installer is not the one downloaded and is removed:" << installer;
    removeWritable(installer);
    removeWritable(sizeRecordPath(installer));
    return false;
}

} // namespace

// Also reported when the feed grows past largestFeed, not just when it cannot be parsed.
const QString ApplicationUpdater::feedParseError = QStringLiteral("Failed to parse the server xml file.");
const QString ApplicationUpdater::installerTooLargeError
    = QStringLiteral("The update is larger than the largest download allowed.");

bool ApplicationUpdater::offerOnce(const QString& version)
{
    const QString key = QStringLiteral("ApplicationUpdater/OfferedVersion");
    QSettings settings;
    if (version.isEmpty() || settings.value(key).toString() == version)
        return false;
    settings.setValue(key, version);
    return true;
}

ApplicationUpdater* ApplicationUpdater::instance(
    const QString& cacheFolder, const QString& validationFeedUrl, const QString& productionFeedUrl)
{
    // The application object owns the updater and deletes it, which clears this pointer instead of
    // leaving it dangling. The arguments count when an updater is created; later calls return the
    // existing one and ignore them.
    static QPointer<ApplicationUpdater> updater;
    if (updater.isNull()) {
        updater = new ApplicationUpdater(
            cacheFolder, validationFeedUrl, productionFeedUrl, Options {}, QCoreApplication::instance());
    }
    return updater;
}

ApplicationUpdater::ApplicationUpdater(const QString& cacheFolder, const QString& validationFeedUrl,
    const QString& productionFeedUrl, Options options, QObject* parent)
    : QObject(parent)
    , m_activeFeedUrl(productionFeedUrl)
    , m_validationFeedUrl(validationFeedUrl)
    , m_productionFeedUrl(productionFeedUrl)
    , m_cacheFolder(cacheFolder)
    , m_networkAccessManager(new QNetworkAccessManager(this))
    , m_options(std::move(options))
{
    qRegisterMetaType<UpdateState>();
    // Options left empty get working defaults here, so onRequestInstallUpdate can call the
    // launcher and quit without testing them.
    if (!m_options.launcher)
        m_options.launcher = std::make_shared<LinuxInstallerLauncher>();
    if (!m_options.quit)
        m_options.quit = [] { QCoreApplication::quit(); };
    if (!m_cacheFolder.isEmpty())
        QDir().mkpath(m_cacheFolder);
    // This applies to the whole application, not just to this network manager.
    QNetworkProxyFactory::setUseSystemConfiguration(true);

    // Single shot, restarted whenever data or progress arrives: it measures the silence since the
    // last sign of life, not the length of the whole transfer.
    m_stallTimer.setSingleShot(true);
    m_stallTimer.setInterval(m_options.stallTimeoutMs);
    connect(&m_stallTimer, &QTimer::timeout, this, &ApplicationUpdater::onStalled);

    // Queued, so the public methods return before any work starts and listeners are not called
    // back from inside the request.
    connect(this, &ApplicationUpdater::requestCheckForUpdate, this, &ApplicationUpdater::onRequestCheckForUpdate,
        Qt::QueuedConnection);
    connect(this, &ApplicationUpdater::requestDownloadUpdate, this, &ApplicationUpdater::onRequestDownloadUpdate,
        Qt::QueuedConnection);
    connect(this, &ApplicationUpdater::requestInstallUpdate, this, &ApplicationUpdater::onRequestInstallUpdate,
        Qt::QueuedConnection);
    connect(this, &ApplicationUpdater::requestCancelDownload, this, &ApplicationUpdater::onRequestCancelDownload,
        Qt::QueuedConnection);
    connect(this, &ApplicationUpdater::checkCachedVersion, this, &ApplicationUpdater::onCheckForCachedVersion,
        Qt::QueuedConnection);
}

ApplicationUpdater::~ApplicationUpdater() = default;

// Accepts groups of digits joined by single dots, up to 32 characters: 1.10.3 passes, while 1..2,
// 1.2-beta and an empty text do not. Callers rely on this before a version from the feed becomes
// part of a file name.
bool ApplicationUpdater::isVersionText(const QString& version)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    return version.size() <= 32 && pattern.match(version).hasMatch();
}

// Compares part by part as numbers, so 1.10 is newer than 1.9 although it sorts lower as text.
// Equal versions are not newer than each other.
bool ApplicationUpdater::isNewer(const QString& a, const QString& b)
{
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    int i = 0;
    for (; i < left.size() && i < right.size(); ++i) {
        const qlonglong l = left[i].toLongLong();
        const qlonglong r = right[i].toLongLong();
        if (l != r)
            return l > r;
    }
    // With the common parts equal, extra parts of a count just when one is above zero: 1.2.1 is
    // newer than 1.2, but 1.2.0 is not. Extra parts of b can never make a newer, so they need no
    // loop.
    for (; i < left.size(); ++i) {
        if (left[i].toLongLong() > 0)
            return true;
    }
    return false;
}

QString ApplicationUpdater::cachePath(const QString& name) const
{
    const QDir folder(m_cacheFolder);
    const QString path = folder.filePath(name);
    // A name that leads out of the cache folder or into a subfolder gives an empty path, which
    // callers must treat as a refusal.
    if (QFileInfo(path).absoluteDir() != QDir(folder.absolutePath()))
        return QString();
    return path;
}

// Emits even when the state is unchanged, unlike setIsIdle, so listeners may be told the same
// state several times in one transfer.
void ApplicationUpdater::setUpdateState(UpdateState state)
{
    m_updateState = state;
    emit updateStateChanged(state);
}

void ApplicationUpdater::setValidationMode(bool validationMode)
{
    if (m_validationMode == validationMode)
        return;
    m_validationMode = validationMode;
    m_activeFeedUrl = validationMode ? m_validationFeedUrl : m_productionFeedUrl;
    setUpdateState(CheckForUpdate);
    emit validationModeChanged(validationMode);
}

void ApplicationUpdater::setIsIdle(bool isIdle)
{
    if (m_isIdle == isIdle)
        return;
    m_isIdle = isIdle;
    emit isIdleChanged(isIdle);
}

void ApplicationUpdater::setLatestVersion(const QString& version, const QString& url)
{
    // An empty address is how latestRevision says that nothing newer was found; the known version
    // is then left as it was.
    if (m_latestVersion == version || url.isEmpty())
        return;
    m_latestVersion = version;
    m_downloadUrl = url;
    emit latestVersionChanged(m_latestVersion);
    emit latestVersionWithUrl(m_latestVersion, m_downloadUrl);
}

void ApplicationUpdater::setDownloadInProgress(bool downloadInProgress)
{
    m_downloadInProgress = downloadInProgress;
    emit downloadInProgressChanged(downloadInProgress);
}

void ApplicationUpdater::setProgress(float progress)
{
    m_progress = progress;
    emit progressChanged(m_progress);
}

// Writes the fields directly, so none of the change signals is emitted.
void ApplicationUpdater::reset()
{
    m_isIdle = true;
    m_latestVersion.clear();
    m_downloadUrl.clear();
    m_updateState = CheckForUpdate;
}

void ApplicationUpdater::checkForUpdate(
    const QString& brand, const QString& family, const QString& product, const QString& productId)
{
    m_brand = brand;
    m_family = family;
    m_product = product;
    m_productId = productId;
    // Busy and checking are set before the request is queued, so the caller sees them at once. The
    // updater stays busy until release or an early return in onRequestCheckForUpdate makes it
    // idle.
    setIsIdle(false);
    setUpdateState(CheckingForUpdate);
    emit requestCheckForUpdate();
}

void ApplicationUpdater::downLoadUpdate()
{
    setIsIdle(false);
    emit requestDownloadUpdate();
}

void ApplicationUpdater::cancelDownload()
{
    emit requestCancelDownload();
}

void ApplicationUpdater::installUpdate()
{
    emit requestInstallUpdate();
}

void ApplicationUpdater::clearCache()
{
    for (const QString& name : cacheFiles(m_cacheFolder))
        removeWritable(QDir(m_cacheFolder).filePath(name));
    setDownloadInProgress(false);
    setProgress(0);
    setUpdateState(CheckForUpdate);
}

QNetworkReply* ApplicationUpdater::startTransfer(const QUrl& url, Transfer transfer)
{
    QNetworkRequest request(url);
    // Redirects are followed, but not from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_networkAccessManager->get(request);
    reply->setProperty(transferKey, static_cast<int>(transfer));
    m_currentReply = reply;
    // The handlers are queued and may run after the reply has been deleted. The guarded pointer is
    // then null, which each handler tests first.
    const QPointer<QNetworkReply> guarded(reply);
    connect(
        reply, &QNetworkReply::readyRead, this, [this, guarded] { onReadyRead(guarded); }, Qt::QueuedConnection);
    connect(
        reply, &QNetworkReply::downloadProgress, this,
        [this, guarded](qint64 received, qint64 total) { onDownloadProgress(guarded, received, total); },
        Qt::QueuedConnection);
    connect(
        reply, &QNetworkReply::finished, this, [this, guarded] { onFinished(guarded); }, Qt::QueuedConnection);
    connect(
        reply, &QNetworkReply::errorOccurred, this,
        [this, guarded](QNetworkReply::NetworkError code) { onError(guarded, code); }, Qt::QueuedConnection);
    m_stallTimer.start();
    return reply;
}

ApplicationUpdater::Transfer ApplicationUpdater::transferOf(const QNetworkReply* reply)
{
    return reply != nullptr ? static_cast<Transfer>(reply->property(transferKey).toInt()) : Transfer::None;
}

void ApplicationUpdater::onStalled()
{
    // The reply may have finished while its queued onFinished is still waiting; such a transfer is
    // not stalled.
    if (m_currentReply.isNull() || m_currentReply->isFinished())
        return;
    qWarning() << "Update transfer stalled:" << m_currentReply->url().toString();
    // Marked before the abort, because abort reports OperationCanceledError and onError needs the
    // mark to tell a stall from a cancel by the user.
    m_currentReply->setProperty(stalledKey, true);
    m_currentReply->abort();
}

void ApplicationUpdater::onRequestCheckForUpdate()
{
    m_downloadUrl.clear();
    // onReadyRead appends to this buffer, so bytes left from an earlier check would spoil the new
    // feed.
    m_feedBuffer.clear();
    if (m_activeFeedUrl.isEmpty()) {
        qInfo("Update check: no update feed is configured");
        setUpdateState(CheckForUpdate);
        // No reply exists on this path, so release will not run and idle must be restored here.
        setIsIdle(true);
        return;
    }
    startTransfer(QUrl::fromUserInput(m_activeFeedUrl), Transfer::Feed);
}

void ApplicationUpdater::onRequestDownloadUpdate()
{
    // Version 1.2.0 is downloaded as 1.2.0.exe.tmp in the cache folder. A version that is not
    // plain digits and dots gives an empty path and ends the request below.
    const QString path
        = isVersionText(m_latestVersion) ? cachePath(m_latestVersion + installerSuffix + partialSuffix) : QString();
    if (path.isEmpty() || !isWebAddress(m_downloadUrl)) {
        qWarning() << "Update download: no valid version or address to download" << m_latestVersion;
        setUpdateState(CheckForUpdate);
        setIsIdle(true);
        return;
    }
    QDir().mkpath(m_cacheFolder);
    m_installerFile.close();
    m_installerFile.setFileName(path);
    if (m_installerFile.exists())
        removeWritable(path);
    // A failed open is noticed in onReadyRead, where the first bytes cannot be written and the
    // transfer is aborted.
    m_installerFile.open(QIODevice::WriteOnly);
    m_bytesWritten = 0;
    m_largestInstaller = Vorp::InputBounds::installerBytes();
    startTransfer(QUrl(m_downloadUrl), Transfer::Download);
    setDownloadInProgress(true);
}

void ApplicationUpdater::onRequestInstallUpdate()
{
    // The name was set by finishFeed, finishDownload or onCheckForCachedVersion when they chose
    // InstallUpdate. The application quits after the launcher reports success; otherwise it keeps
    // running and emits an error.
    const QString path = m_installerFile.fileName();
    if (!path.isEmpty() && m_options.launcher->open(path)) {
        m_options.quit();
        return;
    }
    qWarning() << "Update install: the installer was not started:" << path;
    emit error(QStringLiteral("The installer could not be started."));
}

void ApplicationUpdater::onRequestCancelDownload()
{
    if (m_currentReply.isNull())
        return;
    // The error path that the abort starts releases the reply.
    m_currentReply->abort();
    setDownloadInProgress(false);
    setUpdateState(CheckForUpdate);
}

void ApplicationUpdater::onDownloadProgress(QNetworkReply* reply, qint64 bytesReceived, qint64 bytesTotal)
{
    if (!isOpen(reply))
        return;
    if (reply == m_currentReply)
        m_stallTimer.start();
    // The total is -1 when the server gives no length, and progress then stays where it is. Feeds
    // do not move it either. For 5 MB of 20 MB the value is 0.25.
    if (bytesTotal > 0 && transferOf(reply) == Transfer::Download)
        setProgress(static_cast<float>(static_cast<double>(bytesReceived) / static_cast<double>(bytesTotal)));
}

void ApplicationUpdater::onReadyRead(QNetworkReply* reply)
{
    if (!isOpen(reply))
        return;
    // A reply that has been replaced by a newer transfer must not keep the newer one's stall timer
    // alive.
    if (reply == m_currentReply)
        m_stallTimer.start();
    const QByteArray bytes = reply->readAll();
    switch (transferOf(reply)) {
    case Transfer::Feed:
        // Checked before appending, so the buffer never exceeds the limit; a feed of exactly
        // 16777216 bytes still passes.
        if (m_feedBuffer.size() + bytes.size() > largestFeed) {
            qWarning() << "Update feed larger than 16 MiB, refused:" << reply->url().toString();
            m_feedBuffer.clear();
            reply->setProperty(tooLargeKey, true);
            reply->abort();
        } else {
            m_feedBuffer += bytes;
        }
        break;
    case Transfer::Download:
        if (m_bytesWritten + bytes.size() > m_largestInstaller) {
            qWarning() << "Update download larger than" << m_largestInstaller
                       << "bytes, stopped:" << reply->url().toString();
            // Set before the abort so that onError reports the size limit instead of a cancel.
            reply->setProperty(tooLargeKey, true);
            reply->abort();
        } else if (m_installerFile.isOpen() && m_installerFile.write(bytes) == bytes.size()) {
            m_bytesWritten += bytes.size();
        } else if (!bytes.isEmpty()) {
            // A full disk: the installer would be cut short.
            qWarning() << "Update download: the installer could not be written:" << m_installerFile.errorString();
            reply->setProperty(unwrittenKey, true);
            reply->abort();
        }
        break;
    case Transfer::None:
        break;
    }
}

void ApplicationUpdater::onFinished(QNetworkReply* reply)
{
    if (reply == nullptr)
        return;
    if (reply == m_currentReply)
        m_stallTimer.stop();
    // These are interim values: finishFeed or finishDownload sets the final state further down.
    setDownloadInProgress(false);
    setUpdateState(CheckForUpdate);
    // onError handles the message, the clean-up and the release for a failed reply, so this path
    // just closes the file.
    if (reply->error() != QNetworkReply::NoError) {
        m_installerFile.close();
        return;
    }
    // Takes whatever is still unread, since the feed must be complete before it is parsed and the
    // byte count before it is compared with the announced length.
    onReadyRead(reply);
    switch (transferOf(reply)) {
    case Transfer::Feed:
        finishFeed();
        break;
    case Transfer::Download:
        // On failure finishDownload has already gone through onError, which released the reply, so
        // it must not be released again here.
        if (!finishDownload(reply))
            return;
        break;
    case Transfer::None:
        break;
    }
    release(reply);
}

void ApplicationUpdater::finishFeed()
{
    const std::optional<QStringList> revisions
        = UpdateFeed::revisions(m_feedBuffer, { m_brand, m_family, m_product, m_productId, UpdateFeed::ownPlatform });
    // No value means the feed could not be parsed. The error is emitted, yet the choice below
    // still runs, so a cached installer of a version found earlier can be offered.
    if (revisions)
        chooseLatest(*revisions);
    else
        emit error(feedParseError);

    const QString path = isVersionText(m_latestVersion) ? cachePath(m_latestVersion + installerSuffix) : QString();
    // The existence test comes first because isWholeInstaller deletes and warns about a file that
    // does not match its record. Once such a file is removed, the download branch can take over.
    if (!path.isEmpty() && QFileInfo::exists(path) && isWholeInstaller(path)
        && m_latestVersion != m_applicationVersion) {
        m_installerFile.setFileName(path);
        setUpdateState(InstallUpdate);
    } else if (!m_downloadUrl.isEmpty() && m_latestVersion != m_applicationVersion) {
        setUpdateState(DownloadUpdate);
    } else {
        setUpdateState(CheckForUpdate);
    }
}

ApplicationUpdater::Revision ApplicationUpdater::latestRevision(const QStringList& revisions, const QString& current)
{
    // Starting from the running version means older and equal revisions never win, and an empty
    // address in the result means no update. With 1.1.3 running and 1.1.0, 1.3.0 and 1.2.0 in the
    // feed, 1.3.0 is taken and 1.2.0 then fails against it.
    Revision latest { current, QString() };
    for (const QString& revision : revisions) {
        const QStringList parts = revision.split(QLatin1Char('|'));
        // A revision is a version and an address separated by a bar; further parts are ignored.
        if (parts.size() < 2)
            continue;
        if (!isVersionText(parts[0]) || !isWebAddress(parts[1])) {
            // Cut to 200 characters so that a huge entry cannot flood the log.
            qWarning() << "Update feed: revision skipped:" << revision.left(200);
            continue;
        }
        if (isNewer(parts[0], latest.version))
            latest = { parts[0], parts[1] };
    }
    return latest;
}

void ApplicationUpdater::chooseLatest(const QStringList& revisions)
{
    const Revision latest = latestRevision(revisions, m_applicationVersion);
    setLatestVersion(latest.version, latest.url);
}

bool ApplicationUpdater::finishDownload(QNetworkReply* reply)
{
    // Flushed explicitly because close ignores a failed flush, and buffered bytes that never
    // reached the disk would go unnoticed.
    const bool flushed = m_installerFile.isOpen() && m_installerFile.flush();
    m_installerFile.close();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // The length is compared just when the server announced one: 1000 bytes announced and 900
    // written is a failure, while without the header the status and the flush decide.
    if (status != 200 || !flushed || (length.isValid() && length.toLongLong() != m_bytesWritten)) {
        qWarning() << "Update download incomplete: status" << status << "received" << m_bytesWritten << "of"
                   << length.toLongLong();
        onError(reply, QNetworkReply::UnknownNetworkError);
        return false;
    }
    const QString partial = m_installerFile.fileName();
    // Drops the four characters of .tmp, so 1.2.0.exe.tmp becomes 1.2.0.exe.
    const QString finalName = partial.left(partial.size() - partialSuffix.size());
    // QFile::rename does not overwrite, so an older file of that name has to go first.
    if (QFileInfo::exists(finalName))
        removeWritable(finalName);
    // Offered only once it is whole under its own name, with its size kept.
    if (!QFile::rename(partial, finalName) || !recordSize(finalName, m_bytesWritten)) {
        qWarning() << "Update download: the installer could not be kept as" << finalName;
        removeWritable(finalName);
        // m_installerFile still carries the partial name here, so onError also deletes a .tmp file
        // that the rename left behind.
        onError(reply, QNetworkReply::UnknownNetworkError);
        return false;
    }
    m_installerFile.setFileName(finalName);
    const QDir folder(m_cacheFolder);
    // Everything else in the cache goes: older installers, their size records and leftovers.
    // Absolute paths are compared because the cache folder may have been given as a relative one.
    const QStringList kept
        = { QFileInfo(finalName).absoluteFilePath(), QFileInfo(sizeRecordPath(finalName)).absoluteFilePath() };
    for (const QString& name : cacheFiles(m_cacheFolder)) {
        const QString path = folder.filePath(name);
        if (!kept.contains(QFileInfo(path).absoluteFilePath()))
            removeWritable(path);
    }
    setUpdateState(InstallUpdate);
    emit updateDownloaded();
    return true;
}

bool ApplicationUpdater::isOpen(const QNetworkReply* reply)
{
    // Signals already queued still arrive after the error path ran.
    return reply != nullptr && reply->error() == QNetworkReply::NoError && !reply->property(releasedKey).toBool();
}

// The mark stops data and progress calls that were queued before the disconnect, which
// disconnecting does not withdraw. Deletion is deferred because callers still hold the reply while
// handling it.
void ApplicationUpdater::release(QNetworkReply* reply)
{
    reply->setProperty(releasedKey, true);
    reply->disconnect(this);
    reply->deleteLater();
    setIsIdle(true);
}

void ApplicationUpdater::deleteInstallerFile()
{
    if (!m_installerFile.fileName().isEmpty())
        removeWritable(m_installerFile.fileName());
}

void ApplicationUpdater::onError(QNetworkReply* reply, QNetworkReply::NetworkError errorCode)
{
    if (reply == nullptr)
        return;
    if (reply == m_currentReply)
        m_stallTimer.stop();
    // An abort made by the updater itself arrives as a cancel. The marks turn a stall into a
    // timeout and a failed write into an unknown error, so the user is not told that the operation
    // was canceled.
    if (errorCode == QNetworkReply::OperationCanceledError && reply->property(stalledKey).toBool())
        errorCode = QNetworkReply::TimeoutError;
    if (errorCode == QNetworkReply::OperationCanceledError && reply->property(unwrittenKey).toBool())
        errorCode = QNetworkReply::UnknownNetworkError;
    // Closed before it is deleted, since an open file cannot be removed on every platform.
    m_installerFile.close();
    if (transferOf(reply) == Transfer::Download)
        deleteInstallerFile();
    setDownloadInProgress(false);
    setProgress(0);
    setUpdateState(CheckForUpdate);
    qWarning() << "Update transfer failed:" << errorCode << reply->url().toString();
    if (!reply->property(tooLargeKey).toBool())
        emit error(errorText(errorCode));
    else
        emit error(transferOf(reply) == Transfer::Download ? installerTooLargeError : feedParseError);
    // A cancel by the user ends here, while other failures look for a cached installer. A transfer
    // over the size limit still has the cancel code, so its mark is tested too. The signal is
    // queued, so the search runs after handlers already waiting.
    if (errorCode != QNetworkReply::OperationCanceledError || reply->property(tooLargeKey).toBool())
        emit checkCachedVersion();
    release(reply);
}

void ApplicationUpdater::onCheckForCachedVersion()
{
    QString newest;
    for (const QString& name : cacheFiles(m_cacheFolder)) {
        if (!name.endsWith(installerSuffix))
            continue;
        const QString version = name.left(name.size() - installerSuffix.size());
        // The size check comes last because it reads the record and deletes a mismatched
        // installer. A damaged 1.10.0.exe is thus passed over and a whole 1.9.0.exe can still be
        // chosen.
        if (isVersionText(version) && (newest.isEmpty() || isNewer(version, newest))
            && isWholeInstaller(cachePath(name)))
            newest = version;
    }
    // A cached installer of the running version or an older one is not offered.
    if (newest.isEmpty() || !isNewer(newest, m_applicationVersion))
        return;
    m_installerFile.setFileName(cachePath(newest + installerSuffix));
    // Set without latestVersionChanged; listeners learn of the cached version through
    // showCachedInfo, emitted once the state is InstallUpdate.
    m_latestVersion = newest;
    setUpdateState(InstallUpdate);
    emit showCachedInfo();
}
