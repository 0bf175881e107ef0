#pragma once

#include "FirmwareProgress.h"

#include "transport/ConnectionHandle.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace Vexlink3 {
class FirmwareUpdateCollection;
class IFirmwareNodeTable;
class IFWUPDTEventSink;
} // namespace Vexlink3

namespace Vorp {

class FileDownloader;
class FirmwareLink;
class FirmwareSpeaker;
class FirmwareSpeakers;
class KWDFirmwareDeviceList;
class SpeakerListModel;

struct KWDFirmwareOptions
{
    // From the last loudspeaker's answer to the start of the transfers.
    int startDelayMilliseconds = 2000;
    // How long "Already up to date  ..." stays shown.
    int messageMilliseconds = 2000;
    // How long a ticked loudspeaker may take to answer the request to enter
    // update mode before its update counts as failed.
    int answerMilliseconds = 15000;
    // Makes the update jobs; empty: a collection with its defaults.
    std::function<std::unique_ptr<Vexlink3::FirmwareUpdateCollection>(
        const Vexlink3::IFirmwareNodeTable&, Vexlink3::IFWUPDTEventSink*)>
        makeCollection;
};

// The loudspeakers' firmware: fetches "version", "md5" and "SerialFlash.bin"
// from the firmware server, keeps one checked image with its version and
// checksum, and updates the ticked loudspeakers once they have answered the
// request to enter update mode.
class KWDFirmware : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Status status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(Vorp::KWDFirmwareDeviceList* devices READ devices NOTIFY devicesChanged)
    Q_PROPERTY(QStringList deviceMessages READ deviceMessages NOTIFY deviceMessagesChanged)
    Q_PROPERTY(QString storedVersion READ storedVersion NOTIFY storedVersionChanged)
    Q_PROPERTY(Vorp::SpeakerListModel* kwdDevices READ kwdDevices NOTIFY kwdDevicesChanged)
    Q_PROPERTY(bool forceFWUpdate READ forceFWUpdate WRITE setForceFWUpdate NOTIFY forceFWUpdateChanged)
    Q_PROPERTY(bool showBusyIndicator READ showBusyIndicator WRITE setShowBusyIndicator NOTIFY showBusyIndicatorChanged)
    Q_PROPERTY(int checkCount READ checkCount WRITE setCheckCount NOTIFY checkCountChanged)

public:
    enum Status
    {
        None = 0,
        InitDownload,
        Download,
        RetryDownload,
        Upload,
        RetryUpload,
        Error,
        Cancelled
    };
    Q_ENUM(Status)

    enum SpkFrmStatus
    {
        UpTodate = 0,
        NotUpdated,
        Updating,
        FailedToUpdate
    };
    Q_ENUM(SpkFrmStatus)

    // The rows' notes: what became of each ticked loudspeaker's update.
    static const QString StartingNote;
    static const QString UpdatingNote;
    static const QString NoConnectionNote;
    static const QString NoAnswerNote;
    static const QString DamagedImageNote;
    static const QString TransferFailedNote;

    static constexpr int MaxTextBytes = 1024 * 1024;
    static constexpr int MaxImageBytes = 16 * 1024 * 1024;

    // Without loudspeakers or link, it works as on a system with none
    // connected.
    KWDFirmware(FirmwareSpeakers* speakers, FirmwareLink* link, QObject* parent = nullptr,
        KWDFirmwareOptions options = KWDFirmwareOptions());
    ~KWDFirmware() override;

    Status status() const { return m_status; }
    void setStatus(Status status);
    KWDFirmwareDeviceList* devices() const { return m_devices; }
    QStringList deviceMessages() const { return m_deviceMessages; }
    QString storedVersion() const { return m_storedVersion; }
    SpeakerListModel* kwdDevices() const;
    bool forceFWUpdate() const { return m_forceFWUpdate; }
    void setForceFWUpdate(bool force);
    bool showBusyIndicator() const { return m_showBusyIndicator; }
    int checkCount() const { return s_checkCount; }

