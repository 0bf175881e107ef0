#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace QKeychain {
class Job;
}

namespace Vorp {

// Keeps the Wi-Fi pass phrase out of the settings files. It lives in the
// desktop keychain when a keychain service answers on the session bus (only
// tried when DBUS_SESSION_BUS_ADDRESS names a bus: nothing is autolaunched),
// else, or after any keychain error, in a file of its own in the config
// folder, readable only by the user and replaced atomically. Keychain calls
// are asynchronous: passPhrase() answers from memory at once, and the value
// stored on disk arrives with loaded(). The first load moves a pass phrase
// left in the settings by earlier versions into the store and removes it
// there. The pass phrase is never logged.
class SecretStore : public QObject
{
    Q_OBJECT

public:
    enum class Backend
    {
        Undecided,
        Keychain,
        File
    };

    explicit SecretStore(QObject* parent = nullptr);
    ~SecretStore() override;

    // The application's store, made on first use as a child of the
    // application object and loading from then on.
    static SecretStore& shared();
    // Deletes the application's store: the next use makes and loads another.
    static void forgetShared();

    // Starts reading the stored pass phrase; later calls do nothing.
    void load();
    bool isLoaded() const { return m_loaded; }
    Backend backend() const { return m_backend; }

    QString passPhrase() const { return m_passPhrase; }
    // Takes effect in memory at once and is stored in the background; a value
    // set before the load has finished wins over the stored one.
    void setPassPhrase(const QString& passPhrase);

    // The file of the file backend.
    static QString filePath();

signals:
    // The load has finished; passPhrase is the value from now on.
    void loaded(const QString& passPhrase);
    // A value has reached its backend.
    void stored();

private:
    void readLegacyKeys();
    void removeLegacyKeys();
    void startKeychainRead();
    void keychainRead(QKeychain::Job* job);
    void finishLoad(const QString& storedValue, bool storeAgain);
    void store();
    void storeInKeychain();
    void keychainWritten(QKeychain::Job* job);
    void fallBackToFile(const QString& reason);
    bool writeFile(const QString& value);
    std::optional<QString> readFile() const;
    void storeInFile();

    Backend m_backend = Backend::Undecided;
    bool m_loadStarted = false;
    bool m_loaded = false;
    bool m_setBeforeLoad = false;
    bool m_moveFileToKeychain = false;
    std::optional<QString> m_legacy;
    QString m_passPhrase;
};

} // namespace Vorp
