/*
 * Keeps the state the user interface shares: the page and mode in view, the selected channel and
 * device, the models being edited, the Wi-Fi entries and the update intervals. A page change first
 * picks the equaliser, dynamics or delay model the page needs, then signals. Settings go to one
 * QSettings store, except the pass phrase, which SecretStore holds and may deliver later. The show
 * belongs to FileService; only its name is stored here. setWAP hands the Wi-Fi entries to the
 * loudspeakers and restarts networking. The speakers model and the file service may be null, so
 * their users check first.
 */
#include "ApplicationState.h"

#include "FileService.h"
#include "ServiceLocator.h"
#include "core/NetworkingLink.h"
#include "core/PropertyConventions.h"
#include "core/ProtocolLibrary.h"
#include "core/QmlEnums.h"
#include "core/SecretStore.h"
#include "loudspeakers/SpeakersModeModel.h"
#include "updates/AppAnalytics.h"

#include "objects/Device.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <algorithm>
#include <cmath>

namespace Vorp {

const QString ApplicationState::wapValueProblemText
    = QStringLiteral("Network names and pass phrases cannot be empty or contain commas, carets or control characters.");

namespace {

// The node each loudspeaker receives its Wi-Fi values on, as one comma-separated text; setWAP
// builds it.
const char* const wifiProvisioningPath = "/Node/Back Panel/WiFiProvisioning";
// Networking comes back once the loudspeakers have joined the new network.
constexpr int wifiRestartDelayMs = 20000;

// Names its organisation and application outright, so the store does not depend on the names set
// on the application object. Each caller gets its own short-lived object, which writes its changes
// back when destroyed.
QSettings loudspeakerSettings()
{
    return QSettings(QStringLiteral("CorvanePro"), QStringLiteral("KWDConnect"));
}

// The show current when the application last went offline or quit.
const QString currentFileKey = QStringLiteral("Venue/Filename");

// Text that is not a whole number, the empty text included, gives 0, which adjustKeepAliveTimeout
// reads as "not set".
int intervalValue(const QString& text)
{
    return text.toInt();
}

// The first character of a Wi-Fi value that would split the hand-over or a
// LanBus line, as the user is told of it; empty when there is none.
QString wifiValueSplitter(const QString& text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char(','))
            return QStringLiteral("a comma (,)");
        if (c == QLatin1Char('^'))
            return QStringLiteral("a caret (^)");
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return QStringLiteral("a line break");
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("the control character U+")
                + QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    }
    return {};
}

// Takes seconds, and each upper bound belongs to its own bucket: 120 is still "0-120 seconds", 121
// is "2-10 minutes". A negative time, after the clock was set back, lands in the first bucket.
QString timeBucket(qint64 elapsed)
{
    if (elapsed <= 120)
        return QStringLiteral("0-120 seconds");
    if (elapsed <= 600)
        return QStringLiteral("2-10 minutes");
    if (elapsed <= 1800)
        return QStringLiteral("10-30 minutes");
    if (elapsed <= 3600)
        return QStringLiteral("30-60 minutes");
    if (elapsed <= 7200)
        return QStringLiteral("1-2 hours");
    return QStringLiteral("More than 2 hours");
}

// Null while there is no locator, so callers test the result before use.
NetworkingLink* networkingLink()
{
    ServiceLocator* locator = ServiceLocator::instance();
    return locator != nullptr ? locator->networkingLink() : nullptr;
}

} // namespace