    // "SerialFlash.bin" in the application data folder.
    QString localImagePath() const { return m_localImagePath; }
    std::map<std::uint32_t, FirmwareProgress> progressTable() const { return m_progress; }
    Vexlink3::FirmwareUpdateCollection* updateCollection() const { return m_collection.get(); }

    // Blanks and line ends removed; an empty text or an HTML page stands for
    // the stored version.
    QString normalisedVersion(const QString& text) const;
    static bool checkMd5(const QByteArray& bytes, const QString& text);

public slots:
    bool readFirmwareSettings();
    void checkForCurrentFirmware();
    void updateFirmwareInfo(Vexlink3::ConnectionHandle source, bool isReply);
    void cancelled();
    void clear();
    void progress(std::uint32_t deviceID, double pct);
    void updateAllFoundSpeakers();
    void completed(std::uint32_t deviceID, bool success);
    void clearMessages();
    void stopShowingMessage();
    void StartFWUPDT();
    void setShowBusyIndicator(bool show);
    void clearFirmwareList();
    void setCheckCount(int count);
    // Every row unticked, as the screen shows them when it opens.
    void clearTicks();

signals:
    void statusChanged();
    void devicesChanged();
    void deviceMessagesChanged();
    void storedVersionChanged();
    void kwdDevicesChanged(Vorp::SpeakerListModel* devices);
    void forceFWUpdateChanged();
    void showBusyIndicatorChanged(bool showBusyIndicator);
    void checkCountChanged(int checkCount);
    // A line of text for the firmware screen, and whether to show it.
    void message(const QString& message);
    void showMessage(bool showMessage);
    void cancel();

protected slots:
    void devicesFinished();
    void finishedDownloadVersion(bool wasSuccessful);
    void finishedDownloadMd5(bool wasSuccessful);
    void finishedDownloadBinary(bool wasSuccessful);

private:
    void setStoredVersion(const QString& version);
    void addDeviceMessage(const QString& text);
    void resetCheckCount();
    // A ticked loudspeaker whose update did not start: failed, with why.
    void failUpdate(FirmwareSpeaker* speaker, const QString& note);
    // Ticked loudspeakers still waiting to start fail with the note.
    void failWaitingUpdates(const QString& note);
    void answerDeadlinePassed();
    // Statuses of the firmware list against the server version.
    void markOfflineSpeakers();
    QByteArray readFile(const QString& path) const;
    bool saveFirmware();
    QString serverFile(const QString& name) const;

    static int s_checkCount;

    FirmwareSpeakers* m_speakers;
    FirmwareLink* m_link;
    KWDFirmwareOptions m_options;
    QString m_serverBase;
    const QString m_imageFileName = QStringLiteral("SerialFlash.bin");
    Status m_status = None;
    QString m_serverVersion;
    QString m_storedVersion;
    QString m_checksum;
    // The downloaded "md5", kept apart until its image has been saved.
    QString m_downloadedChecksum;
    QByteArray m_image;
    QStringList m_deviceMessages;
    QString m_localImagePath;
    QTimer m_startTimer;
    QTimer m_answerTimer;
    // Device numbers of the ticked loudspeakers asked to enter update mode
    // that have no job yet (a loudspeaker lost meanwhile is looked up again).
    QList<std::uint32_t> m_waiting;
    std::map<std::uint32_t, FirmwareProgress> m_progress;
    bool m_forceFWUpdate = false;
    bool m_showBusyIndicator = false;
    std::unique_ptr<Vexlink3::FirmwareUpdateCollection> m_collection;
    KWDFirmwareDeviceList* m_devices;
    FileDownloader* m_versionDownloader;
    FileDownloader* m_md5Downloader;
    FileDownloader* m_imageDownloader;
};

} // namespace Vorp
