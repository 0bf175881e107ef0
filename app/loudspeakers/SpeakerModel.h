#pragma once

#include "SavedReports.h"
#include "core/Serializable.h"
#include "equaliser/EqModel.h"
#include "loudspeakerlink/DeviceSV.h"
#include "loudspeakerlink/SVLookup.h"
#include "loudspeakerlink/firmware/FirmwareSpeakers.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtCore/QUuid>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace TQ2 {
class Device;
}

namespace Vorp {

class ApplicationState;
class SpeakersModeModel;

// One loudspeaker: discovered (bound to the framework device that mirrors a
// real unit) or planned in the venue (bound to a device of its own). Its
// parameters live in state-variable proxies that decide between a "Set" to
// the loudspeaker and a write of the local device.
class SpeakerModel : public QObject, public Serializable, public FirmwareSpeaker
{
    Q_OBJECT
    Q_PROPERTY(QString idString READ idString CONSTANT)
    Q_PROPERTY(QString ipString READ ipString WRITE setIpString NOTIFY ipChanged)
    Q_PROPERTY(QString macString READ macString WRITE setMacString NOTIFY macChanged)
    Q_PROPERTY(QString keyString READ keyString WRITE setKeyString NOTIFY keyChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged STORED false)
    Q_PROPERTY(QString image READ image NOTIFY imageChanged STORED false)
    Q_PROPERTY(QString fwVersion READ fwVersion WRITE setFwVersion NOTIFY fwVersionChanged)
    Q_PROPERTY(QString cldVersion READ cldVersion WRITE setCldVersion NOTIFY cldVersionChanged)
    Q_PROPERTY(int spkFirmStatus READ spkFirmStatus WRITE setSpkFirmStatus NOTIFY spkFirmStatusChanged)
    Q_PROPERTY(bool updateChecked READ updateChecked WRITE setupdateChecked NOTIFY updateCheckedChanged)
    Q_PROPERTY(double progressPCT READ progressPCT WRITE setprogressPCT NOTIFY progressPCTChanged)
    Q_PROPERTY(QString firmwareNote READ firmwareNote NOTIFY firmwareNoteChanged)
    Q_PROPERTY(bool frmUpdateOfflineSpkStatus READ frmUpdateOfflineSpkStatus WRITE setFrmUpdateOfflineSpkStatus NOTIFY
            frmUpdateOfflineSpkStatusChanged)
    Q_PROPERTY(bool deviceStatus READ deviceStatus WRITE setDeviceStatus NOTIFY deviceStatusChanged)
    Q_PROPERTY(short imgHeight READ modelImageHt NOTIFY heightChanged STORED false)
    Q_PROPERTY(short imgWidth READ modelImageWd NOTIFY widthChanged STORED false)
    Q_PROPERTY(QString editableName READ editableName WRITE setEditableName NOTIFY nameChanged)
    Q_PROPERTY(int address READ address WRITE setAddress NOTIFY addressChanged)
    Q_PROPERTY(DeviceType type READ type STORED false)
    Q_PROPERTY(float spkWidth READ spkWidth WRITE setSpkWidth NOTIFY sizeChanged)
    Q_PROPERTY(float spkHeight READ spkHeight WRITE setSpkHeight NOTIFY sizeChanged)
    Q_PROPERTY(QString modelName READ modelName CONSTANT STORED false)
    Q_PROPERTY(QString modelImage READ modelImage CONSTANT STORED false)
    Q_PROPERTY(short modelImageHt READ modelImageHt CONSTANT STORED false)
    Q_PROPERTY(short modelImageWd READ modelImageWd CONSTANT STORED false)
    Q_PROPERTY(bool inGroup READ inGroup NOTIFY inGroupChanged STORED false)
    Q_PROPERTY(int group READ group WRITE setGroup NOTIFY inGroupChanged)
    Q_PROPERTY(int auxPort READ auxPort WRITE setAuxPort)
    Q_PROPERTY(bool wasMatched READ wasMatched NOTIFY wasMatchedChanged STORED false)
    Q_PROPERTY(bool micLineInput1 READ micLineInput1 WRITE setMicLineInput1 NOTIFY micLineInput1Changed)
    Q_PROPERTY(bool micLineInput2 READ micLineInput2 WRITE setMicLineInput2 NOTIFY micLineInput2Changed)
    Q_PROPERTY(bool lineMode1 READ lineMode1 WRITE setLineMode1 NOTIFY lineMode1Changed)
    Q_PROPERTY(bool lineMode2 READ lineMode2 WRITE setLineMode2 NOTIFY lineMode2Changed)
    Q_PROPERTY(bool mix READ mix WRITE setMix NOTIFY mixChanged)
    Q_PROPERTY(bool frontLedOn READ frontLedOn WRITE setFrontLedOn NOTIFY frontLedOnChanged)
    Q_PROPERTY(bool locateSweepOn READ locateSweepOn WRITE setLocateSweepOn NOTIFY locateSweepOnChanged)
    Q_PROPERTY(bool tuning READ tuning WRITE setTuning NOTIFY tuningChanged)
    Q_PROPERTY(bool polarity READ polarity WRITE setPolarity NOTIFY polarityChanged)
    Q_PROPERTY(bool thruHighpass READ thruHighpass WRITE setThruHighpass NOTIFY thruHighpassChanged)
    Q_PROPERTY(bool isFullRange1 READ isFullRange1 NOTIFY isFullRange1Changed STORED false)
    Q_PROPERTY(double gain READ gain WRITE setGain NOTIFY gainChanged)
    Q_PROPERTY(double in1Gain READ in1Gain NOTIFY in1GainChanged STORED false)
    Q_PROPERTY(double in2Gain READ in2Gain NOTIFY in2GainChanged STORED false)
    Q_PROPERTY(double inSubGain READ inSubGain NOTIFY xlrInputGainsChanged STORED false)
    Q_PROPERTY(QString in1GainDB READ in1GainDB NOTIFY in1GainChanged STORED false)
    Q_PROPERTY(double in1GainDecibels READ in1GainDecibels NOTIFY in1GainChanged STORED false)
    Q_PROPERTY(double in2GainDecibels READ in2GainDecibels NOTIFY in2GainChanged STORED false)
    Q_PROPERTY(double inSubGainDecibels READ inSubGainDecibels NOTIFY xlrInputGainsChanged STORED false)
    Q_PROPERTY(double in1Meter READ in1Meter WRITE setIn1Meter NOTIFY in1MeterChanged)
    Q_PROPERTY(double in2Meter READ in2Meter WRITE setIn2Meter NOTIFY in2MeterChanged)
    Q_PROPERTY(double rcaMeter READ rcaMeter WRITE setRcaMeter NOTIFY rcaMeterChanged)
    Q_PROPERTY(double ampOut READ ampOut WRITE setAmpOut NOTIFY ampOutChanged)
    Q_PROPERTY(bool in1Clip READ in1Clip WRITE setIn1Clip NOTIFY in1ClipChanged)
    Q_PROPERTY(bool in2Clip READ in2Clip WRITE setIn2Clip NOTIFY in2ClipChanged)
    Q_PROPERTY(bool rcaMeterClip READ rcaMeterClip WRITE setRcaMeterClip NOTIFY rcaMeterClipChanged)
    Q_PROPERTY(bool ampOutClip READ ampOutClip WRITE setAmpOutClip NOTIFY ampOutClipChanged)
    Q_PROPERTY(bool clip READ clip NOTIFY clipChanged STORED false)
    Q_PROPERTY(bool mute READ mute WRITE setMute NOTIFY muteChanged)
    Q_PROPERTY(bool delayBypass READ delayBypass WRITE setDelayBypass NOTIFY delayBypassChanged)
    Q_PROPERTY(double delayAmount READ delayAmount WRITE setDelayAmount NOTIFY delayAmountChanged)
    Q_PROPERTY(bool crossoverBypass READ crossoverBypass WRITE setCrossoverBypass NOTIFY crossoverBypassChanged)
    Q_PROPERTY(bool lanBusEnable READ lanBusEnable WRITE setLanBusEnable NOTIFY lanBusEnableChanged)
    Q_PROPERTY(bool fake READ fake NOTIFY fakeChanged STORED false)
    Q_PROPERTY(bool isNodeOnline READ isNodeOnline WRITE setNodeOnline NOTIFY isNodeOnlineChanged)
    Q_PROPERTY(int medianLatencyMS READ medianLatencyMS NOTIFY medianLatencyMSChanged STORED false)
    Q_PROPERTY(int maximumLatencyMS READ maximumLatencyMS NOTIFY maximumLatencyMSChanged STORED false)
    Q_PROPERTY(QString lanBusXLR1 READ lanBusXLR1 WRITE setLanBusXLR1 NOTIFY lanBusXLR1Changed)
    Q_PROPERTY(QString lanBusXLR2 READ lanBusXLR2 WRITE setLanBusXLR2 NOTIFY lanBusXLR2Changed)
    Q_PROPERTY(QString lanBusRCA READ lanBusRCA WRITE setLanBusRCA NOTIFY lanBusRCAChanged)
    Q_PROPERTY(Vorp::EqModel* eqModel READ eqModel CONSTANT STORED false)

public:
    enum DeviceType
    {
        UnknownDeviceType = 0,
        KWD312 = 1,
        KWD315 = 2,
        KWD325 = 3,
        KWD335 = 4,
        KWD315SB_W = 5,
        KWD318SB_W = 6
    };
    Q_ENUM(DeviceType)

