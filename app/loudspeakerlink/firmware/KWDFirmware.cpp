/*
 * Drives the firmware screen from download to transfer. A check downloads the version text and, if
 * the stored image does not fit it, the checksum and then the image, the finished slots starting
 * the next step. An update asks the found loudspeakers' connections for update mode; the first
 * reply fills a job collection with the ticked devices, and a timer starts it. m_waiting holds
 * ticked devices without a job and m_progress those with one, so an answer, a deadline or a
 * completion settles a device through one of the two. clear() empties both and runs at the start
 * of either flow.
 */
#include "core/ProtocolLibrary.h"

#include "KWDFirmware.h"

#include "FileDownloader.h"
#include "FirmwareLink.h"
#include "FirmwareSpeakers.h"
#include "FirmwareUpdateCollection.h"
#include "KWDFirmwareDeviceList.h"
#include "NoFirmwareSpeakers.h"
#include "SharedImageStream.h"

#include "core/Endpoints.h"
#include "core/RegularFile.h"
#include "shell/FileService.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QSet>
#include <QtCore/QSettings>

#include <algorithm>

namespace Vorp {

// Static, so the count outlives an object and is common to all objects of this class, while
// checkCountChanged comes only from the object that changed it.
int KWDFirmware::s_checkCount = 0;

const QString KWDFirmware::StartingNote = QStringLiteral("Starting...");
const QString KWDFirmware::UpdatingNote = QStringLiteral("Updating...");
const QString KWDFirmware::NoConnectionNote = QStringLiteral("no connection to it");
const QString KWDFirmware::NoAnswerNote = QStringLiteral("it did not answer");
const QString KWDFirmware::DamagedImageNote = QStringLiteral("the stored image is damaged");
const QString KWDFirmware::TransferFailedNote = QStringLiteral("the transfer failed");

namespace {

// The settings store the firmware has always been kept in.
const QString settingsOrganisation = QStringLiteral("CorvanePro");
const QString settingsApplication = QStringLiteral("KWDConnect");

const QString versionKey = QStringLiteral("Firmware/Version");
const QString md5Key = QStringLiteral("Firmware/MD5");

// The static is built at the first call and lives until the program ends, so the constructor can
// keep its address and the other methods need no null test on m_speakers.
FirmwareSpeakers& noSpeakers()
{
    static NoFirmwareSpeakers none;
    return none;
}

FirmwareLink& offlineLink()
{
    static OfflineFirmwareLink offline;
    return offline;
}

} // namespace

// m_localImagePath is built from m_imageFileName, which works because the header declares the file
// name first: members are initialised in declaration order, not in the order written here.
KWDFirmware::KWDFirmware(FirmwareSpeakers* speakers, FirmwareLink* link, QObject* parent, KWDFirmwareOptions options)
    : QObject(parent)
    , m_speakers(speakers ? speakers : &noSpeakers())
    , m_link(link ? link : &offlineLink())
    , m_options(std::move(options))
    , m_localImagePath(FileService::appDataPath() + QLatin1Char('/') + m_imageFileName)
    , m_devices(new KWDFirmwareDeviceList(this))
    , m_versionDownloader(new FileDownloader(this))
    , m_md5Downloader(new FileDownloader(this))
    , m_imageDownloader(new FileDownloader(this))
{
    m_versionDownloader->setMaxBytes(MaxTextBytes);
    m_md5Downloader->setMaxBytes(MaxTextBytes);
    // readFile() holds the stored file to the same limit, so the two must change together.
    m_imageDownloader->setMaxBytes(MaxImageBytes);
    m_startTimer.setSingleShot(true);
    m_answerTimer.setSingleShot(true);
    setStatus(None);
    connect(m_versionDownloader, &FileDownloader::finished, this, &KWDFirmware::finishedDownloadVersion);
    connect(m_md5Downloader, &FileDownloader::finished, this, &KWDFirmware::finishedDownloadMd5);
    connect(m_imageDownloader, &FileDownloader::finished, this, &KWDFirmware::finishedDownloadBinary);
    for (FileDownloader* downloader : { m_versionDownloader, m_md5Downloader, m_imageDownloader })
        connect(downloader, &FileDownloader::error, this, &KWDFirmware::message);
    // Queued, so cancelled() runs from the event loop after the emitter has returned; a direct
    // connection would destroy the collection inside the emitter's call.
    connect(this, &KWDFirmware::cancel, this, &KWDFirmware::cancelled, Qt::QueuedConnection);
    connect(&m_startTimer, &QTimer::timeout, this, &KWDFirmware::StartFWUPDT);
    connect(&m_answerTimer, &QTimer::timeout, this, &KWDFirmware::answerDeadlinePassed);
}

KWDFirmware::~KWDFirmware()
{
    if (m_collection)
        m_collection->CancelAll();
}

SpeakerListModel* KWDFirmware::kwdDevices() const
{
    return m_speakers->firmwareListModel();
}

// InitDownload also wipes what an earlier check or update left behind, after statusChanged has
// gone out. The other statuses have no side effect.
void KWDFirmware::setStatus(Status status)
{
    m_status = status;
    emit statusChanged();
    if (status == InitDownload)
        clear();
}

void KWDFirmware::setStoredVersion(const QString& version)
{
    m_storedVersion = version;
    emit storedVersionChanged();
}

void KWDFirmware::setForceFWUpdate(bool force)
{
    if (force == m_forceFWUpdate)
        return;
    m_forceFWUpdate = force;
    emit forceFWUpdateChanged();
}

void KWDFirmware::setShowBusyIndicator(bool show)
{
    m_showBusyIndicator = show;
    emit showBusyIndicatorChanged(show);
}

// A negative count is dropped, yet the signal still goes out, so that a view which tried to set
// one gets the kept value back.
void KWDFirmware::setCheckCount(int count)
{
    if (count >= 0)
        s_checkCount = count;
    emit checkCountChanged(s_checkCount);
}

void KWDFirmware::clearTicks()
{
    for (FirmwareSpeaker* speaker : m_speakers->firmwareSpeakers())
        speaker->setupdateChecked(false);
    resetCheckCount();
}

void KWDFirmware::resetCheckCount()
{
    s_checkCount = 0;
    emit checkCountChanged(0);
}

void KWDFirmware::addDeviceMessage(const QString& text)
{
    m_deviceMessages << text;
    emit deviceMessagesChanged();
}

void KWDFirmware::clearMessages()
{
    m_deviceMessages.clear();
    emit deviceMessagesChanged();
}

void KWDFirmware::stopShowingMessage()
{
    emit showMessage(false);
}

// simplified() turns line ends into blanks, which are then removed: " 1.4 .2\n" becomes "1.4 .2"
// and then "1.4.2". The result can still be empty when no version is stored.
QString KWDFirmware::normalisedVersion(const QString& text) const
{
    const QString version = text.simplified().remove(QLatin1Char(' '));
    if (version.isEmpty() || version.contains(QLatin1String("<html>")))
        return m_storedVersion;
    return version;
}

// toHex() gives lower-case digits and the comparison is exact, so a checksum in capitals or with a
// blank around it does not match.
bool KWDFirmware::checkMd5(const QByteArray& bytes, const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()) == text;
}

