/*
 * Turns usage events into queries and hands them to Private::enqueue, which keeps them for
 * posting. A query is built in a fixed order: standard items first, the hit's own items next,
 * custom values last. The functions for devices, mixers and loudspeakers first ask firstSeen, so
 * an identifier is reported once for as long as its list remembers it. The constructor loads these
 * lists; the destructor writes them and lets Private save its queue. The enabled setting and the
 * collector address gate the recording of identifiers as well as the sending.
 */
#include "AppAnalytics.h"

#include "AppAnalyticsPrivate.h"
#include "SystemPlatformInfo.h"
#include "core/AtomicFile.h"
#include "core/InputBounds.h"
#include "core/JsonFile.h"

#include <QtCore/QPointer>
#include <QtCore/QSettings>
#include <QtCore/QtDebug>
#include <QtNetwork/QNetworkAccessManager>

namespace {

const QString enabledKey = QStringLiteral("AppAnalytics-Enabled");
const QString platformSentKey = QStringLiteral("AppAnalytics-OS");

// Empties itself when the client is deleted, by forgetShared or by its parent, so the next
// instance() makes another instead of returning a dangling pointer.
QPointer<AppAnalytics>& theClient()
{
    static QPointer<AppAnalytics> client;
    return client;
}

QString analyticsFile(const QString& name)
{
    return AppAnalytics::Private::analyticsFile(name);
}

// Any failure gives an empty list: silently when there is no data folder or file, with a warning
// when the file cannot be read or holds no array.
QJsonArray readSeenList(const QString& name)
{
    if (analyticsFile(name).isEmpty())
        return QJsonArray();
    const Vorp::JsonFile::ReadResult file = Vorp::JsonFile::read(analyticsFile(name));
    if (file.status == Vorp::JsonFile::ReadStatus::Missing)
        return QJsonArray();
    if (file.status != Vorp::JsonFile::ReadStatus::Read || !file.document.isArray()) {
        qWarning() << "Analytics: the seen-list is not readable and starts empty:" << analyticsFile(name) << file.error;
        return QJsonArray();
    }
    return file.document.array();
}

void writeSeenList(const QString& name, const SeenList& list)
{
    // An empty list is not written, so a file that could not be read stays as it is until an
    // identifier has been recorded.
    if (list.isEmpty() || analyticsFile(name).isEmpty())
        return;
    if (Vorp::AtomicFile::writeWhole(analyticsFile(name), QJsonDocument(list.toJson()).toJson())
        != Vorp::AtomicFile::WriteStatus::Written)
        qWarning() << "Analytics: the seen-list could not be saved to" << analyticsFile(name);
}

const QString devicesFile = QStringLiteral("uniqueDevices.json");
const QString mixersFile = QStringLiteral("uniqueMixers.json");
const QString speakersFile = QStringLiteral("uniqueSpeakers.json");

// The categories of the first-seen devices, by the beginning of their
// identifier.
const struct
{
    const char* beginning;
    const char* action;
} devicePrefixes[] = {
    { "T9", "Mic_T9" },
    { "T7", "Mic_T7" },
    { "RVBi", "RVBi" },
    { "VQM_DI", "vqm_di" },
};

void addCustomValues(QUrlQuery& query, const QVariantMap& customValues)
{
    // A map iterates its names in ascending order.
    for (auto it = customValues.constBegin(); it != customValues.constEnd(); ++it)
        AppAnalytics::Private::addItem(query, it.key(), it.value().toString());
}

} // namespace

AppAnalytics* AppAnalytics::instance(QObject* parent)
{
    // The pointer is not kept here: the constructor enters the new object in theClient().
    if (theClient().isNull())
        new AppAnalytics(parent, AppAnalyticsOptions {});
    return theClient();
}

void AppAnalytics::forgetShared()
{
    delete theClient().data();
}