    // Subscription flag bits: meter polling by key, folder subscriptions.
    static constexpr int pollFlag = 0x01;
    static constexpr int folderFlag = 0x10;

    // The form QML creates: the one system model is the parent.
    SpeakerModel();
    // The parent is the system model.
    SpeakerModel(QObject* parent, ApplicationState* appState);
    // The product entry of a type, for the palette.
    SpeakerModel(QObject* parent, ApplicationState* appState, DeviceType type);
    // A copy: names, type, icon, firmware fields and group.
    SpeakerModel(QObject* parent, ApplicationState* appState, const SpeakerModel& other);
    ~SpeakerModel() override;

    // The model name of a type; empty for an unknown one.
    static QString modelNameOf(DeviceType type);
    // The type of a model name; unknown for any other name.
    static DeviceType typeOfModelName(const QString& modelName);
    static bool isKnownModelName(const QString& modelName) { return typeOfModelName(modelName) != UnknownDeviceType; }
    // Whether a loudspeaker of that type may sit in that group.
    static bool allowedInGroup(DeviceType type, int group);

    QString idString() const { return m_id.toString(); }
    QUuid id() const { return m_id; }
    QString ipString() const { return m_ipString; }
    void setIpString(const QString& ip);
    QString macString() const { return m_macString; }
    void setMacString(const QString& mac);
    QString keyString() const { return m_key.toString(); }
    void setKeyString(const QString& key) { setKey(QUuid(key)); }
    QUuid getKey() const { return m_key; }
    void setKey(const QUuid& key);
    void setKey(const std::array<std::uint8_t, 16>& guid);
    // The key as the library's node GUID; all zero when it does not parse.
    std::array<std::uint8_t, 16> keyGuid() const;

