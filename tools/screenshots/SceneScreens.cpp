#include "SceneWalk.h"

// The walk starts on a first start: the loudspeaker firmware instruction is
// up. Each screen leaves the scene as the next one expects it.
QVector<SceneScreen> sceneScreens()
{
    return {
        { QStringLiteral("firmware-instruction"), QString(),
            QStringLiteral("kwd300FirmwareInstructionOverlay.close()") },
        { QStringLiteral("lobby"), QString(), QStringLiteral("lobbyOverlay.close()") },
        { QStringLiteral("mixer-work-area"), QString(), QString() },
        { QStringLiteral("side-menu"), QStringLiteral("hmDrawer.open()"), QStringLiteral("hmDrawer.close()") },
        { QStringLiteral("settings"), QStringLiteral("settingsPopup.open()"), QStringLiteral("settingsPopup.close()") },
        { QStringLiteral("channel-removal"),
            QStringLiteral("channelRemovePopup.channelTypeName = 'Vocal'; channelRemovePopup.channelIndex = 2;"
                           " channelRemovePopup.open()"),
            QStringLiteral("channelRemovePopup.close()") },
        { QStringLiteral("loading"), QStringLiteral("loadingOverlay.open()"),
            QStringLiteral("loadingOverlay.close()") },
        { QStringLiteral("mixer-onboarding"), QStringLiteral("mixerOnBoardingOverlay.open()"),
            QStringLiteral("mixerOnBoardingOverlay.close()") },
        { QStringLiteral("speaker-onboarding"), QStringLiteral("openSpeakerOnBoarding()"),
            QStringLiteral("onBoardingSpeakerOverlay.close()") },
        { QStringLiteral("loudspeaker-work-area"), QStringLiteral("appState.inMixerMode = false"), QString() },
    };
}