AppAnalytics::AppAnalytics(QObject* parent, AppAnalyticsOptions options)
    : QObject(parent)
    , m_devices(Vorp::InputBounds::seenListEntries())
    , m_mixers(Vorp::InputBounds::seenListEntries())
    , m_speakers(Vorp::InputBounds::seenListEntries())
    , m_isAnalyticsAllowed(QSettings().value(enabledKey, true).toBool())
{
    // The defaults must be filled in before Private is made: its constructor calls the platform
    // and copies the clock.
    if (!options.platform)
        options.platform = std::make_shared<SystemPlatformInfo>();
    if (!options.clock)
        options.clock = [] { return QDateTime::currentDateTime(); };
    m_private = std::make_unique<Private>(this, options);
    readSeenLists();
    auto* keepAlive = new QTimer(this);
    connect(keepAlive, &QTimer::timeout, this, &AppAnalytics::sendKeepAliveEvent);
    keepAlive->start(options.keepAliveIntervalMs);
    // A further client, made while one exists, works by itself and is not returned by instance().
    if (theClient().isNull())
        theClient() = this;
}

AppAnalytics::~AppAnalytics()
{
    writeSeenLists();
    // Deleting Private saves the queued hits and the one in flight; done here, it runs while the
    // other members still exist.
    m_private.reset();
}

void AppAnalytics::readSeenLists()
{
    m_devices.assign(readSeenList(devicesFile));
    m_mixers.assign(readSeenList(mixersFile));
    m_speakers.assign(readSeenList(speakersFile));
}

void AppAnalytics::writeSeenLists() const
{
    writeSeenList(devicesFile, m_devices);
    writeSeenList(mixersFile, m_mixers);
    writeSeenList(speakersFile, m_speakers);
}

QString AppAnalytics::userAgent(const IPlatformInfo& platform)
{
    const QString type = platform.productType().toLower();
    QString system;
    // These systems are reported with fixed texts whatever their version; any other one names
    // itself, so "ubuntu" with version "20.04" gives "ubuntu; 20.04".
    if (type == QLatin1String("ios"))
        system = QStringLiteral("iPad; iOS 10.0");
    else if (type == QLatin1String("windows"))
        system = QStringLiteral("Windows; 7.0");
    else if (type == QLatin1String("osx") || type == QLatin1String("macos"))
        system = QStringLiteral("Macintosh; Mac OS 10.12");
    else
        system = platform.productType() + QStringLiteral("; ") + platform.productVersion();
    // One arg() call fills all five places in a single pass, so a "%1" inside an inserted text
    // would stay as it is.
    return QStringLiteral("%1/%2 (%3; %4) AppAnalytics/1.0 (Qt/%5)")
        .arg(
            QStringLiteral("Quillon"), QStringLiteral("1.1.3"), system, platform.localeName(), QStringLiteral("5.9.2"));
}

// Unlike the user agent this carries the reported version for each system: "windows" with version
// "10" gives "Windows; 10". An unknown type keeps its own spelling.
QString AppAnalytics::platformText(const IPlatformInfo& platform)
{
    const QString type = platform.productType().toLower();
    QString name = platform.productType();
    if (type == QLatin1String("ios"))
        name = QStringLiteral("iOS");
    else if (type == QLatin1String("windows"))
        name = QStringLiteral("Windows");
    else if (type == QLatin1String("osx") || type == QLatin1String("macos"))
        name = QStringLiteral("OSX");
    return name + QStringLiteral("; ") + platform.productVersion();
}

QString AppAnalytics::viewportSize() const
{
    return m_private->viewportSize;
}

void AppAnalytics::setViewportSize(const QString& viewportSize)
{
    if (m_private->viewportSize == viewportSize)
        return;
    m_private->viewportSize = viewportSize;
    emit viewportSizeChanged();
}

QString AppAnalytics::language() const
{
    return m_private->language;
}

void AppAnalytics::setLanguage(const QString& language)
{
    if (m_private->language == language)
        return;
    m_private->language = language;
    emit languageChanged();
}

QString AppAnalytics::trackingID() const
{
    return m_private->trackingID;
}

void AppAnalytics::setTrackingID(const QString& trackingID)
{
    if (m_private->trackingID == trackingID)
        return;
    m_private->trackingID = trackingID;
    emit trackingIDChanged();
}

int AppAnalytics::sendInterval() const
{
    return m_private->sendTimer.interval();
}