    QString name() const override;
    QString image() const { return m_modelImage; }
    QString modelName() const override { return m_modelName; }
    QString key() const override { return keyString(); }
    std::uint32_t deviceNumber() const override;
    QString fwVersion() const override { return m_fwVersion; }
    void setFwVersion(const QString& version);
    static QString cldVersion();
    static void setCldVersion(const QString& version);
    bool firmwareDiffers() const { return m_fwVersion != cldVersion(); }
    int spkFirmStatus() const { return m_spkFirmStatus; }
    bool updateChecked() const override { return m_updateChecked; }
    double progressPCT() const { return m_progressPCT; }
    QString firmwareNote() const { return m_firmwareNote; }
    bool frmUpdateOfflineSpkStatus() const override { return m_frmUpdateOfflineSpkStatus; }
    bool deviceStatus() const { return m_deviceStatus; }
    QString editableName() const;
    QString storedName() const { return m_storedName; }
    int address() const;
    DeviceType type() const { return m_type; }
    float spkWidth() const { return m_spkWidth; }
    float spkHeight() const { return m_spkHeight; }
    void setSpkWidth(float width);
    void setSpkHeight(float height);
    QString modelImage() const { return m_modelImage; }
    short modelImageHt() const { return m_modelImageHt; }
    short modelImageWd() const { return m_modelImageWd; }
    bool inGroup() const;
    int group() const { return m_group; }
    void setGroup(int group);
    // Back to the device pool without a signal.
    void clearGroup() { m_group = 1; }
    int auxPort() const { return m_auxPort; }
    void setAuxPort(int port) { m_auxPort = port; }
    bool wasMatched() const { return m_wasMatched; }