QString KWDFirmware::serverFile(const QString& name) const
{
    return m_serverBase + name;
}

// An empty array covers a missing, refused, oversized or empty file alike; callers test only for
// emptiness and treat it as having no image.
QByteArray KWDFirmware::readFile(const QString& path) const
{
    QFile file;
    QString reason;
    switch (Vorp::openRegularFile(file, path, &reason)) {
    case Vorp::RegularFileOpen::Missing:
        return QByteArray();
    case Vorp::RegularFileOpen::Refused:
        qWarning().noquote() << "Firmware image" << path << "not read:" << reason;
        return QByteArray();
    case Vorp::RegularFileOpen::Opened:
        break;
    }
    // Tested before readAll(), so an oversized file is never loaded; a file of exactly
    // MaxImageBytes, 16777216 bytes, still passes.
    if (file.size() > MaxImageBytes) {
        qWarning().noquote() << "Firmware image" << path << "is larger than" << MaxImageBytes << "bytes; not used";
        return QByteArray();
    }
    return file.readAll();
}

bool KWDFirmware::saveFirmware()
{
    // QSaveFile writes to a temporary file and replaces the old image only in commit(), so a
    // failed or short write leaves the earlier image in place.
    QSaveFile file(m_localImagePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_image) != m_image.size() || !file.commit()) {
        qWarning().noquote() << "Firmware image" << m_localImagePath << "could not be written:" << file.errorString();
        return false;
    }
    // Written only after the commit, so the settings never describe an image that failed to reach
    // the disk.
    QSettings settings(settingsOrganisation, settingsApplication);
    settings.setValue(versionKey, m_storedVersion);
    settings.setValue(md5Key, m_checksum);
    return true;
}