void AppAnalytics::setSendInterval(int interval)
{
    if (m_private->sendTimer.interval() == interval)
        return;
    // A running timer starts over with the new interval; one stopped during a send takes it at its
    // next start.
    m_private->sendTimer.setInterval(interval);
    emit sendIntervalChanged();
}

bool AppAnalytics::isSending() const
{
    return m_private->isSending;
}

QNetworkAccessManager* AppAnalytics::networkAccessManager() const
{
    return m_private->networkAccessManager;
}

void AppAnalytics::setNetworkAccessManager(QNetworkAccessManager* manager)
{
    QNetworkAccessManager* current = m_private->networkAccessManager;
    if (current == manager)
        return;
    if (current != nullptr && current->parent() == this)
        current->deleteLater();
    m_private->networkAccessManager = manager;
}

void AppAnalytics::startSending()
{
    // The signal runs postMessage, so the first hit goes out without waiting for the timer. While
    // sending, each successful reply already triggers the next post.
    if (!m_private->isSending)
        emit m_private->postNextMessage();
}

// The scene's network access loads local files only: the client keeps its own.
void AppAnalytics::classBegin() { }

void AppAnalytics::componentComplete() { }

void AppAnalytics::sendScreenView(const QString& screenName, const QVariantMap& customValues)
{
    QUrlQuery query = m_private->standardQuery(QStringLiteral("screenview"));
    Private::addItem(query, QStringLiteral("cd"), screenName);
    Private::addItem(query, QStringLiteral("an"), m_private->appName);
    Private::addItem(query, QStringLiteral("av"), m_private->appVersion);
    // Added, not replaced: a custom name equal to a standard one gives the query a second item of
    // that name.
    addCustomValues(query, customValues);
    m_private->enqueue(query);
}

void AppAnalytics::sendScreenView(const QString& screenName)
{
    sendScreenView(screenName, QVariantMap());
}

void AppAnalytics::sendEvent(const QString& category, const QString& action, const QString& label,
    const QVariant& value, const QVariantMap& customValues)
{
    QUrlQuery query = m_private->standardQuery(QStringLiteral("event"));
    Private::addItem(query, QStringLiteral("an"), m_private->appName);
    Private::addItem(query, QStringLiteral("av"), m_private->appVersion);
    Private::addItem(query, QStringLiteral("ec"), category);
    Private::addItem(query, QStringLiteral("ea"), action);
    // Label and value are optional and leave no item behind when absent. The value is tested for
    // validity, not for zero, so 0 is sent as "ev=0".
    if (!label.isEmpty())
        Private::addItem(query, QStringLiteral("el"), label);
    if (value.isValid())
        Private::addItem(query, QStringLiteral("ev"), value.toString());
    addCustomValues(query, customValues);
    m_private->enqueue(query);
}

void AppAnalytics::sendEvent(
    const QString& category, const QString& action, const QString& label, const QVariant& value)
{
    sendEvent(category, action, label, value, QVariantMap());
}

void AppAnalytics::sendEvent(const QString& category, const QString& action, const QString& label)
{
    sendEvent(category, action, label, QVariant());
}

void AppAnalytics::sendEvent(const QString& category, const QString& action)
{
    sendEvent(category, action, QString(), QVariant(), QVariantMap());
}

void AppAnalytics::sendException(
    const QString& exceptionDescription, bool exceptionFatal, const QVariantMap& customValues)
{
    QUrlQuery query = m_private->standardQuery(QStringLiteral("exception"));
    Private::addItem(query, QStringLiteral("an"), m_private->appName);
    Private::addItem(query, QStringLiteral("av"), m_private->appVersion);
    Private::addItem(query, QStringLiteral("exd"), exceptionDescription);
    Private::addItem(query, QStringLiteral("exf"), exceptionFatal ? QStringLiteral("1") : QStringLiteral("0"));
    addCustomValues(query, customValues);
    m_private->enqueue(query);
}

void AppAnalytics::sendException(const QString& exceptionDescription, bool exceptionFatal)
{
    sendException(exceptionDescription, exceptionFatal, QVariantMap());
}

void AppAnalytics::sendException(const QString& exceptionDescription)
{
    sendException(exceptionDescription, true);
}