    bool micLineInput1() const { return m_micLineInput1; }
    bool micLineInput2() const { return m_micLineInput2; }
    bool lineMode1() const { return m_lineMode1; }
    bool lineMode2() const { return m_lineMode2; }
    bool mix() const { return m_mix; }
    bool frontLedOn() const { return m_frontLed; }
    bool locateSweepOn() const { return m_locateSweep; }
    bool tuning() const { return m_tuning; }
    bool polarity() const { return m_polarity; }
    bool thruHighpass() const { return m_thruHighpass; }
    double gain() const { return m_gain.value(); }
    double in1Gain() const { return m_in1Gain.value(); }
    double in2Gain() const { return m_in2Gain.value(); }
    double inSubGain() const { return m_inSubGain.value(); }
    QString in1GainDB() const { return m_in1Gain.valueString(); }
    // The back panel's input gains in dB, through their own law: the
    // position is not linear in dB.
    double in1GainDecibels() const { return m_in1Gain.displayValue(); }
    double in2GainDecibels() const { return m_in2Gain.displayValue(); }
    double inSubGainDecibels() const { return m_inSubGain.displayValue(); }
    double in1Meter() const { return m_in1Meter.value(); }
    double in2Meter() const { return m_in2Meter.value(); }
    double rcaMeter() const { return m_rcaMeter.value(); }
    double ampOut() const { return m_ampOut.value(); }
    bool in1Clip() const { return m_in1Clip; }
    bool in2Clip() const { return m_in2Clip; }
    bool rcaMeterClip() const { return m_rcaMeterClip; }
    bool ampOutClip() const { return m_ampOutClip; }
    bool clip() const { return in1Clip() || in2Clip() || rcaMeterClip() || ampOutClip(); }
    bool mute() const { return m_mute.value() != 0.0; }
    bool delayBypass() const { return m_delayBypass.value() != 0.0; }
    double delayAmount() const { return m_delayAmount.value(); }
    // The delay's value text.
    QString delayText() const { return m_delayAmount.valueString(); }
    bool crossoverBypass() const { return m_crossoverBypass; }
    // The system's LanBus switch: the unit's, or the one a binding that kept
    // the system's values holds while the unit reports another.
    bool lanBusEnable() const { return m_keptLanBusEnable.value_or(m_lanBusEnable.boolValue()); }
    bool fake() const { return m_fake; }
    void setFake(bool fake);
    bool isNodeOnline() const { return m_isNodeOnline; }
    int medianLatencyMS() const { return m_medianLatencyMS; }
    int maximumLatencyMS() const { return m_maximumLatencyMS; }
    void setMedianLatencyMS(int ms) { m_medianLatencyMS = ms; }
    void setMaximumLatencyMS(int ms) { m_maximumLatencyMS = ms; }
    QString lanBusXLR1() const { return m_lanBusXLR1.valueString(); }
    QString lanBusXLR2() const { return m_lanBusXLR2.valueString(); }
    QString lanBusRCA() const { return m_lanBusRCA.valueString(); }
    void setLanBusXLR1(const QString& text);
    void setLanBusXLR2(const QString& text);
    void setLanBusRCA(const QString& text);
    QString lanbusId() const { return m_lanbusId; }
    QString lanbusSource1() const { return m_lanbusSource1; }
    QString lanbusSource2() const { return m_lanbusSource2; }
    QString lanbusSourceRca() const { return m_lanbusSourceRca; }
    const std::array<int, 3>& auxPorts() const { return m_auxPorts; }
    const QStringList& lanbusPaths() const { return m_lanbusPaths; }

