/*
 * Gives views and services one QObject to share, so that they follow each other's changes without
 * knowing each other. Getters read the fields, writes go through the public slots, and the NOTIFY
 * signal of a property tells bindings to read it again. The models being edited belong to others
 * and are only watched, while the clock, the analytics and the screen resolution are functions
 * that can be swapped. FileService works closely with this state: it asks modelDirty() before it
 * writes a venue and calls clearDirty() once the venue is stored or emptied.
 */
#pragma once

#include "equaliser/EqModel.h"
#include "loudspeakers/GroupDelayModel.h"
#include "mixer/ChModel.h"
#include "mixer/CompressorModel.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <functional>

namespace Vorp {

// Only pointers to these two are used below, so a forward declaration is enough. The model headers
// above must be complete: the inline getters turn a QPointer into a plain pointer, and that
// conversion has to see that the class derives from QObject.
class FileService;
class SpeakersModeModel;

// The application's shared state: the page shown, mixer or loudspeakers in
// front, the channel and the equaliser, dynamics or delay model the open
// panel edits, unsaved changes, online or offline, set-up or live mode (with
// the time spent in each reported to usage analytics), the Wi-Fi network
// handed to loudspeakers, and the system options kept in the settings of
// organisation "CorvanePro", application "KWDConnect". The Wi-Fi pass phrase
// lives in the SecretStore, not in those settings.
class ApplicationState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(DevicePanelState devPanelState READ devPanelState WRITE setDevPanelState NOTIFY devPanelStateChanged)
    Q_PROPERTY(OnlineState onlineState READ onlineState WRITE setOnlineState NOTIFY onlineStateChanged)
    Q_PROPERTY(PageState pageState READ pageState WRITE setPageState NOTIFY pageStateChanged)
    Q_PROPERTY(Vorp::MixerModel* mixerModel READ mixerModel WRITE setMixerModel NOTIFY mixerModelChanged)
    Q_PROPERTY(bool modelDirty READ modelDirty NOTIFY dirtyChanged)
    Q_PROPERTY(
        Vorp::ChModel* selectedChannel READ selectedChannel WRITE setSelectedChannel NOTIFY selectedChannelChanged)
    Q_PROPERTY(Vorp::MixerChModel* selectedMixerChannel READ selectedMixerChannel WRITE setSelectedMixerChannel NOTIFY
            selectedChannelChanged)
    // The loudspeaker a monitor group hands over when nothing else is selected.
    Q_PROPERTY(QObject* selectedDevice READ selectedDevice WRITE setSelectedDevice NOTIFY selectedDeviceChanged)
    Q_PROPERTY(double minimumMouseSide READ minimumMouseSide WRITE setMinimumMouseSide NOTIFY minimumMouseSideChanged)
    Q_PROPERTY(bool initialMixer READ initialMixer NOTIFY initialMixerChanged)
    Q_PROPERTY(bool inMixerMode READ inMixerMode WRITE setInMixerMode NOTIFY inMixerModeChanged)
    Q_PROPERTY(bool inChannelControls READ inChannelControls NOTIFY inChannelControlsChanged)
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)
    Q_PROPERTY(bool showLeftColumn READ showLeftColumn NOTIFY showLeftColumnChanged)
    Q_PROPERTY(Vorp::EqModel* eqModel READ eqModel NOTIFY eqModelChanged)
    Q_PROPERTY(Vorp::GroupDelayModel* delayModel READ delayModel WRITE setDelayModel NOTIFY delayModelChanged)
    Q_PROPERTY(Vorp::CompressorModel* dynModel READ dynModel WRITE setDynModel NOTIFY dynModelChanged)
    Q_PROPERTY(bool allowMixers READ allowMixers WRITE setAllowMixers NOTIFY allowMixersChanged)
    Q_PROPERTY(QString wapSSID READ wapSSID WRITE setWapSSID NOTIFY wapSSIDChanged)
    Q_PROPERTY(QString wapPwd READ wapPwd WRITE setWapPwd NOTIFY wapPwdChanged)
    Q_PROPERTY(bool showPwd READ showPwd WRITE setShowPwd NOTIFY showPwdChanged)
    Q_PROPERTY(int wapSecurity READ wapSecurity WRITE setWapSecurity NOTIFY wapSecurityChanged)
    Q_PROPERTY(QString bandName READ bandName WRITE setBandName NOTIFY bandNameChanged)
    Q_PROPERTY(QString venueName READ venueName WRITE setVenueName NOTIFY venueNameChanged)
    Q_PROPERTY(bool audibleLocate READ audibleLocate WRITE setAudibleLocate NOTIFY audibleLocateChanged)
    Q_PROPERTY(bool slowMeters READ slowMeters WRITE setSlowMeters NOTIFY slowMetersChanged)
    Q_PROPERTY(bool showHelp READ showHelp WRITE setShowHelp NOTIFY showHelpChanged)
    Q_PROPERTY(QString faderUpdateInterval READ faderUpdateInterval WRITE setFaderUpdateInterval NOTIFY
            faderUpdateIntervalChanged)
    Q_PROPERTY(QString meterUpdateInterval READ meterUpdateInterval WRITE setMeterUpdateInterval NOTIFY
            meterUpdateIntervalChanged)
    Q_PROPERTY(QString discoUpdateInterval READ discoUpdateInterval WRITE setDiscoUpdateInterval NOTIFY
            discoUpdateIntervalChanged)
    Q_PROPERTY(QString keepAliveTimeoutInterval READ keepAliveTimeoutInterval WRITE setKeepAliveTimeoutInterval NOTIFY
            keepAliveTimeoutIntervalChanged)
    Q_PROPERTY(bool subscribeMeters READ subscribeMeters WRITE setSubscribeMeters NOTIFY subscribeMetersChanged)
    Q_PROPERTY(AppMode appMode READ appMode WRITE setAppMode NOTIFY appModeChanged)