// The clock, the analytics sink and the screen density are functions that can be replaced through
// the setters below. The defaults look up the analytics object and the primary screen at each
// call, so neither has to exist yet when this object is built.
ApplicationState::ApplicationState(SpeakersModeModel* speakers, FileService* fileService, QObject* parent)
    : QObject(parent)
    , m_speakers(speakers)
    , m_fileService(fileService)
    , m_clock([] { return QDateTime::currentSecsSinceEpoch(); })
    , m_analytics([](const QString& category, const QString& action, const QString& label, const QVariant& value,
                      const QVariantMap& custom) {
        AppAnalytics::instance()->sendEvent(category, action, label, value, custom);
    })
    , m_screenDpi([] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // With no screen the density is 0, which leaves the minimum touch side at 0;
        // scaleMouseArea then asks again on its next call.
        return screen != nullptr ? screen->physicalDotsPerInch() : 0.0;
    })
{
    setAllowMixers(true);
    setInMixerMode(true);
    if (m_speakers != nullptr) {
        connect(
            m_speakers, &SpeakersModeModel::selectedGroupChanged, this, &ApplicationState::setSelectedGroupDelayModel);
        // Direct, so m_eqModel is already updated when the speakers model returns from emitting
        // its signal.
        connect(
            m_speakers, &SpeakersModeModel::eqModelChanged, this, &ApplicationState::setEqModel, Qt::DirectConnection);
    }
    m_modeStartTime = m_clock();
}

void ApplicationState::setClock(Clock clock)
{
    m_clock = std::move(clock);
    // Restarts the timing of the current mode, since a start taken from the old clock cannot be
    // compared with the new one.
    m_modeStartTime = m_clock();
}

void ApplicationState::setAnalyticsSink(AnalyticsSink sink)
{
    m_analytics = std::move(sink);
}

void ApplicationState::setScreenDpi(ScreenDpi screenDpi)
{
    m_screenDpi = std::move(screenDpi);
}

bool ApplicationState::inChannelControls() const
{
    // Relies on the order of the PageState enumerators: the channel control pages must stay
    // together between ChInput and SpeakerSetting.
    return m_pageState >= ChInput && m_pageState <= SpeakerSetting;
}

// Outside mixer mode the landing page alone hides the column. In mixer mode the tests run by
// priority: editing the mixer shows it even in aux master or groups mode, those two modes hide it
// otherwise, and after them the page decides.
bool ApplicationState::showLeftColumn() const
{
    if (!m_inMixerMode)
        return m_pageState != SpeakersLanding;
    if (m_mixerModel != nullptr) {
        if (m_mixerModel->editMixer())
            return true;
        if (m_mixerModel->inAuxMasterMode() || m_mixerModel->inGroupsMode())
            return false;
    }
    return inChannelControls();
}

QString ApplicationState::venueName() const
{
    return m_fileService != nullptr ? m_fileService->fileName() : QString();
}

int ApplicationState::faderUpdateIntervalValue() const
{
    return intervalValue(m_faderUpdateInterval);
}

int ApplicationState::meterUpdateIntervalValue() const
{
    return intervalValue(m_meterUpdateInterval);
}

int ApplicationState::discoUpdateIntervalValue() const
{
    return intervalValue(m_discoUpdateInterval);
}

int ApplicationState::keepAliveTimeoutIntervalValue() const
{
    return intervalValue(m_keepAliveTimeoutInterval);
}

// Rounds to the nearest multiple, with a half going up: for 50, 74 has remainder 24 and gives 50,
// while 75 gives 100. A small value can become 0, as 20 does. The test for a zero multiple also
// prevents a division by zero.
int ApplicationState::roundToMultiple(int value, int multiple)
{
    if (value == 0 || multiple == 0)
        return value;
    const int remainder = value % multiple;
    return remainder < multiple / 2 ? value - remainder : value - remainder + multiple;
}

// Returns the text to show the user, or an empty string when both values can be sent. The name is
// tested first, so only its problem is told when both have one. An empty pass phrase is accepted.
QString ApplicationState::wapValueProblem(const QString& ssid, const QString& pwd) const
{
    if (ssid.isEmpty())
        return wapValueProblemText;
    const QString inName = wifiValueSplitter(ssid);
    if (!inName.isEmpty())
        return QStringLiteral("The network name cannot hold %1.").arg(inName);
    const QString inPassPhrase = wifiValueSplitter(pwd);
    if (!inPassPhrase.isEmpty())
        return QStringLiteral("The pass phrase cannot hold %1.").arg(inPassPhrase);
    return QString();
}

