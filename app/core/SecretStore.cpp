/*
 * Keeps one pass phrase, in the desktop keychain when a session bus is named, and in a file
 * otherwise or once the keychain fails. load() picks the way and ends in finishLoad(), at once for
 * the file or from the event loop after a keychain job. Later changes go through store(). The old
 * settings are read first and removed after a successful write, or when the load has nothing to
 * write.
 */
#include "SecretStore.h"

#include "RegularFile.h"

#include <qt5keychain/keychain.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QSaveFile>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>

namespace Vorp {

namespace {

// The read and write jobs must agree on both strings; changing either leaves an entry saved
// earlier unfound.
const QString keychainService = QStringLiteral("Quillon");
const QString keychainKey = QStringLiteral("WiFiPassPhrase");

// Where earlier versions kept the pass phrase in clear: the user settings
// first, then the Wi-Fi group of the loudspeaker settings.
const QString legacyUserKey = QStringLiteral("PASSWORD");
const QString legacyWapKey = QStringLiteral("WAP/Pwd");

// Bounds what readAll() takes into memory; a file of exactly 1048576 bytes still passes.
constexpr qint64 largestFile = 1024 * 1024;

QSettings legacyWapSettings()
{
    return QSettings(QStringLiteral("CorvanePro"), QStringLiteral("KWDConnect"));
}

// A bus is tried only when one is named; an address that asks for an
// autolaunch would start a bus of its own.
bool sessionBusNamed()
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    return !address.isEmpty() && !address.contains(QLatin1String("autolaunch:"));
}

} // namespace

SecretStore::SecretStore(QObject* parent)
    : QObject(parent)
{ }

SecretStore::~SecretStore() = default;

namespace {

QPointer<SecretStore>& sharedStore()
{
    static QPointer<SecretStore> store;
    return store;
}

} // namespace

SecretStore& SecretStore::shared()
{
    QPointer<SecretStore>& store = sharedStore();
    if (store.isNull()) {
        store = new SecretStore(QCoreApplication::instance());
        // With a bus named this just starts a job, so the store may be returned before it has its
        // value; loaded() tells when it does.
        store->load();
    }
    return *store;
}

void SecretStore::forgetShared()
{
    delete sharedStore().data();
}

QString SecretStore::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/wifi-pass-phrase");
}

void SecretStore::load()
{
    if (m_loadStarted)
        return;
    m_loadStarted = true;
    readLegacyKeys();
    if (sessionBusNamed()) {
        startKeychainRead();
        return;
    }
    m_backend = Backend::File;
    // Here loaded() is emitted before load() returns, so the first caller of shared() cannot
    // connect in time to hear it.
    finishLoad(readFile().value_or(QString()), false);
}

void SecretStore::setPassPhrase(const QString& passPhrase)
{
    m_passPhrase = passPhrase;
    if (!m_loaded) {
        // Makes finishLoad() keep and store this phrase instead of the one the read brings. If a
        // load is already under way, the call below does nothing.
        m_setBeforeLoad = true;
        load();
        return;
    }
    store();
}

void SecretStore::readLegacyKeys()
{
    const QString user = QSettings().value(legacyUserKey).toString();
    const QString wap = legacyWapSettings().value(legacyWapKey).toString();
    // An empty value counts as absent, so an empty user key lets the other settings' phrase
    // through.
    if (!user.isEmpty())
        m_legacy = user;
    else if (!wap.isEmpty())
        m_legacy = wap;
}

void SecretStore::removeLegacyKeys()
{
    {
        QSettings user;
        if (user.contains(legacyUserKey))
            user.remove(legacyUserKey);
    }
    QSettings wap = legacyWapSettings();
    if (wap.contains(legacyWapKey))
        wap.remove(legacyWapKey);
}

void SecretStore::startKeychainRead()
{
    auto* job = new QKeychain::ReadPasswordJob(keychainService);
    job->setAutoDelete(true);
    // With the library's plain-text fallback off, a missing keychain comes back as an error, which
    // leads to this class's own file.
    job->setInsecureFallback(false);
    job->setKey(keychainKey);
    connect(job, &QKeychain::Job::finished, this, &SecretStore::keychainRead);
    job->start();
}