public:
    enum DevicePanelState
    {
        Products = 0,
        Found = 1
    };
    // Q_ENUM has to follow its enum in the class. It registers the enumerators with the
    // meta-object system, so that they can be used by name in QML and are printed as names by
    // qDebug.
    Q_ENUM(DevicePanelState)

    enum OnlineState
    {
        // The state before setOnlineState() is first called, so code that tests for "not Online"
        // also catches the time when neither answer is known yet.
        Initializing = 0,
        Online = 1,
        Offline = 2
    };
    Q_ENUM(OnlineState)

    enum PageState
    {
        // The numbers are written out, so a page added at the end with the next free number leaves
        // the values of the existing pages as they are.
        MixerLanding = 0,
        SpeakersLanding = 1,
        Mixer = 2,
        Speakers = 3,
        ChInput = 4,
        ChFX = 5,
        ChDynamics = 6,
        ChEQ = 7,
        ChGEQ = 8,
        ChPan = 9,
        ChZVF = 10,
        GroupEQ = 11,
        GroupDelay = 12,
        SpeakerSetting = 13
    };
    Q_ENUM(PageState)

    enum AppMode
    {
        SetupMode = 0,
        GoLiveMode = 1
    };
    Q_ENUM(AppMode)

    // Whole seconds since the epoch.
    using Clock = std::function<qint64()>;
    // Usage events: category, action, label, value, custom values.
    using AnalyticsSink
        = std::function<void(const QString&, const QString&, const QString&, const QVariant&, const QVariantMap&)>;
    // The primary screen's physical dots per inch.
    using ScreenDpi = std::function<double()>;

    // The text an empty network name gets.
    static const QString wapValueProblemText;

    // FileService is built first and handed in here, so it cannot receive this object in its own
    // constructor. It looks the state up through ServiceLocator at each use instead, and copes
    // with finding none.
    ApplicationState(SpeakersModeModel* speakers, FileService* fileService, QObject* parent = nullptr);

    // Replaced by tests; by default the system clock, the analytics client
    // and the primary screen.
    void setClock(Clock clock);
    void setAnalyticsSink(AnalyticsSink sink);
    void setScreenDpi(ScreenDpi screenDpi);

    DevicePanelState devPanelState() const { return m_devPanelState; }
    OnlineState onlineState() const { return m_onlineState; }
    PageState pageState() const { return m_pageState; }
    // Null when no model is set and also after the model has been destroyed elsewhere, so callers
    // have to test the result. The same goes for the other getters that read a QPointer field.
    MixerModel* mixerModel() const { return m_mixerModel; }
    bool modelDirty() const { return m_modelDirty; }
    ChModel* selectedChannel() const { return m_selectedChannel; }
    QObject* selectedDevice() const { return m_selectedDevice; }
    MixerChModel* selectedMixerChannel() const { return m_selectedMixerChannel; }
    Q_INVOKABLE double minimumMouseSide() const { return m_minimumMouseSide; }
    bool initialMixer() const { return m_initialMixer; }
    bool inMixerMode() const { return m_inMixerMode; }
    // There is no field for this, so the answer is worked out at each call. Whatever changes the
    // state it depends on has to emit inChannelControlsChanged, or bindings keep the old answer.
    // showLeftColumn() is in the same position.
    bool inChannelControls() const;
    // The property is declared CONSTANT and has no signal: a binding reads it once and never
    // expects another value.
    QString appVersion() const { return QStringLiteral("1.1.3"); }
    bool showLeftColumn() const;
    EqModel* eqModel() const { return m_eqModel; }
    GroupDelayModel* delayModel() const { return m_delayModel; }
    CompressorModel* dynModel() const { return m_dynModel; }
    bool allowMixers() const { return m_allowMixers; }
    QString wapSSID() const { return m_wapSSID; }
    QString wapPwd() const { return m_wapPwd; }
    Q_INVOKABLE bool showPwd() const { return m_showPwd; }
    int wapSecurity() const { return m_wapSecurity; }
    QString bandName() const { return m_bandName; }
    // Unlike bandName() this has no field behind it, so the name is fetched from elsewhere at each
    // call and venueNameChanged has to be emitted when that source changes.
    QString venueName() const;
    bool audibleLocate() const { return m_audibleLocate; }
    bool slowMeters() const { return m_slowMeters; }
    bool showHelp() const { return m_showHelp; }
    // The intervals are kept as text, which lets an empty entry stay empty instead of turning into
    // a 0. Code that needs a number uses the matching Value method.
    QString faderUpdateInterval() const { return m_faderUpdateInterval; }
    QString meterUpdateInterval() const { return m_meterUpdateInterval; }
    QString discoUpdateInterval() const { return m_discoUpdateInterval; }
    QString keepAliveTimeoutInterval() const { return m_keepAliveTimeoutInterval; }
    bool subscribeMeters() const { return m_subscribeMeters; }
    AppMode appMode() const { return m_appMode; }
    // In the unit of Clock, so the time spent in a mode is a plain difference: a mode entered at
    // 1000 and left at 1090 lasted 90 seconds.
    qint64 modeStartTime() const { return m_modeStartTime; }

    // The intervals as numbers: 0 when empty or not a number.
    int faderUpdateIntervalValue() const;
    // The texts "0", "" and "abc" all give 0 here, so a caller that must tell a chosen zero from a
    // missing value has to look at the text itself.
    int meterUpdateIntervalValue() const;
    int discoUpdateIntervalValue() const;
    int keepAliveTimeoutIntervalValue() const;

    // The multiple of multiple nearest to value, halves rounding up.
    static int roundToMultiple(int value, int multiple);

    // Why the loudspeakers cannot take this network name and pass phrase,
    // naming the first character at fault: they travel as "ssid,pwd,security"
    // in a caret and newline protocol. Empty when they can.
    Q_INVOKABLE QString wapValueProblem(const QString& ssid, const QString& pwd) const;

    Q_INVOKABLE double scaleMouseArea(double dimension);