// Widens a touch dimension to the minimum side, which is worked out on first use and then kept. At
// 160 dots per inch the side is 160 / 25.4 * 13 / 1.414, about 57.9 pixels: 40 becomes 57.9 and 80
// stays 80.
double ApplicationState::scaleMouseArea(double dimension)
{
    // The side of a 13 mm touch target, taken across its diagonal.
    if (m_minimumMouseSide == 0.0)
        setMinimumMouseSide(m_screenDpi() / 25.4 * 13.0 / 1.414);
    // A dimension of practically zero stays zero instead of growing into a touch target.
    if (std::fabs(dimension) <= 0.001)
        return 0.0;
    return dimension >= m_minimumMouseSide ? dimension : m_minimumMouseSide;
}

void ApplicationState::setDevPanelState(DevicePanelState state)
{
    // Choosing the open panel again must not drop the loudspeaker selection, which the code below
    // clears.
    if (state == m_devPanelState)
        return;
    if (m_speakers != nullptr)
        m_speakers->unselectSpeaker();
    m_devPanelState = state;
    emit devPanelStateChanged();
}

void ApplicationState::setOnlineState(OnlineState state)
{
    m_onlineState = state;
    emit onlineStateChanged();
}

// Has no test for an unchanged page: setting the same page again picks its model afresh and
// signals again. The model is set before the signals, so a page that reacts to them finds the
// right one. On ChDynamics without a selected channel the previous dynamics model stays.
void ApplicationState::setPageState(PageState page)
{
    m_pageState = page;
    if (page == ChEQ || page == GroupEQ)
        setEqModel();
    else if (page == ChDynamics && m_selectedChannel != nullptr)
        setDynModel(m_selectedChannel->dynModel());
    else if (page == GroupDelay)
        setSelectedGroupDelayModel();
    emit pageStateChanged();
    emit inChannelControlsChanged();
    emit showLeftColumnChanged();
}

void ApplicationState::setMixerModel(MixerModel* mixerModel)
{
    m_mixerModel = mixerModel;
    emit mixerModelChanged();
}

void ApplicationState::setSelectedDevice(QObject* device)
{
    if (m_selectedDevice == device)
        return;
    m_selectedDevice = device;
    emit selectedDeviceChanged();
}

// In aux mode the call is ignored whole, so the earlier selection stays and nothing is signalled.
// Otherwise the mixer's channels are unselected before the new one is marked; the other order
// would clear the new mark too. Null just clears the selection.
void ApplicationState::setSelectedChannel(ChModel* channel)
{
    if (m_mixerModel != nullptr) {
        if (m_mixerModel->inAuxMode())
            return;
        m_mixerModel->unSelectAllChannels();
    }
    m_selectedChannel = channel;
    if (channel != nullptr)
        channel->setSelected(true);
    emit selectedChannelChanged();
}

void ApplicationState::setSelectedMixerChannel(MixerChModel* channel)
{
    // A drum-kit child stands for its parent strip.
    MixerChModel* selected = channel;
    if (channel != nullptr && !channel->parentKey().isNull())
        selected = channel->parentChannel();
    // Stored before the call below, so in aux mode, where setSelectedChannel returns early, the
    // mixer channel still changes while the selected channel does not.
    m_selectedMixerChannel = selected;
    setSelectedChannel(selected);
}

void ApplicationState::setMinimumMouseSide(double side)
{
    m_minimumMouseSide = side;
    emit minimumMouseSideChanged();
}

void ApplicationState::setInMixerMode(bool inMixerMode)
{
    compareAndStore(this, m_inMixerMode, inMixerMode, &ApplicationState::inMixerModeChanged);
}

void ApplicationState::setDelayModel(GroupDelayModel* delayModel)
{
    if (delayModel == m_delayModel)
        return;
    m_delayModel = delayModel;
    emit delayModelChanged();
}

void ApplicationState::setDynModel(CompressorModel* dynModel)
{
    m_dynModel = dynModel;
    emit dynModelChanged();
}