void SecretStore::keychainRead(QKeychain::Job* job)
{
    const QKeychain::Error error = job->error();
    // EntryNotFound is the answer of a working keychain that holds no phrase yet, so it does not
    // lead to the file backend.
    if (error != QKeychain::NoError && error != QKeychain::EntryNotFound) {
        qWarning().noquote() << "The desktop keychain did not answer (" + job->errorString()
                + "); the Wi-Fi pass phrase is kept in"
                             << filePath();
        m_backend = Backend::File;
        finishLoad(readFile().value_or(QString()), false);
        return;
    }
    m_backend = Backend::Keychain;
    const std::optional<QString> file = readFile();
    if (error == QKeychain::NoError) {
        // A file left from a run without keychain is stale now.
        if (file.has_value())
            QFile::remove(filePath());
        finishLoad(static_cast<QKeychain::ReadPasswordJob*>(job)->textData(), false);
        return;
    }
    // The file is removed in keychainWritten(), after the write succeeded, so a failed move does
    // not lose the phrase.
    m_moveFileToKeychain = file.has_value();
    finishLoad(file.value_or(QString()), file.has_value());
}

void SecretStore::finishLoad(const QString& storedValue, bool storeAgain)
{
    bool mustStore = storeAgain;
    // A phrase set during the load beats a legacy one, which beats the stored one: with "a" set,
    // "b" in the old settings and "c" in the keychain, "a" is kept and stored.
    if (m_setBeforeLoad) {
        mustStore = true;
    } else if (m_legacy.has_value()) {
        m_passPhrase = *m_legacy;
        mustStore = true;
    } else {
        m_passPhrase = storedValue;
    }
    // Set before loaded() goes out, so that a slot calling setPassPhrase() stores at once instead
    // of waiting for a load that is over.
    m_loaded = true;
    if (mustStore)
        store();
    else
        removeLegacyKeys();
    emit loaded(m_passPhrase);
}

void SecretStore::store()
{
    if (m_backend == Backend::Keychain)
        storeInKeychain();
    else
        storeInFile();
}

void SecretStore::storeInKeychain()
{
    auto* job = new QKeychain::WritePasswordJob(keychainService);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(keychainKey);
    job->setTextData(m_passPhrase);
    connect(job, &QKeychain::Job::finished, this, &SecretStore::keychainWritten);
    job->start();
}

void SecretStore::keychainWritten(QKeychain::Job* job)
{
    if (job->error() != QKeychain::NoError) {
        fallBackToFile(job->errorString());
        return;
    }
    // A write queued before an earlier one failed: the file holds the value.
    if (m_backend != Backend::Keychain)
        return;
    if (m_moveFileToKeychain) {
        QFile::remove(filePath());
        m_moveFileToKeychain = false;
    }
    removeLegacyKeys();
    emit stored();
}

void SecretStore::fallBackToFile(const QString& reason)
{
    // Several writes can be under way: the first to fail switches over and writes the current
    // phrase, and later failures find that done.
    if (m_backend == Backend::File)
        return;
    qWarning().noquote() << "The desktop keychain refused the Wi-Fi pass phrase (" + reason + "); it is kept in"
                         << filePath();
    m_backend = Backend::File;
    storeInFile();
}

void SecretStore::storeInFile()
{
    if (!writeFile(m_passPhrase)) {
        // The old copy, wherever it is, stays until a write succeeds.
        qWarning() << "Could not write the Wi-Fi pass phrase file" << filePath();
        return;
    }
    removeLegacyKeys();
    emit stored();
}

bool SecretStore::writeFile(const QString& value)
{
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Writes to a temporary file that commit() puts in place of the old one, so a failure on the
    // way leaves the old copy whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The temporary file is closed to others before the value goes in.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return false;
    }
    const QByteArray bytes = value.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// No value means no usable file, whereas an empty file gives an empty string, which keychainRead()
// still moves to the keychain.
std::optional<QString> SecretStore::readFile() const
{
    QFile file;
    QString error;
    switch (openRegularFile(file, filePath(), &error)) {
    case RegularFileOpen::Missing:
        return std::nullopt;
    case RegularFileOpen::Refused:
        qWarning() << "Could not read the Wi-Fi pass phrase file" << filePath() << error;
        return std::nullopt;
    case RegularFileOpen::Opened:
        break;
    }
    if (file.size() > largestFile) {
        qWarning() << "The Wi-Fi pass phrase file" << filePath() << "is larger than 1 MiB and is not used";
        return std::nullopt;
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace Vorp