public slots:
    // Enum and model types are spelled with their full scope in slots and signals because moc
    // records signatures as text. String-based connections and lookups by name compare that text,
    // and a shortened type would not match.
    void setDevPanelState(Vorp::ApplicationState::DevicePanelState state);
    void setOnlineState(Vorp::ApplicationState::OnlineState state);
    void setPageState(Vorp::ApplicationState::PageState page);
    void setMixerModel(Vorp::MixerModel* mixerModel);
    void setSelectedChannel(Vorp::ChModel* channel);
    // The properties selectedChannel and selectedMixerChannel share the signal
    // selectedChannelChanged, so a handler cannot tell from the signal which of the two changed
    // and should read both.
    void setSelectedMixerChannel(Vorp::MixerChModel* channel);
    void setSelectedDevice(QObject* device);
    void setMinimumMouseSide(double side);
    void setInMixerMode(bool inMixerMode);
    void setDelayModel(Vorp::GroupDelayModel* delayModel);
    void setDynModel(Vorp::CompressorModel* dynModel);
    void setAllowMixers(bool allowMixers);
    void setWapSSID(const QString& ssid);
    void setWapPwd(const QString& pwd);
    void setShowPwd(bool showPwd);
    void setWapSecurity(int security);
    void setBandName(const QString& bandName);
    void setVenueName(const QString& venueName);
    void setAudibleLocate(bool audibleLocate);
    void setSlowMeters(bool slowMeters);
    void setShowHelp(bool showHelp);
    void setFaderUpdateInterval(const QString& interval);
    void setMeterUpdateInterval(const QString& interval);
    void setDiscoUpdateInterval(const QString& interval);
    void setKeepAliveTimeoutInterval(const QString& interval);
    void setSubscribeMeters(bool subscribeMeters);
    void setAppMode(Vorp::ApplicationState::AppMode mode);

    void reset();
    void clearInitialMixer();
    void setInitialMixer();
    // The property modelDirty has no WRITE, so views can only read it and the mark is moved by
    // these slots. It decides whether a show is written at all: FileService skips a venue that is
    // not marked, and also a marked one without loudspeakers.
    void setModelDirty();
    // FileService calls this after a successful write or after emptying the venue. Calling it
    // after a failed write would make the venue look stored, and the next save would skip it.
    void clearDirty();
    void setDirty(bool dirty);
    void setAppOffline();
    void setAppOnline();
    void findAPModeSpeaker(bool isAPMode);
    void setWAP(bool group);
    void writeWapSettings(const QString& ssid, const QString& pwd);
    void readWapSettings();
    void writeSystemSettings();
    void readSystemSettings();
    void setCurrentFile();
    void readCurrentFile();
    // The show of the last run stays the current one, without being read
    // (the open system's loudspeakers come from its own file): its file is
    // written again instead of a new one each run.
    void resumeCurrentFile();
    // The same value as showHelp(), offered as a slot so that it can also be invoked by name.
    bool showHelpVal() const { return m_showHelp; }
    void setSelectedGroupDelayModel();
    // Takes no model, and the property eqModel has no WRITE, so callers cannot pass in an
    // equaliser: they set the state it follows from and then call this.
    void setEqModel();