// Forbidding mixers also leaves mixer mode and moves from a mixer page to Speakers. The mode goes
// first, so that showLeftColumn gives the answer for the new mode when the page change signals it.
// Allowing mixers does not enter mixer mode.
void ApplicationState::setAllowMixers(bool allowMixers)
{
    m_allowMixers = allowMixers;
    if (!allowMixers) {
        setInMixerMode(false);
        if (m_pageState == MixerLanding || m_pageState == Mixer)
            setPageState(Speakers);
    }
    emit allowMixersChanged();
}

void ApplicationState::setWapSSID(const QString& ssid)
{
    compareAndStore(this, m_wapSSID, ssid, &ApplicationState::wapSSIDChanged);
}

void ApplicationState::setWapPwd(const QString& pwd)
{
    compareAndStore(this, m_wapPwd, pwd, &ApplicationState::wapPwdChanged);
}

void ApplicationState::setShowPwd(bool showPwd)
{
    compareAndStore(this, m_showPwd, showPwd, &ApplicationState::showPwdChanged);
}

void ApplicationState::setWapSecurity(int security)
{
    compareAndStore(this, m_wapSecurity, security, &ApplicationState::wapSecurityChanged);
}

void ApplicationState::setBandName(const QString& bandName)
{
    compareAndStore(this, m_bandName, bandName, &ApplicationState::bandNameChanged);
}

// The name is kept by the file service, not here; the signal makes readers ask venueName() again.
void ApplicationState::setVenueName(const QString& venueName)
{
    if (m_fileService != nullptr)
        m_fileService->setFileName(venueName);
    emit venueNameChanged();
}

void ApplicationState::setAudibleLocate(bool audibleLocate)
{
    compareAndStore(this, m_audibleLocate, audibleLocate, &ApplicationState::audibleLocateChanged);
}

void ApplicationState::setSlowMeters(bool slowMeters)
{
    compareAndStore(this, m_slowMeters, slowMeters, &ApplicationState::slowMetersChanged);
}

void ApplicationState::setShowHelp(bool showHelp)
{
    m_showHelp = showHelp;
    emit showHelpChanged();
}

void ApplicationState::setFaderUpdateInterval(const QString& interval)
{
    // Rounded to steps of 50 and stored as text: "130" becomes "150", and text that is not a
    // number becomes "0".
    m_faderUpdateInterval = QString::number(roundToMultiple(intervalValue(interval), 50));
    emit faderUpdateIntervalChanged();
}

void ApplicationState::setMeterUpdateInterval(const QString& interval)
{
    // Steps of 150 here: "200" becomes "150" and "225" becomes "300".
    m_meterUpdateInterval = QString::number(roundToMultiple(intervalValue(interval), 150));
    emit meterUpdateIntervalChanged();
}

void ApplicationState::setDiscoUpdateInterval(const QString& interval)
{
    m_discoUpdateInterval = interval;
    // Runs before the signal below, so whoever reacts to the new interval already reads a time-out
    // that fits it.
    adjustKeepAliveTimeout();
    emit discoUpdateIntervalChanged();
}

void ApplicationState::setKeepAliveTimeoutInterval(const QString& interval)
{
    m_keepAliveTimeoutInterval = interval;
    // May replace the value just stored; the change is then signalled twice, both times with the
    // final value.
    adjustKeepAliveTimeout();
    emit keepAliveTimeoutIntervalChanged();
}

// Silent connections are probed before they are given up: the time-out
// must exceed the discovery interval.
void ApplicationState::adjustKeepAliveTimeout()
{
    // Unset values count as 10 and 60 for the comparison only. Equal values are raised too: 60 and
    // 60 give a time-out of 120, while 10 and 60 stay as they are.
    const int disco = discoUpdateIntervalValue() != 0 ? discoUpdateIntervalValue() : 10;
    const int keepAlive = keepAliveTimeoutIntervalValue() != 0 ? keepAliveTimeoutIntervalValue() : 60;
    if (disco < keepAlive)
        return;
    m_keepAliveTimeoutInterval = QString::number(2 * disco);
    emit keepAliveTimeoutIntervalChanged();
}