void KWDFirmware::checkForCurrentFirmware()
{
    const QUrl base = Endpoints::firmwareBaseUrl();
    if (base.isEmpty()) {
        emit message(QStringLiteral("Firmware server is not configured."));
        emit showMessage(true);
        setStatus(RetryDownload);
        return;
    }
    emit message(QStringLiteral("Trying to connect to server ..."));
    emit showMessage(true);
    setStatus(InitDownload);
    m_progress.clear();
    m_deviceMessages.clear();
    m_serverBase = base.toString();
    // Has to follow setStatus(InitDownload), whose clear() cancels the downloads.
    m_versionDownloader->startDownload(serverFile(QStringLiteral("version")));
}

// An empty answer or an HTML page turns into the stored version, so m_serverVersion is empty here
// only when nothing is stored either. The data must be taken before reset().
void KWDFirmware::finishedDownloadVersion(bool wasSuccessful)
{
    m_serverVersion = normalisedVersion(QString::fromUtf8(m_versionDownloader->downloadedData()));
    m_speakers->setCldVersion(m_serverVersion);
    m_versionDownloader->reset();
    if (!wasSuccessful || m_serverVersion.isEmpty()) {
        setStatus(RetryDownload);
        return;
    }
    // The order matters: readFirmwareSettings() loads the stored version, image and checksum that
    // the next two tests use. If it fails, the others are not evaluated and the download goes
    // ahead.
    const bool newImage
        = !readFirmwareSettings() || m_storedVersion != m_serverVersion || !checkMd5(m_image, m_checksum);
    if (newImage) {
        emit message(QStringLiteral("Checking for firmware update  ..."));
        m_md5Downloader->startDownload(serverFile(QStringLiteral("md5")));
    } else {
        setStatus(None);
        emit message(QStringLiteral("Already up to date  ..."));
        QTimer::singleShot(m_options.messageMilliseconds, this, &KWDFirmware::stopShowingMessage);
    }
    resetCheckCount();
    markOfflineSpeakers();
    for (FirmwareSpeaker* speaker : m_speakers->firmwareSpeakers()) {
        // Versions are compared as text for equality, not for order: a loudspeaker on 2.1 with the
        // server on 2.0 becomes NotUpdated.
        if (speaker->fwVersion() == m_serverVersion) {
            speaker->setSpkFirmStatus(UpTodate);
            speaker->setupdateChecked(false);
        } else {
            speaker->setSpkFirmStatus(NotUpdated);
            setStatus(None);
        }
    }
    m_speakers->refreshListView();
}

// Handles only rows flagged when their update job was made and not yet cleared by a successful
// completion. Such a row stays, as NotUpdated, if its loudspeaker is among the found ones again;
// otherwise it is removed.
void KWDFirmware::markOfflineSpeakers()
{
    const QList<FirmwareSpeaker*> found = m_speakers->foundSpeakers();
    for (FirmwareSpeaker* speaker : m_speakers->firmwareSpeakers()) {
        if (!speaker->frmUpdateOfflineSpkStatus())
            continue;
        // Matched by model name and key, not by pointer or device number, so a loudspeaker found
        // again as another object is still recognised.
        const bool back = std::any_of(found.begin(), found.end(), [speaker](FirmwareSpeaker* other) {
            return other->modelName() == speaker->modelName() && other->key() == speaker->key();
        });
        if (back)
            speaker->setSpkFirmStatus(NotUpdated);
        else
            m_speakers->removeFirmwareSpeaker(speaker);
    }
}