signals:
    void devPanelStateChanged();
    void onlineStateChanged();
    void pageStateChanged();
    void mixerModelChanged();
    // The NOTIFY signal of modelDirty, despite the different name; C++ code has to connect to
    // dirtyChanged.
    void dirtyChanged();
    // Every change of the system's loudspeakers, also while it is already
    // marked changed; for the autosave.
    void modelChanged();
    void selectedChannelChanged();
    void selectedDeviceChanged();
    void minimumMouseSideChanged();
    void initialMixerChanged();
    // Carries the new value, as appModeChanged does. The other signals carry nothing, so their
    // handlers call the getter, which gives the right answer only if the field is assigned before
    // the signal is emitted.
    void inMixerModeChanged(bool mixerMode);
    void inChannelControlsChanged();
    void showLeftColumnChanged();
    void eqModelChanged();
    void delayModelChanged();
    void dynModelChanged();
    void allowMixersChanged();
    void wapSSIDChanged();
    void wapPwdChanged();
    void showPwdChanged();
    void wapSecurityChanged();
    void bandNameChanged();
    void venueNameChanged();
    void audibleLocateChanged();
    void slowMetersChanged();
    void showHelpChanged();
    void faderUpdateIntervalChanged();
    void meterUpdateIntervalChanged();
    void discoUpdateIntervalChanged();
    void keepAliveTimeoutIntervalChanged();
    void subscribeMetersChanged();
    void appModeChanged(Vorp::ApplicationState::AppMode appMode);

private:
    void adjustKeepAliveTimeout();
    void passPhraseLoaded(const QString& passPhrase);

    // Plain pointers, which do not turn null when their object is deleted as the QPointer fields
    // do. Both objects have to live for as long as this one uses them.
    SpeakersModeModel* m_speakers;
    FileService* m_fileService;
    // Calling an empty std::function throws std::bad_function_call, so these three must hold a
    // callable before anything uses them, and a test that replaces one has to pass a real
    // function.
    Clock m_clock;
    AnalyticsSink m_analytics;
    ScreenDpi m_screenDpi;

    DevicePanelState m_devPanelState = Products;
    OnlineState m_onlineState = Initializing;
    PageState m_pageState = Speakers;
    // QPointer turns null by itself when the model is destroyed, but it does so silently: no
    // changed signal follows. A view that must let go of a dying model needs the setter to be
    // called with null.
    QPointer<MixerModel> m_mixerModel;
    bool m_modelDirty = false;
    QPointer<ChModel> m_selectedChannel;
    QPointer<MixerChModel> m_selectedMixerChannel;
    // Typed only as QObject, so code that needs more than that has to use qobject_cast and allow
    // for a null result.
    QPointer<QObject> m_selectedDevice;
    double m_minimumMouseSide = 0.0;
    // True from the start. The property is read-only for views, and only the slots
    // setInitialMixer() and clearInitialMixer() are meant to move it.
    bool m_initialMixer = true;
    bool m_inMixerMode = true;
    QPointer<EqModel> m_eqModel;
    QPointer<GroupDelayModel> m_delayModel;
    QPointer<CompressorModel> m_dynModel;
    bool m_allowMixers = true;
    QString m_wapSSID;
    QString m_wapPwd;
    bool m_wapPwdFollowsStore = false;
    bool m_showPwd = false;
    int m_wapSecurity = 0;
    QString m_bandName;
    bool m_audibleLocate = false;
    bool m_slowMeters = false;
    bool m_showHelp = true;
    QString m_faderUpdateInterval;
    QString m_meterUpdateInterval;
    QString m_discoUpdateInterval;
    QString m_keepAliveTimeoutInterval;
    bool m_subscribeMeters = true;
    AppMode m_appMode = SetupMode;
    // Zero is no real start: a duration taken from it would be the whole time since the epoch. The
    // start has to be set from the clock before the first duration is worked out.
    qint64 m_modeStartTime = 0;
};

} // namespace Vorp