    EqModel* eqModel() const { return m_eqModel; }
    TQ2::Device* device() const { return m_device; }
    SVLookup& svLookup() { return m_svLookup; }
    // The proxy filed under a state-variable path; null when none.
    DeviceSV* deviceSV(const std::string& path) const { return m_svLookup.deviceSV(path); }
    int subscriptionFlags() const { return m_subscriptionFlags; }

    // Binds the device (null unbinds): with keepValues the proxies keep
    // their values and write them into it. The device is not owned.
    void setDevice(TQ2::Device* device, bool keepValues);
    // Makes a device of this model's product for a planned loudspeaker,
    // owned by this model, and binds it.
    TQ2::Device* bindOwnDevice(const QString& name, bool keepValues);
    // Binds the new device of a unit that came back, which has reported
    // nothing yet: its LanBus sources stay those last heard until it reports
    // them again, which it is asked to do.
    void bindReturnedUnit(TQ2::Device* device, bool keepValues);
    bool ownsDevice(const TQ2::Device* device) const;
    void setSubscriptionFlags(int flags);
    void setModelName(const QString& modelName);
    void setTypeAndName(DeviceType type, const QString& name);
    // The icon of the product named at the start of name, active or not.
    void setStatusImage(const QString& name, bool online);
    void setEditableName(const QString& name);
    void copyEditableName(const SpeakerModel* other);
    // Sends every setting to the bound device; in edit mode only records
    // the loudspeaker for sending when editing ends.
    void pushSettings();
    // The same to another device (a planned loudspeaker taking over a unit).
    void pushSettings(TQ2::Device* target);
    // Sends every setting to target now, edit mode or not: the user asked
    // for the loudspeaker to take them.
    void sendSettings(TQ2::Device* target);
    void refreshFromDevice();
    void getLanbusValues();
    void subscribeLanbus();
    void unsubscribeLanbus();
    void updateLanbusSources();
    void assignLanbusInputs();
    // The mixer output feeding a LanBus input text, following upstream
    // loudspeakers; -1 when none.
    int lanbusPortOf(const QString& value) const;
    // Field of part of a LanBus input text; empty when missing.
    static QString lanbusField(const QString& value, int part, int field);
    void connectEqMirroring();
    void disconnectEqMirroring();
    void toggleFrontLed();
    // Unbinds, lets go of what no other listed loudspeaker holds and
    // deletes the model later.
    void dispose();