void KWDFirmware::finishedDownloadMd5(bool wasSuccessful)
{
    // A checksum file usually ends in a line break, which is not part of the sum.
    m_downloadedChecksum = QString::fromUtf8(m_md5Downloader->downloadedData()).trimmed();
    m_md5Downloader->reset();
    if (!wasSuccessful || m_downloadedChecksum.isEmpty()) {
        setStatus(Error);
        return;
    }
    setStatus(Download);
    m_imageDownloader->startDownload(serverFile(m_imageFileName));
}

void KWDFirmware::finishedDownloadBinary(bool wasSuccessful)
{
    const QByteArray image = m_imageDownloader->downloadedData();
    m_imageDownloader->reset();
    // A bad download leaves the stored image, version and checksum alone,
    // in memory as on disk.
    if (wasSuccessful && !image.isEmpty() && checkMd5(image, m_downloadedChecksum)) {
        // The three members are set before saveFirmware(), which writes them out; the version is
        // the one read at the start of this check.
        m_image = image;
        m_checksum = m_downloadedChecksum;
        setStoredVersion(m_serverVersion);
        saveFirmware();
        emit showMessage(false);
        return;
    }
    setStatus(Error);
    emit message(QStringLiteral("Problem downloading firmware. Try again."));
    emit showMessage(true);
}

// Loads the stored image, version and checksum into memory and rates the rows against them.
// Without an image it returns false and leaves those members as they were; with a damaged one they
// are loaded all the same and only the result is false.
bool KWDFirmware::readFirmwareSettings()
{
    emit showMessage(false);
    const QByteArray image = readFile(m_localImagePath);
    if (image.isEmpty())
        return false;
    m_image = image;
    QSettings settings(settingsOrganisation, settingsApplication);
    setStoredVersion(settings.value(versionKey).toString());
    m_checksum = settings.value(md5Key).toString();
    const bool intact = checkMd5(m_image, m_checksum);
    // Has to come after setStoredVersion(): with no server version known yet, the stored one takes
    // its place, so the rows can be rated without a server.
    m_serverVersion = normalisedVersion(m_serverVersion);
    m_speakers->setCldVersion(m_serverVersion);
    resetCheckCount();
    for (FirmwareSpeaker* speaker : m_speakers->firmwareSpeakers()) {
        if (speaker->fwVersion() == m_serverVersion) {
            speaker->setSpkFirmStatus(UpTodate);
        } else {
            speaker->setSpkFirmStatus(NotUpdated);
            setStatus(None);
            speaker->setupdateChecked(false);
        }
    }
    m_speakers->refreshListView();
    return intact;
}

// Requests go to the connections of all found loudspeakers, ticked or not, but only ticked ones
// enter m_waiting. The transfers begin later, from updateFirmwareInfo(), once a reply comes in.
void KWDFirmware::updateAllFoundSpeakers()
{
    clear();
    setStatus(Upload);
    m_speakers->changeSubscriptions(false);
    QSet<std::uintptr_t> asked;
    for (FirmwareSpeaker* speaker : m_speakers->foundSpeakers()) {
        const Vexlink3::ConnectionHandle connection = m_link->GetConnectionHandle(speaker->deviceNumber());
        if (!connection.IsValid()) {
            addDeviceMessage(QStringLiteral("Unable to establish link for ") + speaker->name());
            if (speaker->updateChecked())
                failUpdate(speaker, NoConnectionNote);
            continue;
        }
        // Loudspeakers can share a connection, which then gets one request: handles 7, 7 and 9
        // make two sends. A failed send is not recorded, so the next loudspeaker on that handle
        // tries again.
        if (!asked.contains(connection.Value())) {
            if (!m_link->SendEnterFirmwareUpdateMode(connection)) {
                if (speaker->updateChecked())
                    failUpdate(speaker, NoConnectionNote);
                continue;
            }
            asked.insert(connection.Value());
        }
        if (speaker->updateChecked()) {
            speaker->setprogressPCT(0);
            speaker->setFirmwareNote(StartingNote);
            speaker->setSpkFirmStatus(Updating);
            m_waiting << speaker->deviceNumber();
        }
    }
    // No request went out at all, so no reply can come; the user is offered a retry. The deadline
    // runs only if a ticked loudspeaker is waiting.
    if (asked.isEmpty())
        setStatus(RetryUpload);
    else if (!m_waiting.isEmpty())
        m_answerTimer.start(m_options.answerMilliseconds);
}