void AppAnalytics::startSession()
{
    // A session mark is an ordinary event with the extra item "sc=start"; it passes through the
    // queue like the others.
    sendEvent(QStringLiteral("Session"), QStringLiteral("Start"), QString(), QVariant(),
        { { QStringLiteral("sc"), QStringLiteral("start") } });
}

void AppAnalytics::endSession()
{
    sendEvent(QStringLiteral("Session"), QStringLiteral("End"), QString(), QVariant(),
        { { QStringLiteral("sc"), QStringLiteral("end") } });
}

bool AppAnalytics::firstSeen(SeenList& list, const QString& identifier)
{
    // A list kept while nothing is sent would only grow for peers to fill.
    if (!m_isAnalyticsAllowed || m_private->collector.isEmpty())
        return false;
    return list.add(identifier);
}

void AppAnalytics::sendUniqueDeviceEvents(const QStringList& deviceList)
{
    bool seen = false;
    for (const QString& device : deviceList) {
        // Every new identifier is recorded, also one that matches no prefix below and sends
        // nothing: "t9-01" sends the action "Mic_T9", while "X1" is just remembered.
        if (!firstSeen(m_devices, device))
            continue;
        seen = true;
        // No beginning in the table starts another one, so the order of its rows does not matter.
        // A new row that breaks this must stand before the shorter beginning.
        for (const auto& prefix : devicePrefixes) {
            if (device.startsWith(QLatin1String(prefix.beginning), Qt::CaseInsensitive)) {
                sendEvent(QStringLiteral("lanBusDevice"), QString::fromLatin1(prefix.action));
                break;
            }
        }
    }
    // Written at once: after a crash a device must not count as first seen again.
    if (seen)
        writeSeenList(devicesFile, m_devices);
}

void AppAnalytics::sendKeepAliveEvent()
{
    // A tick that finds the client not idle or switched off is skipped and not made up for.
    if (m_private->isIdle() && m_isAnalyticsAllowed)
        sendEvent(QStringLiteral("KeepAlive"), QStringLiteral("KeepAliveEvent"));
}

void AppAnalytics::sendPlatformData()
{
    QSettings settings;
    // Marked as sent only once it is queued, so a run without a collector or
    // with analytics off still sends it later.
    if (settings.contains(platformSentKey) || !m_isAnalyticsAllowed || m_private->collector.isEmpty())
        return;
    // enqueue checks the same two conditions that were tested above, so the hit marked here does
    // enter the queue.
    settings.setValue(platformSentKey, true);
    sendEvent(QStringLiteral("Platform"), platformText(*m_private->platform));
}

void AppAnalytics::sendUniqueMixerEvents(const QMap<QString, QString>& mixerList)
{
    bool seen = false;
    for (auto it = mixerList.constBegin(); it != mixerList.constEnd(); ++it) {
        // The key identifies the mixer and becomes the label, the value becomes the action: key
        // "id1" with value "A" sends "A" labelled "id1".
        if (firstSeen(m_mixers, it.key())) {
            seen = true;
            sendEvent(QStringLiteral("MixerWmType"), it.value(), it.key());
        }
    }
    if (seen)
        writeSeenList(mixersFile, m_mixers);
}

void AppAnalytics::sendUniqueSpeakerEvents(const QString& modelName, const QString& macAddress)
{
    // The address is the identity: a second loudspeaker of the same model is reported too, the
    // same address with another model name is not.
    if (firstSeen(m_speakers, macAddress)) {
        sendEvent(QStringLiteral("SpeakerType"), modelName, macAddress);
        writeSeenList(speakersFile, m_speakers);
    }
}

void AppAnalytics::setIsAnalyticsAllowed(bool isAnalyticsAllowed)
{
    // Set before anything else, so that slots of the signal below and any hit they send meet the
    // new choice.
    m_isAnalyticsAllowed = isAnalyticsAllowed;
    QSettings().setValue(enabledKey, isAnalyticsAllowed);
    // The seen-lists stay, so identifiers they still hold are not reported again after switching
    // back on.
    if (!isAnalyticsAllowed)
        m_private->dropAll();
    emit isAnalyticsAllowedChanged(isAnalyticsAllowed);
}