    QVariant toVariant() const override;
    void fromVariant(const QVariant& variant) override;
    // Taking a place in the system: what the unit reports now is kept for
    // the file, unless the loudspeaker keeps what a file or its place gave.
    void settleSavedReports() { m_saved.settle(liveLinks(), m_deviceStatus, address()); }
    // A round of Check Connections: the links heard become the system's.
    // Whether a kept link changed.
    bool takeFoundLinks() { return m_saved.takeFound(liveLinks()); }
    // Taking over place's entry in the system.
    void keepSavedReportsOf(const SpeakerModel& place) { m_saved = place.m_saved; }
    // The LanBus links the system keeps for this loudspeaker.
    SavedReports::Links savedLinks() const { return m_saved.linksOr(liveLinks()); }
    // The property names the map does not carry as plain properties.
    static QStringList excludedProperties(bool forSaving, bool isSub);

    // The locate-sweep re-trigger interval (2000 ms).
    void setLocateSweepInterval(int msec) { m_locateSweepTimer.setInterval(msec); }
    QTimer& locateSweepTimer() { return m_locateSweepTimer; }
    bool locateOn() const { return m_locateOn; }

public slots:
    void setType(Vorp::SpeakerModel::DeviceType type);
    void setAddress(int address);
    void refreshSpeakerGain();
    void setWasMatched(bool matched);
    bool isSub() const { return m_type == KWD315SB_W || m_type == KWD318SB_W; }
    bool isMonitor() const { return m_group >= 6 && m_group <= 13; }
    bool isFullRange1() const { return m_type == KWD325 || m_type == KWD335; }
    bool isFullRange2() const { return m_type == KWD312 || m_type == KWD315; }
    bool allowedInGroup(int group) const { return allowedInGroup(m_type, group); }
    void setLocateOn(bool on);
    void setLocateSweepOn(bool on);
    void adaptGroupBand(int band, Vorp::DeviceSV* src);
    void updateGroupMute();
    void reset();
    void clearLanbusSVs();
    void setDeviceStatus(bool status);
    void setSpkFirmStatus(int status) override;
    void setFirmwareNote(const QString& note) override;
    void setupdateChecked(bool checked) override;
    void setprogressPCT(double progress) override;
    void clear() override { m_progressPCT = 0; }
    void setFrmUpdateOfflineSpkStatus(bool offline) override;
    void setGain(double value);
    void setMute(bool mute);
    void setDelayAmount(double value);
    void setDelayBypass(bool bypass);
    void setNodeOnline(bool online);
    void setMicLineInput1(bool on) { writeBool(m_micLineInput1, on, &SpeakerModel::micLineInput1Changed); }
    void setMicLineInput2(bool on) { writeBool(m_micLineInput2, on, &SpeakerModel::micLineInput2Changed); }
    void setLineMode1(bool on) { writeBool(m_lineMode1, on, &SpeakerModel::lineMode1Changed); }
    void setLineMode2(bool on) { writeBool(m_lineMode2, on, &SpeakerModel::lineMode2Changed); }
    void setMix(bool on) { writeBool(m_mix, on, &SpeakerModel::mixChanged); }
    void setFrontLedOn(bool on);
    void setTuning(bool on);
    void setPolarity(bool on) { writeBool(m_polarity, on, &SpeakerModel::polarityChanged); }
    void setThruHighpass(bool on) { writeBool(m_thruHighpass, on, &SpeakerModel::thruHighpassChanged); }
    void setCrossoverBypass(bool on) { writeBool(m_crossoverBypass, on, &SpeakerModel::crossoverBypassChanged); }
    void setLanBusEnable(bool on);
    void setIn1Clip(bool on) { writeBool(m_in1Clip, on, &SpeakerModel::in1ClipChanged); }
    void setIn2Clip(bool on) { writeBool(m_in2Clip, on, &SpeakerModel::in2ClipChanged); }
    void setRcaMeterClip(bool on) { writeBool(m_rcaMeterClip, on, &SpeakerModel::rcaMeterClipChanged); }
    void setAmpOutClip(bool on) { writeBool(m_ampOutClip, on, &SpeakerModel::ampOutClipChanged); }
    void setIn1Meter(double v) { writeReal(m_in1Meter, v, &SpeakerModel::in1MeterChanged); }
    void setIn2Meter(double v) { writeReal(m_in2Meter, v, &SpeakerModel::in2MeterChanged); }
    void setRcaMeter(double v) { writeReal(m_rcaMeter, v, &SpeakerModel::rcaMeterChanged); }
    void setAmpOut(double v) { writeReal(m_ampOut, v, &SpeakerModel::ampOutChanged); }
    void updateOnlineState();

signals:
    void nameChanged();
    void imageChanged(QString image);
    void heightChanged();
    void widthChanged();
    void addressChanged();
    void gainChanged();
    void inGroupChanged();
    void wasMatchedChanged();
    void muteChanged();
    void fakeChanged();
    void sizeChanged();
    void keyChanged();
    void ipChanged();
    void macChanged();
    void fwVersionChanged();
    void isNodeOnlineChanged();
    // The locator: a venue loudspeaker changed, the system is modified.
    void SpeakerModelChanged();
    // The lists, groups, locator and system model: the model is going.
    void deletingModel(Vorp::SpeakerModel* devModel);
    void mixChanged();
    void micLineInput1Changed();
    void micLineInput2Changed();
    void lineMode1Changed();
    void lineMode2Changed();
    void frontLedOnChanged();
    void locateSweepOnChanged();
    void polarityChanged();
    void tuningChanged();
    void isFullRange1Changed();
    void thruHighpassChanged();
    void in1GainChanged();
    void in1GainChangedDB();
    void in2GainChanged();
    void in1MeterChanged();
    void in2MeterChanged();
    void rcaMeterChanged();
    void rcaMeterClipChanged();
    void in1ClipChanged();
    void in2ClipChanged();
    void in1MuteChanged();
    void in2MuteChanged();
    void ampOutChanged();
    void ampOutClipChanged();
    void delayBypassChanged();
    void delayAmountChanged();
    void crossoverBypassChanged();
    void xlrInputGainsChanged();
    void wifiProvisioningChanged();
    void clipChanged();
    void medianLatencyMSChanged();
    void maximumLatencyMSChanged();
    void lanBusEnableChanged();
    void lanBusXLR1Changed();
    void lanBusXLR2Changed();
    void lanBusRCAChanged();
    void deviceStatusChanged(bool deviceStatus);
    void cldVersionChanged(QString cldVersion);
    // The firmware list: one row's status or progress changed.
    void spkFirmStatusChanged(Vorp::SpeakerModel* sender);
    void updateCheckedChanged(bool updateChecked);
    void progressPCTChanged(Vorp::SpeakerModel* sender);
    // The firmware list's row.
    void firmwareNoteChanged(Vorp::SpeakerModel* sender);
    void deviceFinished(bool success);
    void finished();
    void frmUpdateOfflineSpkStatusChanged(bool frmUpdateOfflineSpkStatus);

private slots:
    void mirrorFlatten();
    void mirrorBypass();

private:
    using Notify = void (SpeakerModel::*)();
    void bindSV(DeviceSV& proxy, const char* path, Notify notify);
    void bindParameters();
    void subscribeFolders(TQ2::Device* device, int flags);
    void pollByKey(const std::array<std::uint8_t, 16>& guid, int flags);
    void writeBool(BoolDeviceSV& proxy, bool on, Notify notify);
    void writeReal(RealDeviceSV& proxy, double value, Notify notify);
    void writeLanbus(StringDeviceSV& proxy, const QString& text, Notify notify);
    void settleLanBusEnable();
    void sendLanbus(const char* method);
    void placeByAuxPort(int port);
    void claimGroupPlace(int target);
    void takeGroupPlace(int target, SpeakerModel* displaced);
    void onLocateSweepTick();
    void readPlainProperties(const QVariantMap& map, bool forSaving);
    SavedReports::Links liveLinks() const { return { lanBusXLR1(), lanBusXLR2(), lanBusRCA() }; }
    SpeakersModeModel* system() const;

