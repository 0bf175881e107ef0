/*
 * Reads the preferences into members once, when the object is made; the getters then answer from
 * memory. Setters of plain settings share one helper that compares, writes the store, updates the
 * member and signals. The pass phrase takes its own path through SecretStore, which may deliver it
 * after construction. The mixer link times are read and checked at each call and kept in no
 * member.
 */
#include "AppSettings.h"

#include "Endpoints.h"
#include "SecretStore.h"

#include <QtCore/QDebug>
#include <QtCore/QSettings>

#include <algorithm>

namespace Vorp {

// Values are stored under these names: with one changed, the old value is no longer found and the
// fallback applies.
const QString AppSettings::ssidKey = QStringLiteral("SSID");
const QString AppSettings::securityTypeKey = QStringLiteral("SECURITYKEY");
const QString AppSettings::mixerOnBoardingKey = QStringLiteral("MIXONBOARDING");
const QString AppSettings::speakerOnBoardingKey = QStringLiteral("SPKONBOARDING");
const QString AppSettings::systemOnBoardingKey = QStringLiteral("SYSTEMONBOARDING");
const QString AppSettings::firmwareWarningKey = QStringLiteral("SPKFIRMWARNING");
const QString AppSettings::autosaveDelayKey = QStringLiteral("autosaveDelayMs");
const QString AppSettings::autosaveCeilingKey = QStringLiteral("autosaveCeilingMs");
const QString AppSettings::mixerKeepAliveKey = QStringLiteral("mixerKeepAliveMs");
const QString AppSettings::mixerSilenceKey = QStringLiteral("mixerSilenceMs");

namespace {

QVariant readKey(const QString& key, const QVariant& fallback)
{
    // A default-made QSettings finds its store by the organization and application names, so these
    // must be set before the first read.
    return QSettings().value(key, fallback);
}

// A time in milliseconds stored under `key`: `fallback` when there is none,
// or when it is not a whole number above 0 (which is logged).
int storedMs(const QString& key, int fallback)
{
    // The invalid fallback tells an absent key, which is silent, from a bad value, which is
    // logged.
    const QVariant stored = readKey(key, QVariant());
    if (!stored.isValid())
        return fallback;
    bool number = false;
    // Only text that is wholly a number and fits an int passes: "250" gives 250, while "2.5",
    // "abc" and "0" end in the warning.
    const int ms = stored.toString().toInt(&number);
    if (number && ms > 0)
        return ms;
    qWarning().noquote() << "Setting" << key << "is" << stored.toString()
                         << "- not a whole number of milliseconds above 0; the default of" << fallback
                         << "ms is used";
    return fallback;
}

void writeKey(const QString& key, const QVariant& value)
{
    QSettings().setValue(key, value);
}

// Writes first, so a slot of the change signal that opens the settings
// reads the new value.
template <class T, class Signal>
void storeAndAnnounce(AppSettings* settings, T& field, const T& value, const QString& key, Signal changed)
{
    // An unchanged value is neither written nor signalled, so setting a flag to true while its key
    // is absent leaves the key absent.
    if (field == value)
        return;
    writeKey(key, value);
    // Set before the signal, so a slot that calls the getter sees the new value.
    field = value;
    emit(settings->*changed)(value);
}

} // namespace

// The autosave defaults apply only when the key is absent; a stored -5 is raised to 0.
AppSettings::AppSettings(QObject* parent)
    : QObject(parent)
    , m_ssid(readKey(ssidKey, QString()).toString())
    , m_securityType(readKey(securityTypeKey, 0).toInt())
    , m_showMixerOnBoarding(readKey(mixerOnBoardingKey, true).toBool())
    , m_showSpeakerOnBoarding(readKey(speakerOnBoardingKey, true).toBool())
    , m_showSystemOnBoarding(readKey(systemOnBoardingKey, true).toBool())
    , m_showFirmwareWarning(readKey(firmwareWarningKey, true).toBool())
    , m_autosaveDelayMs(std::max(0, readKey(autosaveDelayKey, defaultAutosaveDelayMs).toInt()))
    , m_autosaveCeilingMs(std::max(0, readKey(autosaveCeilingKey, defaultAutosaveCeilingMs).toInt()))
{
    SecretStore& secrets = SecretStore::shared();
    m_password = secrets.passPhrase();
    m_passwordKnown = secrets.isLoaded();
    // Connected only while the store is still loading; otherwise the pass phrase read above is
    // final.
    if (!m_passwordKnown)
        connect(&secrets, &SecretStore::loaded, this, &AppSettings::passwordLoaded);
}

AppSettings::MixerLinkTimes AppSettings::mixerLinkTimes(MixerLinkTimes defaults)
{
    const MixerLinkTimes stored { storedMs(mixerKeepAliveKey, defaults.keepAliveMs),
        storedMs(mixerSilenceKey, defaults.silenceMs) };
    // Compared after each value has had its own fallback, so a stored value can clash with a
    // default. With defaults of 1000 and 3000 and only a silence of 800 stored, 800 > 1000 fails
    // and both defaults are returned. Equal times fail too.
    if (stored.silenceMs > stored.keepAliveMs)
        return stored;
    qWarning().noquote() << "Settings" << mixerSilenceKey << stored.silenceMs << "ms and" << mixerKeepAliveKey
                         << stored.keepAliveMs << "ms: the silence must be longer than the keep-alive; the defaults of"
                         << defaults.silenceMs << "and" << defaults.keepAliveMs << "ms are used";
    return defaults;
}

void AppSettings::passwordLoaded(const QString& password)
{
    disconnect(&SecretStore::shared(), &SecretStore::loaded, this, &AppSettings::passwordLoaded);
    // An empty pass phrase equals the initial member, but while it is not yet known it must still
    // be announced, since passwordKnown shares this signal.
    if (password == m_password && m_passwordKnown)
        return;
    m_password = password;
    m_passwordKnown = true;
    emit passwordChanged(m_password);
}

void AppSettings::setSsid(const QString& ssid)
{
    storeAndAnnounce(this, m_ssid, ssid, ssidKey, &AppSettings::ssidChanged);
}

void AppSettings::setPassword(const QString& password)
{
    // Until the pass phrase is known, even an equal text is passed to the store.
    if (password == m_password && m_passwordKnown)
        return;
    SecretStore::shared().setPassPhrase(password);
    m_password = password;
    m_passwordKnown = true;
    emit passwordChanged(m_password);
}

void AppSettings::setSecurityType(int securityType)
{
    storeAndAnnounce(this, m_securityType, securityType, securityTypeKey, &AppSettings::securityTypeChanged);
}

void AppSettings::setShowMixerOnBoarding(bool show)
{
    storeAndAnnounce(this, m_showMixerOnBoarding, show, mixerOnBoardingKey, &AppSettings::showMixerOnBoardingChanged);
}

void AppSettings::setShowSpeakerOnBoarding(bool show)
{
    storeAndAnnounce(
        this, m_showSpeakerOnBoarding, show, speakerOnBoardingKey, &AppSettings::showSpeakerOnBoardingChanged);
}

void AppSettings::setShowSystemOnBoarding(bool show)
{
    storeAndAnnounce(
        this, m_showSystemOnBoarding, show, systemOnBoardingKey, &AppSettings::showSystemOnBoardingChanged);
}

void AppSettings::setShowFirmwareWarning(bool show)
{
    storeAndAnnounce(this, m_showFirmwareWarning, show, firmwareWarningKey, &AppSettings::showFirmwareWarningChanged);
}

QString AppSettings::helpVideoUrl() const
{
    // An unset or refused endpoint gives an empty QUrl and so an empty string.
    return Endpoints::helpVideoUrl().toString();
}

QString AppSettings::mixerFirmwarePageUrl() const
{
    return Endpoints::mixerFirmwarePageUrl().toString();
}

} // namespace Vorp