void ApplicationState::setSubscribeMeters(bool subscribeMeters)
{
    compareAndStore(this, m_subscribeMeters, subscribeMeters, &ApplicationState::subscribeMetersChanged);
}

// Reports the time spent in the mode being left, so the category and the elapsed time are taken
// before the new mode and start time are stored. Leaving set-up after 130 seconds sends
// "TimeSpentInSetup", "2-10 minutes" and "130 seconds".
void ApplicationState::setAppMode(AppMode mode)
{
    if (mode == m_appMode)
        return;
    const qint64 now = m_clock();
    const qint64 elapsed = now - m_modeStartTime;
    const QString category
        = m_appMode == GoLiveMode ? QStringLiteral("TimeSpentInGoLive") : QStringLiteral("TimeSpentInSetup");
    m_analytics(category, timeBucket(elapsed), QString::number(elapsed) + QStringLiteral(" seconds"), QVariant(),
        QVariantMap());
    m_modeStartTime = now;
    m_appMode = mode;
    emit appModeChanged(mode);
    if (mode == GoLiveMode && m_mixerModel != nullptr)
        m_mixerModel->reportInstrumentAnalytics();
}

void ApplicationState::reset()
{
    if (m_speakers == nullptr)
        return;
    m_speakers->setSelectedGroupType(QmlEnums::None);
    m_speakers->unselectSpeaker();
}

void ApplicationState::clearInitialMixer()
{
    m_initialMixer = false;
    emit initialMixerChanged();
}

void ApplicationState::setInitialMixer()
{
    m_initialMixer = true;
}

// modelChanged goes out for each edit, even when the show is dirty already. The flag is set first,
// so listeners find it up to date.
void ApplicationState::setModelDirty()
{
    setDirty(true);
    emit modelChanged();
}

void ApplicationState::clearDirty()
{
    setDirty(false);
}

void ApplicationState::setDirty(bool dirty)
{
    compareAndStore(this, m_modelDirty, dirty, &ApplicationState::dirtyChanged);
}

void ApplicationState::setAppOffline()
{
    // Saved first: an unnamed show gets its name from the save.
    if (m_fileService != nullptr)
        m_fileService->save();
    setCurrentFile();
    // Comes last, so listeners learn of the offline state after the save and the note of the
    // show's name.
    setOnlineState(Offline);
}

void ApplicationState::setAppOnline()
{
    setOnlineState(Online);
}

// A discovery request is dropped quietly when there is no link or the link has no library.
void ApplicationState::findAPModeSpeaker(bool isAPMode)
{
    NetworkingLink* link = networkingLink();
    if (link == nullptr)
        return;
    if (Vexlink3::CVexlink3DLL* library = link->GetCVexlink3DLL())
        library->DiscoverNow(isAPMode);
}