void KWDFirmware::failUpdate(FirmwareSpeaker* speaker, const QString& note)
{
    m_waiting.removeAll(speaker->deviceNumber());
    speaker->setFirmwareNote(note);
    speaker->setSpkFirmStatus(FailedToUpdate);
    speaker->setupdateChecked(false);
    // The count may have been reset while rows were still ticked, so it is kept from going below
    // zero.
    if (s_checkCount > 0) {
        --s_checkCount;
        emit checkCountChanged(s_checkCount);
    }
}

void KWDFirmware::failWaitingUpdates(const QString& note)
{
    m_answerTimer.stop();
    // Iterates over a copy because failUpdate() removes entries from m_waiting. Devices without a
    // row any more are simply dropped.
    const QList<std::uint32_t> waiting = m_waiting;
    m_waiting.clear();
    for (std::uint32_t device : waiting) {
        if (FirmwareSpeaker* speaker = m_speakers->findDeviceId(device))
            failUpdate(speaker, note);
    }
}

// Loudspeakers that never answered hold no job, so nothing else would end
// their wait; without any job running the screen is ready again.
void KWDFirmware::answerDeadlinePassed()
{
    if (m_waiting.isEmpty())
        return;
    const QString text = QStringLiteral("No answer from the loudspeakers to the request to update.");
    addDeviceMessage(text);
    emit message(text);
    emit showMessage(true);
    failWaitingUpdates(NoAnswerNote);
    // With jobs in the collection the status is left alone; completed() settles it when they end.
    if (!m_collection || m_collection->Count() == 0)
        setStatus(None);
}

// The first reply checks the image and makes jobs for all ticked nodes in the table, not just for
// the one that answered. Later replies find the collection in place and can only postpone the
// start.
void KWDFirmware::updateFirmwareInfo(Vexlink3::ConnectionHandle, bool isReply)
{
    if (!isReply)
        return;
    if (m_collection) {
        // Restarting the timer counts the delay from the latest reply: with 2000 ms, replies at 0
        // and 1500 ms start the transfers at 3500 ms. Once it has fired, further replies change
        // nothing.
        if (m_startTimer.isActive())
            m_startTimer.start(m_options.startDelayMilliseconds);
        return;
    }
    // The bytes checked here are the bytes the jobs send.
    const QByteArray image = readFile(m_localImagePath);
    // m_checksum is the value in memory, so readFirmwareSettings() or a finished image download
    // must have set it before an update can pass.
    if (image.isEmpty() || !checkMd5(image, m_checksum)) {
        const QString text
            = QStringLiteral("The stored firmware image is missing or damaged: check the Internet for updates again.");
        addDeviceMessage(text);
        emit message(text);
        emit showMessage(true);
        failWaitingUpdates(DamagedImageNote);
        setStatus(None);
        return;
    }
    const std::vector<Vexlink3::FirmwareNode> nodes = m_link->GetFirmwareNodes();
    if (m_options.makeCollection)
        m_collection = m_options.makeCollection(*m_link, m_link->GetFirmwareEventSink());
    else
        m_collection = std::make_unique<Vexlink3::FirmwareUpdateCollection>(*m_link, m_link->GetFirmwareEventSink());
    for (const Vexlink3::FirmwareNode& node : nodes) {
        FirmwareSpeaker* speaker = m_speakers->findDeviceId(node.deviceNumber);
        const QString label
            = speaker && !speaker->name().isEmpty() ? speaker->name() : QString::number(node.deviceNumber);
        if (!speaker || !speaker->updateChecked())
            continue;
        // Taken out before the job is made, so that failWaitingUpdates() after the loop fails only
        // the ticked devices no node was found for.
        m_waiting.removeAll(node.deviceNumber);
        const std::string refusal
            = m_collection->AddUpdate(node.deviceNumber, std::make_unique<SharedImageStream>(image));
        if (!refusal.empty()) {
            // No job will ever report on it, so it must not hold the busy overlay open.
            failUpdate(speaker, QString::fromStdString(refusal));
            const QString reason = label + QStringLiteral(" was not updated: ") + QString::fromStdString(refusal);
            addDeviceMessage(reason);
            emit message(reason);
            emit showMessage(true);
            continue;
        }
        speaker->setFirmwareNote(UpdatingNote);
        speaker->setSpkFirmStatus(Updating);
        setShowBusyIndicator(true);
        // Lets markOfflineSpeakers() deal with this row if the loudspeaker does not come back; a
        // successful completion clears the flag.
        speaker->setFrmUpdateOfflineSpkStatus(true);
        // completed() counts on this entry: the busy indicator goes off when the last one is
        // erased.
        m_progress[node.deviceNumber] = FirmwareProgress { label, 0 };
        speaker->clear();
    }
    // Ticked loudspeakers the update cannot reach: no job will report on them.
    failWaitingUpdates(NoConnectionNote);
    if (m_collection->Count() == 0)
        setStatus(None);
    else
        m_startTimer.start(m_options.startDelayMilliseconds);
}