    DeviceType m_type = UnknownDeviceType;
    EqModel* m_eqModel;
    TQ2::Device* m_device = nullptr;
    QString m_storedName;
    QString m_modelName;
    QString m_modelImage;
    short m_modelImageHt = 0;
    short m_modelImageWd = 0;
    bool m_deviceStatus = false;
    float m_spkWidth = 0;
    float m_spkHeight = 0;
    int m_group = 1;
    QUuid m_key;
    QUuid m_id;
    QString m_ipString;
    QString m_macString;
    QString m_fwVersion;
    int m_auxPort = 0;
    bool m_wasMatched = false;
    bool m_isNodeOnline = false;
    RealDeviceSV m_gain { this };
    BoolDeviceSV m_mute { this };
    BoolDeviceSV m_delayBypass { this };
    RealDeviceSV m_delayAmount { this };
    BoolDeviceSV m_crossoverBypass { this };
    RealDeviceSV m_in1Meter { this };
    RealDeviceSV m_in2Meter { this };
    RealDeviceSV m_rcaMeter { this };
    RealDeviceSV m_ampOut { this };
    BoolDeviceSV m_in1Clip { this };
    BoolDeviceSV m_in2Clip { this };
    BoolDeviceSV m_rcaMeterClip { this };
    BoolDeviceSV m_ampOutClip { this };
    BoolDeviceSV m_frontLed { this };
    BoolDeviceSV m_tuning { this };
    BoolDeviceSV m_micLineInput1 { this };
    BoolDeviceSV m_micLineInput2 { this };
    BoolDeviceSV m_lineMode1 { this };
    BoolDeviceSV m_lineMode2 { this };
    BoolDeviceSV m_mix { this };
    RealDeviceSV m_in1Gain { this };
    RealDeviceSV m_in2Gain { this };
    RealDeviceSV m_inSubGain { this };
    BoolDeviceSV m_polarity { this };
    BoolDeviceSV m_thruHighpass { this };
    StringDeviceSV m_wifiProvisioning { this };
    BoolDeviceSV m_locateSweep { this };
    BoolDeviceSV m_lanBusEnable { this };
    // The LanBus switch is the unit's own, never sent with the settings. A
    // binding that keeps the system's values (a push, a unit back from a
    // power cut) keeps the system's switch here until the unit reports the
    // same or the user sets it: what a unit reports as it comes back never
    // becomes the system's.
    std::optional<bool> m_keptLanBusEnable;
    StringDeviceSV m_lanBusXLR1 { this };
    StringDeviceSV m_lanBusXLR2 { this };
    StringDeviceSV m_lanBusRCA { this };
    // What the file keeps of the unit's reports: the proxies above are what
    // the unit reports now.
    SavedReports m_saved;
    // Never bound, kept with the proxies the class declares.
    RealDeviceSV m_unboundNumber { this };
    bool m_fake = false;
    bool m_locateOn = false;
    QTimer m_locateSweepTimer;
    int m_medianLatencyMS = 0;
    int m_maximumLatencyMS = 0;
    int m_subscriptionFlags = 0;
    SVLookup m_svLookup;
    SpeakersModeModel* m_systemModel;
    // The state may go before the system model and its loudspeakers.
    QPointer<ApplicationState> m_appState;
    QStringList m_lanbusPaths;
    QString m_lanbusId;
    QString m_lanbusSource1;
    QString m_lanbusSource2;
    QString m_lanbusSourceRca;
    std::array<int, 3> m_auxPorts { -1, -1, -1 };
    int m_spkFirmStatus = 1;
    bool m_updateChecked = false;
    double m_progressPCT = 0;
    QString m_firmwareNote;
    bool m_frmUpdateOfflineSpkStatus = false;
    // Devices made for this planned loudspeaker; they go with it.
    std::vector<std::unique_ptr<TQ2::Device>> m_ownDevices;
};

} // namespace Vorp