// Sends the stored Wi-Fi entries to each loudspeaker found, then restarts networking. Without
// loudspeakers, or with a value that cannot be sent, networking keeps running untouched.
void ApplicationState::setWAP(bool group)
{
    if (m_speakers == nullptr)
        return;
    const QList<SpeakerModel*> found = m_speakers->foundSpeakers()->deviceList();
    if (found.isEmpty())
        return;
    // The fields are joined by commas below, so a comma inside the name or pass phrase would shift
    // the fields after it.
    const QString problem = wapValueProblem(m_wapSSID, m_wapPwd);
    if (!problem.isEmpty()) {
        qWarning() << "Wi-Fi settings not sent to the loudspeakers:" << problem;
        return;
    }
    // 0 is open and 1 is wep; any other number is sent as wpa.
    const QString security = m_wapSecurity == 0 ? QStringLiteral("open")
        : m_wapSecurity == 1                    ? QStringLiteral("wep")
                                                : QStringLiteral("wpa");
    const QString value = m_wapSSID + QLatin1Char(',') + m_wapPwd + QLatin1Char(',') + security;

    // The first loudspeaker the application cannot address ends the
    // hand-over, and networking is left as it is.
    NetworkingLink* link = networkingLink();
    for (int i = 0; i < found.size(); ++i) {
        const TQ2::Device* device = found.at(i)->device();
        // Loudspeakers earlier in the list have been sent their values by then; they are not taken
        // back.
        if (link == nullptr || device == nullptr)
            return;
        const Vexlink3::ConnectionHandle connection = link->GetConnectionHandle(device->getDeviceId());
        Vexlink3::IVexlinkCommandResponse* commands = link->GetCommandResponse();
        if (!connection.IsValid() || commands == nullptr)
            return;
        // For a group, only the first loudspeaker gets the extra field: "Stage,pass,wpa,1" for it
        // and "Stage,pass,wpa" for the others.
        const QString text = i == 0 && group ? value + QStringLiteral(",1") : value;
        commands->SendSet(connection, wifiProvisioningPath, text.toUtf8().toStdString(), nullptr);
    }
    // The link cannot be null here: the list is not empty, and the loop returns on a null link.
    link->StopNetworking();
    link->StartNetworking(wifiRestartDelayMs);
}

// The security type is written from the member, so setWapSecurity has to be called before this.
// The pass phrase goes to the secret store and not into the settings file. The members are set
// directly, without change signals.
void ApplicationState::writeWapSettings(const QString& ssid, const QString& pwd)
{
    m_wapSSID = ssid;
    m_wapPwd = pwd;
    QSettings settings = loudspeakerSettings();
    settings.beginGroup(QStringLiteral("WAP"));
    settings.setValue(QStringLiteral("SSID"), m_wapSSID);
    settings.setValue(QStringLiteral("Security"), m_wapSecurity);
    settings.endGroup();
    SecretStore::shared().setPassPhrase(m_wapPwd);
}

// Fills the members without signals. The pass phrase is whatever the store holds at this moment;
// if the store has not loaded yet, passPhraseLoaded supplies it later.
void ApplicationState::readWapSettings()
{
    QSettings settings = loudspeakerSettings();
    settings.beginGroup(QStringLiteral("WAP"));
    m_wapSSID = settings.value(QStringLiteral("SSID")).toString();
    m_wapSecurity = settings.value(QStringLiteral("Security"), 0).toInt();
    settings.endGroup();
    SecretStore& secrets = SecretStore::shared();
    m_wapPwd = secrets.passPhrase();
    // The flag keeps a second read before loading from making a second connection, which would run
    // the slot twice.
    if (!secrets.isLoaded() && !m_wapPwdFollowsStore) {
        m_wapPwdFollowsStore = true;
        connect(&secrets, &SecretStore::loaded, this, &ApplicationState::passPhraseLoaded);
    }
}

// The stored pass phrase arrives after the settings were read.
void ApplicationState::passPhraseLoaded(const QString& passPhrase)
{
    // Listens once only; with the flag cleared, a later read may connect again. The value goes
    // through setWapPwd because the interface may already show the earlier one.
    disconnect(&SecretStore::shared(), &SecretStore::loaded, this, &ApplicationState::passPhraseLoaded);
    m_wapPwdFollowsStore = false;
    setWapPwd(passPhrase);
}

// The intervals are written as the text the setters left, so already rounded or raised.
void ApplicationState::writeSystemSettings()
{
    QSettings settings = loudspeakerSettings();
    settings.beginGroup(QStringLiteral("System"));
    settings.setValue(QStringLiteral("AudibleLocate"), m_audibleLocate);
    settings.setValue(QStringLiteral("SlowMeters"), m_slowMeters);
    settings.setValue(QStringLiteral("ShowHelp"), m_showHelp);
    settings.setValue(QStringLiteral("FaderUpdateInterval"), m_faderUpdateInterval);
    settings.setValue(QStringLiteral("MeterUpdateInterval"), m_meterUpdateInterval);
    settings.setValue(QStringLiteral("DiscoUpdateInterval"), m_discoUpdateInterval);
    settings.setValue(QStringLiteral("KeepAliveTimeoutInterval"), m_keepAliveTimeoutInterval);
}

