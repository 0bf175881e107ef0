#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

namespace Vorp {

// The user's preferences that the scene reads and writes directly, each one
// key of the default settings store: the Wi-Fi network handed to
// loudspeakers and four show-once flags. A write reaches the store before
// the change is announced. The pass phrase lives in the SecretStore, never
// in the settings; while the store is still loading it reads empty and is
// announced when it arrives.
class AppSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ssid READ ssid WRITE setSsid NOTIFY ssidChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool passwordKnown READ passwordKnown NOTIFY passwordChanged)
    Q_PROPERTY(int securityType READ securityType WRITE setSecurityType NOTIFY securityTypeChanged)
    Q_PROPERTY(bool showMixerOnBoarding READ showMixerOnBoarding WRITE setShowMixerOnBoarding NOTIFY
            showMixerOnBoardingChanged)
    Q_PROPERTY(bool showSpeakerOnBoarding READ showSpeakerOnBoarding WRITE setShowSpeakerOnBoarding NOTIFY
            showSpeakerOnBoardingChanged)
    Q_PROPERTY(bool showSystemOnBoarding READ showSystemOnBoarding WRITE setShowSystemOnBoarding NOTIFY
            showSystemOnBoardingChanged)
    Q_PROPERTY(bool showFirmwareWarning READ showFirmwareWarning WRITE setShowFirmwareWarning NOTIFY
            showFirmwareWarningChanged)
    // The maker's help video, an endpoint setting (empty: the onboarding leaves its pointer out).
    Q_PROPERTY(QString helpVideoUrl READ helpVideoUrl CONSTANT)
    // The mixer maker's firmware page (empty: the mixer firmware warning leaves its pointer out).
    Q_PROPERTY(QString mixerFirmwarePageUrl READ mixerFirmwarePageUrl CONSTANT)

public:
    static const QString ssidKey;
    static const QString securityTypeKey;
    static const QString mixerOnBoardingKey;
    static const QString speakerOnBoardingKey;
    static const QString systemOnBoardingKey;
    static const QString firmwareWarningKey;
    static const QString autosaveDelayKey;
    static const QString autosaveCeilingKey;
    static const QString mixerKeepAliveKey;
    static const QString mixerSilenceKey;
    // How long after the last change the open system is written.
    static constexpr int defaultAutosaveDelayMs = 3000;
    // How long after the first unwritten change it is written at the latest,
    // while changes keep coming.
    static constexpr int defaultAutosaveCeilingMs = 5000;

    explicit AppSettings(QObject* parent = nullptr);

    // The mixer link's keep-alive and the silence after which it counts the
    // mixer lost, in milliseconds, as stored (tests shorten them), else the
    // defaults given. A value that is not a whole number above 0 keeps its
    // default; a silence not longer than the keep-alive would drop a mixer
    // that answers every probe, so such a pair keeps both defaults. Either
    // is logged.
    struct MixerLinkTimes
    {
        int keepAliveMs;
        int silenceMs;
    };
    static MixerLinkTimes mixerLinkTimes(MixerLinkTimes defaults);

    QString ssid() const { return m_ssid; }
    QString helpVideoUrl() const;
    QString mixerFirmwarePageUrl() const;
    QString password() const { return m_password; }
    // Whether password holds the stored pass phrase: the secret store reads it
    // after start-up.
    bool passwordKnown() const { return m_passwordKnown; }
    int securityType() const { return m_securityType; }
    bool showMixerOnBoarding() const { return m_showMixerOnBoarding; }
    bool showSpeakerOnBoarding() const { return m_showSpeakerOnBoarding; }
    bool showSystemOnBoarding() const { return m_showSystemOnBoarding; }
    bool showFirmwareWarning() const { return m_showFirmwareWarning; }
    // Milliseconds, never below 0; read when the settings are made.
    int autosaveDelayMs() const { return m_autosaveDelayMs; }
    int autosaveCeilingMs() const { return m_autosaveCeilingMs; }

public slots:
    void setSsid(const QString& ssid);
    void setPassword(const QString& password);
    void setSecurityType(int securityType);
    void setShowMixerOnBoarding(bool show);
    void setShowSpeakerOnBoarding(bool show);
    void setShowSystemOnBoarding(bool show);
    void setShowFirmwareWarning(bool show);

signals:
    void ssidChanged(const QString& ssid);
    void passwordChanged(const QString& password);
    void securityTypeChanged(int securityType);
    void showMixerOnBoardingChanged(bool showMixerOnBoarding);
    void showSpeakerOnBoardingChanged(bool showSpeakerOnBoarding);
    void showSystemOnBoardingChanged(bool showSystemOnBoarding);
    void showFirmwareWarningChanged(bool showFirmwareWarning);

private:
    void passwordLoaded(const QString& password);

    QString m_ssid;
    QString m_password;
    bool m_passwordKnown = false;
    int m_securityType;
    bool m_showMixerOnBoarding;
    bool m_showSpeakerOnBoarding;
    bool m_showSystemOnBoarding;
    bool m_showFirmwareWarning;
    int m_autosaveDelayMs = defaultAutosaveDelayMs;
    int m_autosaveCeilingMs = defaultAutosaveCeilingMs;
};

} // namespace Vorp