void KWDFirmware::StartFWUPDT()
{
    if (m_collection)
        m_collection->StartAll();
}

void KWDFirmware::progress(std::uint32_t deviceID, double pct)
{
    m_progress[deviceID].progress = pct;
    if (FirmwareSpeaker* speaker = m_speakers->findDeviceId(deviceID))
        speaker->setprogressPCT(pct);
}

// Ends one device, whether it succeeded or failed. A device whose AddUpdate() was refused has
// already been settled by failUpdate().
void KWDFirmware::completed(std::uint32_t deviceID, bool success)
{
    // Device 0 with success reports that all jobs are done; the end is taken from m_progress
    // running empty instead.
    if (deviceID == 0 && success)
        return;
    // With entries for 5 and 8, the end of 5 leaves one and the end of 8 calls devicesFinished().
    // A device without an entry erases nothing and so cannot end the update a second time.
    if (m_progress.erase(deviceID) != 0 && m_progress.empty())
        devicesFinished();
    if (FirmwareSpeaker* speaker = m_speakers->findDeviceId(deviceID)) {
        if (success) {
            speaker->setFirmwareNote(QString());
            speaker->setSpkFirmStatus(UpTodate);
            speaker->setFrmUpdateOfflineSpkStatus(false);
        } else {
            speaker->setFirmwareNote(TransferFailedNote);
            speaker->setSpkFirmStatus(FailedToUpdate);
            setStatus(None);
        }
        speaker->setupdateChecked(false);
    }
    if (s_checkCount > 0) {
        --s_checkCount;
        emit checkCountChanged(s_checkCount);
    }
}

void KWDFirmware::devicesFinished()
{
    setStatus(None);
    setShowBusyIndicator(false);
}

// Stops downloads, timers and jobs and empties the tables, but leaves the status and the check
// count to the caller. It can block while CancelAll() waits for started jobs to close.
void KWDFirmware::clear()
{
    m_startTimer.stop();
    m_answerTimer.stop();
    m_waiting.clear();
    setShowBusyIndicator(false);
    // Emptied before the jobs are cancelled, so a completion caused by the cancel finds no entry
    // and does not trigger devicesFinished().
    m_progress.clear();
    clearMessages();
    m_versionDownloader->cancelDownload();
    m_md5Downloader->cancelDownload();
    m_imageDownloader->cancelDownload();
    if (m_collection) {
        m_collection->CancelAll();
        // updateFirmwareInfo() makes new jobs only while there is no collection, so without this
        // reset the next update would never get any.
        m_collection.reset();
    }
}

void KWDFirmware::cancelled()
{
    clear();
    setStatus(None);
    resetCheckCount();
}

// With nothing found the whole list goes; otherwise only flagged rows whose loudspeaker is not
// among the found ones are removed.
void KWDFirmware::clearFirmwareList()
{
    if (m_speakers->foundSpeakers().isEmpty())
        m_speakers->removeAllFirmwareSpeakers();
    markOfflineSpeakers();
}

} // namespace Vorp