void ApplicationState::readSystemSettings()
{
    QSettings settings = loudspeakerSettings();
    settings.beginGroup(QStringLiteral("System"));
    m_audibleLocate = settings.value(QStringLiteral("AudibleLocate"), false).toBool();
    m_slowMeters = settings.value(QStringLiteral("SlowMeters"), false).toBool();
    // Without a stored value the member keeps its present one, and no signal is sent.
    if (settings.contains(QStringLiteral("ShowHelp")))
        setShowHelp(settings.value(QStringLiteral("ShowHelp")).toBool());
    // Through the setters, so stored values are rounded and checked too.
    const std::pair<const char*, void (ApplicationState::*)(const QString&)> intervals[] = {
        { "FaderUpdateInterval", &ApplicationState::setFaderUpdateInterval },
        { "MeterUpdateInterval", &ApplicationState::setMeterUpdateInterval },
        { "DiscoUpdateInterval", &ApplicationState::setDiscoUpdateInterval },
        { "KeepAliveTimeoutInterval", &ApplicationState::setKeepAliveTimeoutInterval },
    };
    // The discovery interval comes before the time-out in the table, so the stored time-out is
    // checked against the stored interval and not against the one it replaces.
    for (const auto& [key, setter] : intervals)
        if (settings.contains(QLatin1String(key)))
            (this->*setter)(settings.value(QLatin1String(key)).toString());
}

void ApplicationState::setCurrentFile()
{
    if (m_fileService == nullptr)
        return;
    // Every save asks: the settings file is rewritten only for another show.
    QSettings settings = loudspeakerSettings();
    // The separate test for the key matters for an unnamed show: a missing key reads as empty text
    // and would look equal to an empty name.
    if (!settings.contains(currentFileKey) || settings.value(currentFileKey).toString() != m_fileService->fileName())
        settings.setValue(currentFileKey, m_fileService->fileName());
}

// With nothing stored, the file service is given an empty name and decides itself what to resume.
void ApplicationState::resumeCurrentFile()
{
    if (m_fileService != nullptr)
        m_fileService->resumeShow(loudspeakerSettings().value(currentFileKey).toString());
}

// Reads the stored show only if it has a name and its file exists; otherwise the current show
// stays as it is.
void ApplicationState::readCurrentFile()
{
    if (m_fileService == nullptr)
        return;
    const QString name = loudspeakerSettings().value(currentFileKey).toString();
    if (!name.isEmpty() && QFileInfo::exists(FileService::showFilePath(name)))
        m_fileService->readVenue(name);
}

// Any group other than the subs and mains pairs clears the delay model, so a delay page does not
// keep editing the group selected before.
void ApplicationState::setSelectedGroupDelayModel()
{
    if (m_speakers == nullptr)
        return;
    switch (m_speakers->selectedGroupType()) {
    case QmlEnums::SubsLR:
        setDelayModel(m_speakers->subsDelayModel());
        break;
    case QmlEnums::MainsLR:
        setDelayModel(m_speakers->mainsDelayModel());
        break;
    default:
        setDelayModel(nullptr);
    }
}

// Outside mixer mode the model comes from the speakers model and may become null. In mixer mode it
// comes from the selected channel, and without one the current model stays. The signal is sent
// only when the model differs.
void ApplicationState::setEqModel()
{
    EqModel* candidate = m_eqModel;
    if (!m_inMixerMode)
        candidate = m_speakers != nullptr ? m_speakers->eqModel() : nullptr;
    else if (m_selectedChannel != nullptr)
        candidate = m_selectedChannel->eqModel();
    if (candidate == m_eqModel)
        return;
    m_eqModel = candidate;
    emit eqModelChanged();
}

} // namespace Vorp
