#include "SceneWalk.h"

namespace {

// The diagnostics screen opened from the menu, over a run's records as the
// loudspeaker system model gives them: the walk's LAN has no loudspeakers
// to measure.
QString diagnostics(bool running)
{
    const QString record = QStringLiteral("QtObject { property int number: %1; property string speaker: '%2';"
                                          " property real median: %3; property real lmax: %4;"
                                          " property string quality: '%5' }");
    QStringList records = { record.arg(1).arg(QStringLiteral("KWD315")).arg(12).arg(140).arg(QStringLiteral("Good")) };
    if (!running)
        records << record.arg(2).arg(QStringLiteral("KWD312")).arg(20).arg(180).arg(QStringLiteral("Fair"))
                << record.arg(3).arg(QStringLiteral("KWD318SB-W")).arg(25).arg(320).arg(QStringLiteral("Poor"));
    const QString system = running
        ? record.arg(0).arg(QString()).arg(0).arg(0).arg(QString())
        : record.arg(0).arg(QStringLiteral("system")).arg(19).arg(320).arg(QStringLiteral("Poor"));
    return QStringLiteral("wifiDiagOverlay.open(); var screen = wifiDiagOverlay.contentObject;"
                          " screen.diagnostics = Qt.createQmlObject(\"import QtQuick 2.15\\n"
                          "QtObject { property bool inDiag: %1; property list<QtObject> diagMsgs: [%2];"
                          " property QtObject systemDiagnostics: %3; function runDiags() {}"
                          " function stopDiags() {} function clearDiagMsgs() {} }\", screen)")
        .arg(running ? QStringLiteral("true") : QStringLiteral("false"), records.join(QStringLiteral(", ")), system);
}

// Places two mains, a subwoofer and a monitor of the products, as a
// planned system, with the loudspeakers live.
const QString placeSpeakers
    = QStringLiteral("(function() { function place(name, group) { for (var i = 0; i < speakerProducts.count; ++i) {"
                     " var p = speakerProducts.deviceAt(i); if (p.modelName === name)"
                     " return speakersModel.newDesignModeSpeaker(p, speakersModel.findGroup(group), -1) } }"
                     " place('KWD312', QmlEnums.LeftMain); place('KWD315', QmlEnums.RightMain);"
                     " place('KWD318SBW', QmlEnums.LeftSubs); place('KWD312', QmlEnums.Monitor3);"
                     " speakersModel.editSpeakers = false })()");

// Selects the first member of a placement group.
QString selectMember(const char* group)
{
    return QStringLiteral("speakersModel.selectedSpeaker = speakersModel.findGroup(QmlEnums.%1).speakers.deviceAt(0)")
        .arg(QLatin1String(group));
}

// An item of the main window by its object name, for items no id reaches.
const QString findItem = QStringLiteral("function find(item, name) { if (item.objectName === name) return item;"
                                        " for (var i = 0; i < item.children.length; ++i) {"
                                        " var found = find(item.children[i], name); if (found) return found }"
                                        " return null } ");

// The loaded strip of the mixer's list that passes a test on s; the script
// starts with findItem.
QString stripWhere(const char* test)
{
    return QStringLiteral(
        "(function() { var rows = find(contentItem, 'chList').contentItem.children;"
        " for (var i = 0; i < rows.length; ++i) { var s = rows[i].strip; if (s && (%1)) return s } })()")
        .arg(QLatin1String(test));
}

// The mixer's effect return of a slot, found among the strips the list
// shows; the script starts with findItem.
QString returnOf(int slot)
{
    return stripWhere("s.channel && s.channel.channelType === 4 && s.channel.fxChannelIndex === %1").arg(slot)
        + QStringLiteral(".channel");
}

const QString firstReturn = returnOf(0);

// The strip list laid out anew and moved to its end, where the returns are;
// the script starts with findItem.
const QString showReturns
    = QStringLiteral("var list = find(contentItem, 'chList'); list.forceLayout(); list.positionViewAtEnd()");

// How many strips of the list that pass a test on the delegate d lie whole
// in its view, and how many show only in part: { whole, cut }; the script
// starts with findItem.
QString stripsInView(const char* test)
{
    return QStringLiteral("(function() { var list = find(contentItem, 'chList'); var whole = 0; var cut = 0;"
                          " for (var i = 0; i < list.count; ++i) { var d = list.itemAtIndex(i);"
                          " if (!d || !d.visible || d.width <= 0 || !d.strip || !d.strip.visible || !(%1)) continue;"
                          " var at = d.mapToItem(list, 0, 0);"
                          " if (at.x + d.width <= 0 || at.x >= list.width) continue;"
                          " if (at.x < -1 || at.x + d.width > list.width + 1) ++cut; else ++whole }"
                          " return { whole: whole, cut: cut } })()")
        .arg(QLatin1String(test));
}

const char isReturn[] = "d.strip.channel && d.strip.channel.channelType === 4";

// The four effect returns whole in the list's view, at its end; ends the
// function the script opens.
const QString returnsWhole = QStringLiteral("var seen = ") + stripsInView(isReturn)
    + QStringLiteral("; return seen.whole === 4 && find(contentItem, 'chList').atXEnd })()");

// The simulated mixer's discovery answer listed.
const QString mixerFound = QStringLiteral("discoveredDeviceListModel.rowCount() > 0");

// The effect page of the channel strip on a slot, its settings showing a
// value in every row (none still waits for the mixer) and, when named, the
// preset loaded; the script starts with findItem.
QString fxSlotShown(int slot, const char* group, const char* type, const QString& preset)
{
    return QStringLiteral("(function() { ") + findItem
        + QStringLiteral("var panel = find(contentItem, 'mixerFxPanel'); var m = mixerModel.fxModel%1;"
                         " var group = find(panel, '%2'); if (!panel.visible || panel.selectedFxIndex !== %3"
                         " || !group.visible || group.fxModel !== m || m.name !== '%4') return false;"
                         " for (var i = 0; i < group.children.length; ++i) { var row = group.children[i];"
                         " if (row.known === false) return false }"
                         " var bpm = find(group, 'bpmText'); if (bpm && (bpm.text === '' || bpm.text === '–'))"
                         " return false;"
                         " return '%5' === '' || m.presetFx.presetName === '%5' })()")
              .arg(slot + 1)
              .arg(QLatin1String(group))
              .arg(slot)
              .arg(QLatin1String(type), preset);
}

// The connection popup on a page, the first mixer found chosen on its first.
QString openConnectPage(int page)
{
    return findItem
        + QStringLiteral("devicesDiscoveredListPopup.open();"
                         " find(devicesDiscoveredListPopup.contentItem, 'mixerCell0').clicked();"
                         " devicesDiscoveredListPopup.stack.currentIndex = %1")
              .arg(page);
}

QString connectPageShown(int page)
{
    return QStringLiteral("devicesDiscoveredListPopup.visible && devicesDiscoveredListPopup.stack.currentIndex === %1")
        .arg(page);
}

// Two saves that failed, in the main window's notices where a failed save
// reports them; afterwards the notices follow the application's list again.
const QString fileNoticesShown
    = QStringLiteral("fileNotices.notices = ["
                     "{ file: 'a', message: 'Could not write /home/user/.local/share/Quillon/MySystems/Gig/"
                     "speakers.json: No space left on device' },"
                     " { file: 'b', message: 'The mixer file ch3 of this system is damaged (unterminated"
                     " object) and was not read. It was kept as ch3.damaged.' }]");
const QString fileNoticesOwn
    = QStringLiteral("fileNotices.notices = Qt.binding(function() { return FileProblems.notices })");

// The open system of the mixer type after its switch from another.
QString systemOpen(const char* name, const char* type)
{
    return QStringLiteral("lobbySystemListModel.currentSystemName === '%1' && mixerModel.wmModelString === '%2'")
        .arg(QLatin1String(name), QLatin1String(type));
}

// Opens a saved system by its name, as the system selector does.
QString openSystem(const char* name)
{
    return QStringLiteral("for (var i = 0; i < lobbySystemListModel.rowCount(); ++i)"
                          " if (lobbySystemListModel.getIndexData(i) === '%1')"
                          " lobbySystemListModel.setCurrentLobbySystem(i)")
        .arg(QLatin1String(name));
}

// An instrument on the first channel of the open system, its equaliser as
// the mixer reports it: a band set each (the largest mixer's low-pass too),
// the de-esser on.
const QString firstChannelEqSet = QStringLiteral(
    "mixerModel.addInstrumentAtChannelSlot(0, 10, 1); var c = mixerModel.channelAt(0);"
    " var eq = [[0.25, 0.72, 0.45], [0.45, 0.35, 0.55], [0.62, 0.6, 0.4], [0.8, 0.42, 0.5], [0.12, 0.5, 0.5],"
    " [0.9, 0.5, 0.5]]; var bands = mixerModel.wmModelString === 'wm24' ? 6 : 5;"
    " for (var b = 0; b < bands; ++b) { c.setEqFreq(b, eq[b][0], true); c.setEqGain(b, eq[b][1], true);"
    " c.setEqQ(b, eq[b][2], true) }"
    " c.setEqBypass(false, true); c.setDSEnabled(true, true); c.setDSFreq(0.55, true);"
    " c.setDSThreshold(0.6, true); c.setDSRatio(0.5, true); ");

// The first channel's dynamics as the mixer reports them, once its
// instrument's preset has loaded: a soft-knee compressor with its gate.
const QString firstChannelDynamicsSet
    = QStringLiteral("var c = mixerModel.channelAt(0); c.setDynBypass(false, true); c.setDynSoftKnee(true, true);"
                     " c.setDynThreshold(0.55, true); c.setDynRatio(0.35, true); c.setDynGain(0.45, true);"
                     " c.setGateThreshold(0.25, true); ");

// The mixer's simulation stands in for the open system's mixer, as when
// none was found: its strips show. A system opens with none standing in, so
// that no strip of the one before is made while the switch destroys them.
const QString simulationStandsIn
    = QStringLiteral("mixerModel.setInOfflineMode(true); mixerModel.isDisconnected = false; ");

// The first channel's strip; the script starts with findItem.
const QString firstStrip = stripWhere("s.channel === mixerModel.channelAt(0)");

// The first channel's dynamics view on a tab (0 EQ, 1 DYNAMICS), as its
// strip's button opens it; the script starts with findItem.
QString firstChannelTab(int tab)
{
    return QStringLiteral("mixerModel.channelAt(0).channelView = 8; find(contentItem, 'dynamicsTabs').currentIndex"
                          " = %1; ")
        .arg(tab);
}

// The first channel's equaliser page up, of the largest mixer's band set or
// not, with no tip over it.
QString firstChannelEqShown(bool largest)
{
    return QStringLiteral("(function() { ") + findItem
        + QStringLiteral("var panel = find(contentItem, 'mixerEqPanel'); return panel !== null && panel.visible"
                         " && panel.largestMixer === %1 && !onboardingBase.visible })()")
              .arg(largest ? QStringLiteral("true") : QStringLiteral("false"));
}

// The first channel's preset list and save window ("popups"), opened by the
// preset button of its dynamics view; the script starts with findItem.
const QString firstChannelPresets = firstChannelTab(1) + QStringLiteral("var strip = ") + firstStrip
    + QStringLiteral("; find(strip, 'dynamicsArea').item.presetButton.clicked();"
                     " var popups = find(strip, 'channelPresetPopups'); ");

// The update offer as the updater's announcement opens it.
const QString updateOffer = QStringLiteral("applicationUpdaterPrompt.titleString = 'A new version of Quillon (1.2.0)"
                                           " is available. Would you like to download it now?';"
                                           " applicationUpdaterPrompt.okText = 'Download';"
                                           " applicationUpdaterPrompt.open()");

// A tip on show as if the tour had reached it: another step is made current
// quietly first, since showing the current step again does nothing.
QString tip(const char* step, const char* before = "")
{
    return QString::fromLatin1(before)
        + QStringLiteral("onBoardingWizard.setShown('OB_DEVICE_DISCOVERY', true);"
                         " onBoardingWizard.show('OB_DEVICE_DISCOVERY'); onBoardingWizard.setShown('%1', false);"
                         " onBoardingWizard.show('%1')")
              .arg(QLatin1String(step));
}

// A tip's screen: the tip on show as the tour would have it, and the walk
// fails unless that step's tip is up, not held back by a prompt, and over
// none of the texts around its target.
SceneScreen tipScreen(const char* name, const char* step, const QString& hide = QString(), const char* before = "")
{
    return { QString::fromLatin1(name), tip(step, before), hide, QString(), QString(),
        QStringLiteral("onboardingBase.visible && !onboardingBase.waiting && onBoardingWizard.stepID === '%1'"
                       " && onboardingBase.coveredLabels().length === 0")
            .arg(QLatin1String(step)),
        QString(), QStringLiteral("'tip over ' + JSON.stringify(onboardingBase.coveredLabels())") };
}

// The firmware list with three loudspeakers in it, as found ones are
// listed: each row names its loudspeaker beside the installed and the
// available version.
const QString firmwareRows
    = QStringLiteral("(function() { var list = kwdFirmware.kwdDevices;"
                     " function place(name, group, version) { for (var i = 0; i < speakerProducts.count; ++i) {"
                     " var p = speakerProducts.deviceAt(i); if (p.modelName !== name) continue;"
                     " var s = speakersModel.newDesignModeSpeaker(p, speakersModel.findGroup(group), -1);"
                     " s.fwVersion = version; list.add(s); return s } }"
                     " place('KWD312', QmlEnums.LeftMain, '1.0.1.80');"
                     " place('KWD315', QmlEnums.RightMain, '1.0.1.91');"
                     " place('KWD318SBW', QmlEnums.LeftSubs, '1.0.1.80');"
                     " list.deviceAt(0).cldVersion = '1.0.1.91' })(); ");
const QString firmwareListOpen = QStringLiteral("spkFirmwareOverlay.open(); firmwareDialog.visible = true");
const QString firmwareListClosed = QStringLiteral("spkFirmwareOverlay.close(); firmwareDialog.visible = false;"
                                                  " kwdFirmware.clearFirmwareList(); speakersModel.clearVenue()");

// The loudspeaker page's prompts as "p"; the script starts with findItem.
const QString pagePrompts = findItem
    + QStringLiteral("appState.inMixerMode = false;"
                     " var p = find(contentItem, 'speakerPrompts'); ");

// One of the page's prompts up over the page, which shows dimmed behind it.
QString promptShown(const QString& prompt)
{
    return QStringLiteral("(function() { ") + findItem
        + QStringLiteral("var p = find(contentItem, 'speakerPrompts'); return mainPanel.visible"
                         " && p.%1.visible && find(contentItem, 'speakerDisableMask').visible })()")
              .arg(prompt);
}

// The dynamics view of the effect return of a slot, on its effect's
// settings, each row with a value; the view is left again after the shot.
SceneScreen returnSettings(const char* name, int slot, const char* settings)
{
    const QString strip = returnOf(slot);
    return { QString::fromLatin1(name), findItem + strip + QStringLiteral(".channelView = 8; ") + showReturns,
        findItem + strip + QStringLiteral(".channelView = 1; find(contentItem, 'chList').positionViewAtBeginning()"),
        QString(), QString(),
        QStringLiteral("(function() { ") + findItem
            + QStringLiteral(
                "var page = find(contentItem, '%1'); if (!page || !page.visible) return false;"
                " var texts = []; (function collect(item) { if (item.objectName === 'bpmText') texts.push(item.text);"
                " if (item.parameter !== undefined && item.valueText !== undefined)"
                " texts.push(item.known === false ? '' : item.valueText);"
                " for (var i = 0; i < item.children.length; ++i) collect(item.children[i]) })(page);"
                " return texts.length > 0 && texts.every(function(t) { return t !== '' && t !== '–' })"
                " })()")
                  .arg(QLatin1String(settings)) };
}

// The loudspeaker page's right column shows the item of that name.
QString rightColumnShows(const char* name)
{
    return QStringLiteral("(function() { ") + findItem
        + QStringLiteral("return find(contentItem, 'speakerRightColumn').visible && find(contentItem, '%1').visible"
                         " })()")
              .arg(QLatin1String(name));
}

// One of the panels that slide in over the placement area is in.
QString panelShows(const char* name)
{
    return QStringLiteral("(function() { ") + findItem
        + QStringLiteral("var panel = find(contentItem, '%1'); return panel.visible && !find(panel, '%1Slider').sliding"
                         " })()")
              .arg(QLatin1String(name));
}

} // namespace

QString sceneBusy()
{
    return QStringLiteral("connectingOverlay.visible || disconnectingFromMixer.visible || sendingOverlay.visible"
                          " || receivingOverlay.visible || loadingOverlay.visible");
}

// A tip closed counts as seen and offers to resume it.
QString sceneReset()
{
    return QStringLiteral("onBoardingWizard.resumeVisible = false");
}

// The walk starts on a first start: the loudspeaker firmware instruction is
// up.
QVector<SceneScreen> sceneScreens()
{
    return {
        { QStringLiteral("firmware-instruction"), QString(),
            QStringLiteral("kwd300FirmwareInstructionOverlay.close()") },
        { QStringLiteral("lobby"), QStringLiteral("lobbyOverlay.open()"), QStringLiteral("lobbyOverlay.close()") },
        { QStringLiteral("mixer-work-area"), QString(), QString() },
        { QStringLiteral("file-notices"), fileNoticesShown, fileNoticesOwn, QString(), QString(),
            QStringLiteral("fileNotices.visible") },
        { QStringLiteral("master-mix"),
            QStringLiteral("masterPanel.expandAnimation = false; masterPanel.showContent = true;"
                           " masterPanel.expanded = true"),
            QStringLiteral("masterPanel.expanded = false") },
        { QStringLiteral("master-aux"),
            QStringLiteral(
                "masterAux.updateAuxes('wm16'); masterPanel.expandAnimation = false;"
                " masterPanel.showContent = true; masterPanel.expanded = true; mixerModel.auxSendMode = true"),
            QStringLiteral("mixerModel.auxSendMode = false; masterPanel.expanded = false") },
        // The connection screens over the simulated wm16 the walk's LAN
        // answers discovery with: listed, chosen, and its short list under
        // the discovery icon.
        { QStringLiteral("connect-select"), QStringLiteral("devicesDiscoveredListPopup.open()"),
            QStringLiteral("devicesDiscoveredListPopup.close()"), QString(), mixerFound,
            QStringLiteral("(function() { ") + findItem
                + QStringLiteral("return find(devicesDiscoveredListPopup.contentItem, 'mixerCell0') !== null })()"),
            QStringLiteral("mixer") },
        { QStringLiteral("connect-connect"), openConnectPage(1), QStringLiteral("devicesDiscoveredListPopup.close()"),
            QString(), QString(), connectPageShown(1) },
        { QStringLiteral("connect-confirm"), openConnectPage(2), QStringLiteral("devicesDiscoveredListPopup.close()"),
            QString(), QString(), connectPageShown(2) },
        { QStringLiteral("connect-name"),
            openConnectPage(2) + QStringLiteral("; devicesDiscoveredListPopup.confirmPage.createSystemPropmt.open()"),
            QStringLiteral("devicesDiscoveredListPopup.confirmPage.createSystemPropmt.close();"
                           " devicesDiscoveredListPopup.close()"),
            QString(), QString(), QStringLiteral("devicesDiscoveredListPopup.confirmPage.createSystemPropmt.visible") },
        { QStringLiteral("connect-short-list"), QStringLiteral("topMenubar.devicesDiscoveredPopup.open()"),
            QStringLiteral("topMenubar.devicesDiscoveredPopup.close()"), QString(), QString(),
            QStringLiteral("topMenubar.devicesDiscoveredPopup.visible && discoveredDeviceListModel.rowCount() > 0"
                           " && !topMenubar.newDevicesPopup.visible") },
        { QStringLiteral("side-menu"), QStringLiteral("hmDrawer.open()"), QStringLiteral("hmDrawer.close()") },
        { QStringLiteral("settings"), QStringLiteral("settingsPopup.open()"), QStringLiteral("settingsPopup.close()") },
        { QStringLiteral("channel-removal"),
            QStringLiteral("channelRemovePopup.channelTypeName = 'Vocal'; channelRemovePopup.channelIndex = 2;"
                           " channelRemovePopup.open()"),
            QStringLiteral("channelRemovePopup.close()") },
        { QStringLiteral("yes-no"),
            QStringLiteral("yesnoDlg.titleString = 'Do you want to keep the changes made to this system?';"
                           " yesnoDlg.open()"),
            QStringLiteral("yesnoDlg.close()") },
        { QStringLiteral("loading"), QStringLiteral("loadingOverlay.open()"),
            QStringLiteral("loadingOverlay.close()") },
        { QStringLiteral("mixer-onboarding"), QStringLiteral("mixerOnBoardingOverlay.open()"),
            QStringLiteral("mixerOnBoardingOverlay.close()") },
        { QStringLiteral("speaker-onboarding"), QStringLiteral("openSpeakerOnBoarding()"),
            QStringLiteral("onBoardingSpeakerOverlay.close()") },
        { QStringLiteral("speaker-onboarding-2"),
            QStringLiteral("speakerOnBoardingDiag1.state = 'Page2'; openSpeakerOnBoarding()"),
            QStringLiteral("onBoardingSpeakerOverlay.close()") },
        { QStringLiteral("speaker-onboarding-3"),
            QStringLiteral("speakerOnBoardingDiag1.state = 'Page3'; openSpeakerOnBoarding()"),
            QStringLiteral("onBoardingSpeakerOverlay.close()") },
        { QStringLiteral("speaker-onboarding-4"),
            QStringLiteral("speakerOnBoardingDiag1.state = 'Page4'; openSpeakerOnBoarding()"),
            QStringLiteral("onBoardingSpeakerOverlay.close(); speakerOnBoardingDiag1.state = 'Page1'") },
        { QStringLiteral("wifi"), QStringLiteral("openWapDialog()"),
            QStringLiteral("wapOverlay.close(); wapDialog.visible = false") },
        { QStringLiteral("wifi-security-help"), QStringLiteral("openWapDialog(); wapDialog.securityHelp.open()"),
            QStringLiteral("wapDialog.securityHelp.close(); wapOverlay.close(); wapDialog.visible = false") },
        { QStringLiteral("wifi-troubleshooting"), QStringLiteral("wapOverlay.open(); wapDialog3.visible = true"),
            QStringLiteral("wapOverlay.close(); wapDialog3.visible = false") },
        // Loading a created system closes the saved-systems overlay, so the
        // systems are made before it opens.
        { QStringLiteral("my-systems"), QStringLiteral("mySytemOverlay.open()"),
            QStringLiteral("mySytemOverlay.close()"),
            QStringLiteral("appSettings.showMixerOnBoarding = false;"
                           " lobbySystemListModel.createNewSystemAndSync('Main Stage', 'wm16');"
                           " lobbySystemListModel.createNewSystemAndSync('Bar Gig', 'wm12')") },
        { QStringLiteral("my-systems-create"), QStringLiteral("mySytemOverlay.open(); mySystem.createPrompt.open()"),
            QStringLiteral("mySystem.createPrompt.close(); mySytemOverlay.close()") },
        { QStringLiteral("my-systems-delete"),
            QStringLiteral("mySytemOverlay.open(); mySystem.grid.currentIndex = 1; mySystem.remove()"),
            QStringLiteral("mySystem.deletePrompt.close(); mySytemOverlay.close()") },
        { QStringLiteral("lobby-editing"),
            QStringLiteral(
                "lobbySystemListModel.setEditingLobbySystem(1); lobbyOverlay.index = 1; lobbyOverlay.open()"),
            QStringLiteral("lobbyOverlay.close()") },
        { QStringLiteral("mode-popup"),
            QStringLiteral("onBoardingWizard.setShown('OB_LANDING_POPUP', true); topMenubar.modePopup.open()"),
            QStringLiteral("topMenubar.modePopup.close()") },
        // The tip again, without putting every other tip back on show: a
        // step seen already becomes the current one quietly first.
        { QStringLiteral("tip"),
            QStringLiteral("onBoardingWizard.setShown('OB_ADD_INSTRUMENT', true);"
                           " onBoardingWizard.show('OB_ADD_INSTRUMENT');"
                           " onBoardingWizard.setShown('OB_DEVICE_DISCOVERY', false);"
                           " onBoardingWizard.show('OB_DEVICE_DISCOVERY')"),
            QStringLiteral("onboardingBase.close()") },
        { QStringLiteral("loudspeaker-firmware-warning"),
            QStringLiteral("topMenubar.spkFirmwareUpdateWarningPopup.open()"),
            QStringLiteral("topMenubar.spkFirmwareUpdateWarningPopup.close()") },
        { QStringLiteral("mixer-firmware-warning"),
            QStringLiteral("firmwareWarningPopup.currentFirmwareVersion = '1.0.4'; firmwareWarningPopup.open()"),
            QStringLiteral("firmwareWarningPopup.close()") },
        { QStringLiteral("firmware-update"), QStringLiteral("spkFirmwareOverlay.open(); firmwareDialog.visible = true"),
            QStringLiteral("spkFirmwareOverlay.close(); firmwareDialog.visible = false") },
        { QStringLiteral("wifi-diagnostics"), QStringLiteral("wifiDiagOverlay.open()"),
            QStringLiteral("wifiDiagOverlay.close()") },
        { QStringLiteral("wifi-diagnostics-running"), diagnostics(true), QStringLiteral("wifiDiagOverlay.close()"),
            QString(), QString(),
            QStringLiteral("wifiDiagOverlay.visible && wifiDiagOverlay.contentObject.diagnostics.inDiag") },
        { QStringLiteral("wifi-diagnostics-results"), diagnostics(false), QStringLiteral("wifiDiagOverlay.close()"),
            QString(), QString(),
            QStringLiteral(
                "wifiDiagOverlay.visible && wifiDiagOverlay.contentObject.diagnostics.diagMsgs.length === 3") },
        { QStringLiteral("update-offer"), updateOffer, QStringLiteral("applicationUpdaterPrompt.close()") },
        { QStringLiteral("update-downloading"),
            updateOffer
                + QStringLiteral("; applicationUpdaterPrompt.okButtonEnabled = false;"
                                 " applicationUpdaterPrompt.cancelButtonVisible = false;"
                                 " applicationUpdaterPrompt.progressBarValue = 0.4"),
            QStringLiteral("applicationUpdaterPrompt.okButtonEnabled = Qt.binding(function() {"
                           " return applicationUpdater.isIdle });"
                           " applicationUpdaterPrompt.cancelButtonVisible = Qt.binding(function() {"
                           " return applicationUpdater.isIdle });"
                           " applicationUpdaterPrompt.progressBarValue = Qt.binding(function() {"
                           " return applicationUpdater.progress }); applicationUpdaterPrompt.close()") },
        // The device view of a connected wm16: idle, discovering, with what
        // discovery found, and the details of an input and of an output.
        // The wm16 system opened first: the device view and the strips
        // after it are of a wm16 throughout, its buses and returns as the
        // system's own.
        { QStringLiteral("device-view"),
            QStringLiteral("mixerModel.finishLoading('', 2); mixerModel.isDisconnected = false;"
                           " mixerModel.setInOfflineMode(false); onBoardingWizard.setShown('OB_DEVICE_VIEW', true);"
                           " mixerModel.inDeviceView = true"),
            QString(), openSystem("Main Stage"),
            systemOpen("Main Stage", "wm16") + QStringLiteral(" && masterAux.auxNameList.length === 4") },
        { QStringLiteral("device-view-discovering"),
            QStringLiteral("topMenubar.showLanbusPopup = false; appSettings.ssid = 'Stage';"
                           " onBoardingWizard.setShown('OB_LANBUS', true); deviceView.pressDiscovery()"),
            QStringLiteral("deviceView.pressDiscovery()"), QString(), QString(),
            QStringLiteral("deviceView.animating") },
        // What Check Connections finds of the demo's devices (scripts/demo-lan):
        // the KWD312 on aux 2, the KWD315 and the KWD318SBW on the mains, the
        // LanBus microphone on input 4, beside two cabled instruments.
        { QStringLiteral("device-view-found"),
            QStringLiteral(
                "mixerModel.addInstrumentAtChannelSlot(1, 2, 4); mixerModel.addInstrumentAtChannelSlot(2, 2, 4);"
                " mixerModel.addInputChannel(3, 'T9-001');"
                " speakersModel.lanbusSpeakerValueChanged('KWD312 1', true, 3,"
                " 'qrc:///Icons/Icons/Icon_KWD312-Active.png', 'k1');"
                " speakersModel.lanbusSpeakerValueChanged('KWD315 1', true, 0,"
                " 'qrc:///Icons/Icons/Icon_KWD315-Active.png', 'k2');"
                " speakersModel.lanbusSpeakerValueChanged('KWD318SBW 1', true, 1,"
                " 'qrc:///Icons/Icons/Icon_KWD318SBW-Active.png', 'k3')"),
            QString() },
        { QStringLiteral("device-view-input-details"),
            QStringLiteral("deviceView.selectInput(3, mixerModel.channelAt(3))"), QString() },
        { QStringLiteral("device-view-loudspeaker-details"),
            QStringLiteral("deviceView.selectOutput(true, 1, masterAux.auxChannelAt(1))"),
            QStringLiteral("deviceView.selectOutput(false, -1, null); mixerModel.inDeviceView = false;"
                           " mixerModel.isDisconnected = true") },
        // The channel list of a connected wm16 with three instruments, in
        // each strip view, aux-send mode and go-live, and its prompts.
        { QStringLiteral("mixer-strips"),
            QStringLiteral(
                "mixerModel.finishLoading('', 2);"
                " mixerModel.isDisconnected = false; onBoardingWizard.setShown('OB_CHANNEL_STRIP', true);"
                " onBoardingWizard.setShown('OB_SETUP_GOLIVE', true);"
                " mixerModel.addInstrumentAtChannelSlot(0, 10, 1);"
                " mixerModel.addInstrumentAtChannelSlot(1, 2, 4); mixerModel.channelAt(1).userName = 'Live Vox'"),
            QString() },
        // Ten strips, the list scrolled to its end by the wheel's way.
        { QStringLiteral("mixer-strips-scrolled"),
            findItem
                + QStringLiteral("for (var i = 2; i < 10; ++i) mixerModel.addInstrumentAtChannelSlot(i, 10, 1);"
                                 " find(contentItem, 'chList').positionViewAtEnd()"),
            findItem
                + QStringLiteral("for (var i = 9; i >= 2; --i) mixerModel.removeAt(i);"
                                 " find(contentItem, 'chList').positionViewAtBeginning()") },
        // The mixer tour's tips at their items, and the advanced tabs' tips.
        tipScreen("tip-channel-strip", "OB_CHANNEL_STRIP"),
        tipScreen("tip-channel-menu", "OB_CHANNEL_MENU"),
        tipScreen("tip-edit-action", "OB_EDIT_ACTION"),
        tipScreen("tip-dynamics-action", "OB_DYNAMICS_ACTION"),
        tipScreen("tip-master-button", "OB_MASTER_BUTTON"),
        tipScreen("tip-master-channel", "OB_MASTER_CHANNEL", QStringLiteral("masterPanel.collapse()")),
        tipScreen("tip-grouping", "OB_GROUPING_BUTTON", QString(),
            "mixerModel.groupingMode = true; mixerModel.multiSelectMode = true; "),
        tipScreen("tip-grouping-done", "OB_GROUPING_DONE",
            QStringLiteral("mixerModel.unSelectAllChannels(); mixerModel.multiSelectMode = false;"
                           " mixerModel.groupingMode = false"),
            "mixerModel.groupingMode = true; mixerModel.multiSelectMode = true;"
            " mixerModel.channelAt(0).selectedforGrouping = true; "),
        tipScreen("tip-device-view-button", "OB_DEVICE_VIEW_BUTTON"),
        tipScreen("tip-device-view", "OB_DEVICE_VIEW"),
        tipScreen("tip-lanbus", "OB_LANBUS"),
        tipScreen("tip-go-live", "OB_SETUP_GOLIVE"),
        tipScreen("tip-compact-view-button", "OB_MINI_CHANNEL_BUTTON"),
        tipScreen("tip-compact-view", "OB_MINI_CHANNEL"),
        tipScreen("tip-mode-button", "OB_LANDING_PAGE_BUTTON"),
        tipScreen("tip-mode-popup", "OB_LANDING_POPUP"),
        tipScreen("tip-eq-tab", "OB_EQ"),
        tipScreen("tip-dynamics-tab", "OB_DYN"),
        tipScreen("tip-fx-tab", "OB_FX",
            QStringLiteral("onBoardingWizard.setShown('OB_ADD_INSTRUMENT', true);"
                           " onBoardingWizard.show('OB_ADD_INSTRUMENT'); mixerModel.channelAt(0).channelView = 1;"
                           " appState.appMode = 0")),
        // The instrument chooser: the types as the tour opens them (Drums
        // chosen, its tip up), then the drums; back to its add button.
        { QStringLiteral("instrument-types-tour"),
            QStringLiteral("onBoardingWizard.setShown('OB_INSTRUMENT_TYPE', false);"
                           " instrumentCluster.expandInstrumentCluster()"),
            QString() },
        { QStringLiteral("instrument-list"),
            QStringLiteral("onBoardingWizard.setShown('OB_INSTRUMENT', false); instrumentCluster.expandInstrument();"
                           " onboardingBase.close()"),
            QStringLiteral("onBoardingWizard.setShown('OB_ADD_INSTRUMENT', false);"
                           " onBoardingWizard.show('OB_ADD_INSTRUMENT'); onboardingBase.close()") },
        { QStringLiteral("mixer-strip-expanded"), QStringLiteral("mixerModel.channelAt(1).channelView = 3"),
            QStringLiteral("mixerModel.channelAt(1).channelView = 1") },
        { QStringLiteral("mixer-strip-dynamics"),
            findItem
                + QStringLiteral("mixerModel.channelAt(0).channelView = 8;"
                                 " find(contentItem, 'dynamicsTabs').currentIndex = 1"),
            QStringLiteral("mixerModel.channelAt(0).channelView = 1") },
        // The effect page of the same strip, its slots those the wm16's
        // simulation reported when the system opened (a reverb, a delay, a
        // chorus and a room): as it opens, on the reverb; then with the delay
        // chosen and its default preset loaded from the list, as a user gets
        // its values when the mixer has not reported them, and its tempo
        // tapped (three taps half a second apart: 120 BPM), which no preset
        // holds; then that list.
        { QStringLiteral("mixer-strip-effects"),
            findItem
                + QStringLiteral("mixerModel.channelAt(0).channelView = 8;"
                                 " find(contentItem, 'dynamicsTabs').currentIndex = 2"),
            QString(), QString(), QString(), fxSlotShown(0, "reverbGlobalControlsRect", "Reverb", {}) },
        { QStringLiteral("mixer-strip-effects-delay"),
            findItem
                + QStringLiteral("var panel = find(contentItem, 'mixerFxPanel'); panel.selectSlot(1);"
                                 " var list = panel.presetPopup; list.open(); list.showName('PA Default');"
                                 " list.loadLabelClicked(); list.close(); panel.tap(0); panel.tap(500);"
                                 " panel.tap(1000)"),
            QString(), QString(), QString(),
            fxSlotShown(1, "delayGlobalControlsRect", "Delay", QStringLiteral("PA Default")) },
        { QStringLiteral("mixer-strip-effects-delay-presets"),
            findItem + QStringLiteral("find(contentItem, 'mixerFxPanel').presetPopup.open()"),
            findItem
                + QStringLiteral("find(contentItem, 'mixerFxPanel').presetPopup.close();"
                                 " mixerModel.channelAt(0).channelView = 1"),
            QString(), QString(),
            QStringLiteral("(function() { ") + findItem
                + QStringLiteral("var list = find(contentItem, 'mixerFxPanel').presetPopup;"
                                 " return list.visible && list.selectedPresetName === 'PA Default' })()") },
        { QStringLiteral("mixer-strips-aux-send"), QStringLiteral("mixerModel.auxSendMode = true"),
            QStringLiteral("mixerModel.auxSendMode = false") },
        { QStringLiteral("mixer-strips-go-live"), QStringLiteral("appState.appMode = 1"),
            QStringLiteral("appState.appMode = 0") },
        // The player at the end of the list, with a stick in the mixer.
        { QStringLiteral("mixer-player"),
            findItem
                + QStringLiteral("mediaPlayer.setIsUSBPresent(true);"
                                 " mediaPlayer.setPlayList(['PLISTS', 'Gig', 'Rehearsal', 'Warm-up']);"
                                 " mediaPlayer.setTracks(['PLIST_TRACKS', 'Gig', 'Opening', 'Second Song', 'Ballad']);"
                                 " mediaPlayer.setCurrentPlayList('Gig'); mediaPlayer.setCurrentTrack('Ballad');"
                                 " var list = find(contentItem, 'chList'); list.forceLayout();"
                                 " for (var i = 0; i < list.count; ++i) { var d = list.itemAtIndex(i);"
                                 " if (d && d.strip && d.strip.objectName === 'playBackStrip')"
                                 " list.positionViewAtIndex(i, ListView.End) }"),
            QString(), QString(), QString(),
            // The player ends the view, the returns beyond it, unless the
            // whole list up to the player fits in the view (a wide screen).
            QStringLiteral("(function() { ") + findItem
                + QStringLiteral("var list = find(contentItem, 'chList');"
                                 " for (var i = 0; i < list.count; ++i) { var d = list.itemAtIndex(i);"
                                 " if (!d || !d.strip || d.strip.objectName !== 'playBackStrip') continue;"
                                 " var at = d.mapToItem(list, 0, 0); var right = at.x + d.width;"
                                 " return d.visible && d.width > 0 && at.x >= -1 && right <= list.width + 1"
                                 " && (right >= list.width - 1 || list.atXBeginning) } return false })()") },
        { QStringLiteral("mixer-player-expanded"),
            findItem
                + QStringLiteral(
                    "var strip = find(contentItem, 'playBackStrip'); strip.resizeDuration = 0;"
                    " strip.expanded = true; strip.playLists.row = 0; strip.tracks.row = 2;"
                    " var list = find(contentItem, 'chList'); list.forceLayout(); list.positionViewAtEnd()"),
            findItem
                + QStringLiteral("mediaPlayer.setIsUSBPresent(false); mediaPlayer.setPlayList([]);"
                                 " mediaPlayer.setTracks([]); find(contentItem, 'chList').positionViewAtBeginning()") },
        // The effect returns at the end of the list: normal, expanded with
        // their presets, and the dynamics view with each effect's settings.
        // The returns are what the first shows: not the player's shot again.
        { QStringLiteral("fx-returns"), findItem + showReturns, QString(), QString(), QString(),
            QStringLiteral("(function() { ") + findItem + returnsWhole, QString(),
            QStringLiteral("(function() { ") + findItem + QStringLiteral("return JSON.stringify(")
                + stripsInView(isReturn) + QStringLiteral(") })()"),
            QStringLiteral("mixer-player") },
        { QStringLiteral("fx-return-expanded"),
            findItem + firstReturn + QStringLiteral(".channelView = 3; ") + showReturns,
            findItem + firstReturn + QStringLiteral(".channelView = 1"), QString(), QString(),
            QStringLiteral("(function() { ") + findItem
                + QStringLiteral("var list = find(contentItem, 'fxReturnPresetList'); if (!list || list.count === 0)"
                                 " return false; var rows = list.contentItem.children;"
                                 " for (var i = 0; i < rows.length; ++i) if (rows[i].truncated) return false;"
                                 " return true })()") },
        // Each return's own effect, as the wm16 reported its slots: the delay
        // with the tempo tapped on the channel's effect page.
        returnSettings("fx-return-reverb", 0, "reverbGlobalSettings"),
        returnSettings("fx-return-delay", 1, "delayGlobalSettings"),
        returnSettings("fx-return-chorus", 2, "chorusGlobalSettings"),
        returnSettings("fx-return-room", 3, "roomGlobalSettings"),
        { QStringLiteral("multi-select-bar"),
            QStringLiteral("mixerModel.groupingMode = true; mixerModel.multiSelectMode = true;"
                           " mixerModel.channelAt(0).selectedforGrouping = true"),
            QStringLiteral("mixerModel.unSelectAllChannels(); mixerModel.multiSelectMode = false;"
                           " mixerModel.groupingMode = false") },
        { QStringLiteral("channel-failed"),
            findItem + QStringLiteral("find(contentItem, 'contentArea').errPopup.open()"), QString() },
        { QStringLiteral("channel-actions"),
            findItem + stripWhere("s.channel === mixerModel.channelAt(1)")
                + QStringLiteral(".cInfo.editButton.clicked()"),
            QString() },
        // A stereo pair of inputs 3 and 4, then a group of inputs 1 and 2.
        { QStringLiteral("pair-strip"),
            QStringLiteral("mixerModel.addInstrumentAtChannelSlot(2, 10, 1);"
                           " mixerModel.addInstrumentAtChannelSlot(3, 10, 1); mixerModel.pair(2, 3)"),
            QString() },
        { QStringLiteral("pair-actions"), findItem + stripWhere("s.pairMaster") + QStringLiteral(".actionPopup.open()"),
            findItem + QStringLiteral("var pair = ") + stripWhere("s.pairMaster")
                + QStringLiteral("; pair.actionPopup.close(); mixerModel.unPair(pair.pair.pairId)") },
        { QStringLiteral("group-strip"), QStringLiteral("mixerModel.group(0, 1)"), QString() },
        { QStringLiteral("group-strip-expanded"),
            findItem + stripWhere("s.groupMaster") + QStringLiteral(".expanded = true"),
            QStringLiteral("mixerModel.unGroup(0)") },
        { QStringLiteral("drag-drop-actions"), QStringLiteral("dragDropActionPopup.open()"),
            QStringLiteral("dragDropActionPopup.close()") },
        { QStringLiteral("channel-replace"), QStringLiteral("channelReplacePopup.open()"),
            QStringLiteral("channelReplacePopup.close()") },
        { QStringLiteral("send-receive"), QStringLiteral("sendReceivePrompt.open()"),
            QStringLiteral("sendReceivePrompt.close(); mixerModel.isDisconnected = true") },
        // The compact view of go-live with a group of three, a pair and
        // levels, in the main mix and in aux-send mode.
        { QStringLiteral("mixer-compact-view"),
            QStringLiteral(
                "mixerModel.finishLoading('', 2); mixerModel.isDisconnected = false;"
                " onBoardingWizard.setShown('OB_MINI_CHANNEL', true);"
                " for (var i = 0; i < 7; ++i) mixerModel.addInstrumentAtChannelSlot(i, 2, 4);"
                " for (var k = 0; k < 7; ++k) { mixerModel.channelAt(k).vuPostFader = 0.3 + k * 0.08;"
                " mixerModel.channelAt(k).gain = 0.5 + k * 0.05 }"
                " for (var j = 2; j < 5; ++j) mixerModel.channelAt(j).selectedforGrouping = true;"
                " mixerModel.group(); mixerModel.pair(5, 6); appState.appMode = 1; mixerModel.miniModeView = true"),
            QString() },
        { QStringLiteral("mixer-compact-view-aux-send"), QStringLiteral("mixerModel.auxSendMode = true"),
            QStringLiteral("mixerModel.auxSendMode = false; mixerModel.miniModeView = false; appState.appMode = 0;"
                           " mixerModel.isDisconnected = true") },
        // The equaliser of a channel as a user with the largest mixer and
        // one with the smallest meets it, each in a system of that mixer
        // opened with no mixer found, the mixer's simulation standing in;
        // then the small mixer's channel's dynamics and its preset list,
        // opened by the view's preset button, and the window that saves one.
        { QStringLiteral("mixer-eq-largest-mixer"),
            simulationStandsIn + findItem + firstChannelEqSet + firstChannelTab(0),
            QStringLiteral("mixerModel.channelAt(0).channelView = 1; mixerModel.isDisconnected = true"),
            QStringLiteral("lobbySystemListModel.createNewSystemAndSync('Festival', 'wm24')"),
            systemOpen("Festival", "wm24"), firstChannelEqShown(true) },
        { QStringLiteral("mixer-eq-small-mixer"),
            simulationStandsIn + findItem + firstChannelEqSet + firstChannelTab(0), QString(), openSystem("Bar Gig"),
            systemOpen("Bar Gig", "wm12"), firstChannelEqShown(false) },
        { QStringLiteral("mixer-dynamics"), findItem + firstChannelDynamicsSet + firstChannelTab(1), QString(),
            QString(), QString(),
            QStringLiteral("(function() { ") + findItem
                + QStringLiteral("return find(contentItem, 'mixerCompressorPanel').visible"
                                 " && mixerModel.channelAt(0).dynSoftKnee })()") },
        { QStringLiteral("presets"), findItem + firstChannelPresets, QString(), QString(), QString(),
            QStringLiteral("(function() { ") + findItem + QStringLiteral("var list = find(") + firstStrip
                + QStringLiteral(", 'channelPresetPopups').popup; return list.visible"
                                 " && list.presetListModel.length > 0 })()") },
        { QStringLiteral("preset-save"),
            findItem + firstChannelPresets + QStringLiteral("find(popups.popup.contentItem, 'saveButton').clicked()"),
            findItem + QStringLiteral("find(") + firstStrip
                + QStringLiteral(
                    ", 'channelPresetPopups').saveWindow.close(); mixerModel.channelAt(0).channelView = 1"),
            QString(), QString(),
            QStringLiteral("(function() { ") + findItem + QStringLiteral("return find(") + firstStrip
                + QStringLiteral(", 'channelPresetPopups').saveWindow.visible })()") },
        // The loudspeaker page of the wm16's system again, with no mixer's
        // simulation standing in, as the device view left it.
        { QStringLiteral("loudspeaker-work-area"), QStringLiteral("appState.inMixerMode = false"), QString(),
            QStringLiteral("mixerModel.isDisconnected = true; mixerModel.setInOfflineMode(false); ")
                + openSystem("Main Stage"),
            systemOpen("Main Stage", "wm16") },
        { QStringLiteral("loudspeaker-page-placed"),
            QStringLiteral("mixerModel.wmModelString = 'wm16';"
                           " var p = function(i, g) { speakersModel.newDesignModeSpeaker(speakerProducts.deviceAt(i),"
                           " g, -1) };"
                           " p(0, mainsLeftGroupModel); p(1, mainsLeftGroupModel); p(4, mainsRightGroupModel);"
                           " p(5, mainsRightGroupModel); p(2, subsLeftGroupModel); p(3, subsRightGroupModel);"
                           " p(0, speakersModel.monsAtAux(1)); p(1, speakersModel.monsAtAux(1));"
                           " p(1, speakersModel.monsAtAux(3)); appState.inMixerMode = false"),
            QString() },
        { QStringLiteral("loudspeaker-page-selected"),
            QStringLiteral("appState.inMixerMode = false; speakersModel.editSpeakers = false;"
                           " speakersModel.selectedSpeaker = mainsLeftGroupModel.groupDeviceAt(1)"),
            QStringLiteral("speakersModel.selectedSpeaker = null; speakersModel.editSpeakers = true") },
        // The equaliser of a selected KWD312 with three bands set, switched on
        // and the first band chosen, as a user who clicked its button sees it;
        // the panel, made as it slides in, starts with no band chosen.
        { QStringLiteral("loudspeaker-eq-selected"),
            QStringLiteral("appState.inMixerMode = false; speakersModel.editSpeakers = false;"
                           " var s = mainsLeftGroupModel.groupDeviceAt(0); speakersModel.selectedSpeaker = s;"
                           " var m = s.eqModel; m.setBandFreq(0, 0.3); m.setBandGain(0, 0.7);"
                           " m.setBandFreq(1, 0.55); m.setBandGain(1, 0.35); m.setBandFreq(2, 0.8);"
                           " m.setBandGain(2, 0.6); m.setIsBypassed(false); appState.setPageState(AppState.ChEQ);"
                           " m.selectedBand = 0"),
            QStringLiteral("appState.setPageState(AppState.Speakers); speakersModel.selectedSpeaker = null;"
                           " speakersModel.editSpeakers = true") },
        // The loudspeaker tour's tips at their areas.
        tipScreen("tip-full-system", "OB_FULL_SYSTEM_NOACTION"),
        tipScreen("tip-monitor-area", "OB_MONITOR_AREA"),
        tipScreen("tip-discovered-loudspeakers", "OB_DISCOVERED_SPEAKERS"),
        // The tour reaches this step in go-live, past the go-live switch's
        // own tip: without it seen, the switch's tip would take its place.
        tipScreen("tip-loudspeaker-in-system", "OB_SPEAKER_IN_SYSTEM",
            QStringLiteral("appState.appMode = 0; speakersModel.selectedGroupType = QmlEnums.None"),
            "onBoardingWizard.setShown('OB_SPEAKER_GOLIVE', true); "),
        { QStringLiteral("loudspeaker-page-refusal"),
            QStringLiteral("mainPanel.createSpeakersPanel.messageDialog.show("
                           "'A subwoofer cannot be added to a full-range group')"),
            QStringLiteral("mainPanel.createSpeakersPanel.messageDialog.close()") },
        // A subwoofer dragged over a full-range group, which refuses it.
        { QStringLiteral("loudspeaker-page-drag"),
            findItem
                + QStringLiteral(
                    "for (var i = 0; i < speakerProducts.count; ++i) if (speakerProducts.deviceAt(i).modelName"
                    " === 'KWD318SBW') mainPanel.dragImage.picture = speakerProducts.deviceAt(i).image;"
                    " mainPanel.dragImage.allowed = false; var g = find(contentItem, 'leftMain');"
                    " var at = g.mapToItem(mainPanel.dragImage.parent, g.width / 2, g.height / 2);"
                    " mainPanel.dragImage.centreOn(at); mainPanel.dragImage.visible = true"),
            QStringLiteral("mainPanel.dragImage.visible = false; mainPanel.dragImage.allowed = true;"
                           " mainPanel.dragImage.picture = ''"),
            QString(), QString(),
            QStringLiteral("(function() { ") + findItem
                + QStringLiteral("var d = mainPanel.dragImage; return d.visible && !d.allowed"
                                 " && find(d, 'dragPicture').status === Image.Ready })()") },
        // The strip's delay button slides the mains' delay panel in over the placement area.
        { QStringLiteral("loudspeaker-page-delay-slid-in"),
            QStringLiteral("appState.inMixerMode = false; speakersModel.selectedGroupType = QmlEnums.MainsLR;"
                           " appState.pageState = AppState.GroupDelay"),
            QStringLiteral("appState.pageState = AppState.Speakers; speakersModel.selectedGroupType = QmlEnums.None") },
        { QStringLiteral("loudspeaker-page-go-live"), QStringLiteral("appState.appMode = 1"),
            QStringLiteral("appState.appMode = 0; speakersModel.clearVenue()") },
        // The placed system live, its mains chosen, then a monitor: the
        // strip of each in the column on the right.
        { QStringLiteral("loudspeaker-strip-mains"),
            placeSpeakers
                + QStringLiteral("; appState.inMixerMode = false; appState.appMode = 1;"
                                 " speakersModel.selectedGroupType = QmlEnums.MainsLR"),
            QStringLiteral("appState.appMode = 0; speakersModel.selectedGroupType = QmlEnums.None"), QString(),
            QString(), rightColumnShows("speakerMasterStrip") },
        { QStringLiteral("loudspeaker-strip-monitor"),
            QStringLiteral("appState.appMode = 1; ") + selectMember("Monitor3"),
            QStringLiteral("appState.appMode = 0; speakersModel.selectedSpeaker = null"), QString(), QString(),
            rightColumnShows("speakerMasterStrip") },
        // In set-up, the monitor's edit column, then its equaliser, switched
        // on, beside it: every band there to pick.
        { QStringLiteral("loudspeaker-edit-column"),
            QStringLiteral("speakersModel.editSpeakers = false; ") + selectMember("Monitor3"), QString(), QString(),
            QString(), rightColumnShows("speakerEdit") },
        { QStringLiteral("loudspeaker-eq-in-edit-column"),
            QStringLiteral("speakersModel.editSpeakers = false; ") + selectMember("Monitor3")
                + QStringLiteral("; var m = speakersModel.selectedSpeaker.eqModel; m.setBandFreq(1, 0.45);"
                                 " m.setBandGain(1, 0.65); m.isBypassed = false; appState.setPageState(AppState.ChEQ);"
                                 " m.selectedBand = 1"),
            QStringLiteral("appState.setPageState(AppState.Speakers);"
                           " speakersModel.findGroup(QmlEnums.Monitor3).speakers.deviceAt(0).eqModel.isBypassed = true;"
                           " speakersModel.selectedSpeaker = null"),
            QString(), QString(),
            QStringLiteral("(function() { ") + findItem
                + QStringLiteral(
                    "var panel = find(contentItem, 'speakerEqPanel'); var m = panel ? panel.eqModel : null;"
                    " if (!m || !panel.visible || !find(contentItem, 'speakerEdit').visible"
                    " || m.selectedBand < 0 || find(panel, 'filterType').selectedItem === '')"
                    " return false; var boxes = ['gainReadout', 'freqReadout', 'qReadout'];"
                    " for (var i = 0; i < boxes.length; ++i) if (find(panel, boxes[i]).text === '')"
                    " return false;"
                    " return Math.abs(find(panel, 'gainFader').value - m.selectedGain) < 0.01 })()") },
        // A press on the first loudspeaker of the list opens its menu
        // beside it, as the list's press does.
        { QStringLiteral("loudspeaker-device-menu"),
            findItem
                + QStringLiteral("var grid = find(contentItem, 'devicesGrid'); var entry = grid.itemAtIndex(0);"
                                 " grid.selectedIndex = 0; speakersModel.selectedSpeaker = entry.speaker;"
                                 " mainPanel.deviceMenu.set(entry, null); mainPanel.deviceMenu.showMenu = true"),
            QStringLiteral("mainPanel.deviceMenu.showMenu = false; speakersModel.selectedSpeaker = null"), QString(),
            QString(), QStringLiteral("mainPanel.deviceMenu.visible") },
        // The settings of a selected main and of a selected subwoofer.
        { QStringLiteral("loudspeaker-settings-main"),
            QStringLiteral("speakersModel.editSpeakers = false; ") + selectMember("LeftMain")
                + QStringLiteral("; appState.setPageState(AppState.SpeakerSetting)"),
            QStringLiteral("appState.setPageState(AppState.Speakers); speakersModel.selectedSpeaker = null"), QString(),
            QString(), panelShows("settingsPanel") },
        { QStringLiteral("loudspeaker-settings-sub"),
            QStringLiteral("speakersModel.editSpeakers = false; ") + selectMember("LeftSubs")
                + QStringLiteral("; appState.setPageState(AppState.SpeakerSetting)"),
            QStringLiteral("appState.setPageState(AppState.Speakers); speakersModel.selectedSpeaker = null"), QString(),
            QString(), panelShows("settingsPanel") },
        // Live, the mains strip's delay button opens the mains' delay.
        { QStringLiteral("loudspeaker-delay"),
            QStringLiteral("appState.appMode = 1; speakersModel.selectedGroupType = QmlEnums.MainsLR; ") + findItem
                + QStringLiteral("find(find(contentItem, 'speakerMasterStrip'), 'delayBtn').btnClicked()"),
            QStringLiteral("appState.setPageState(AppState.Speakers); appState.appMode = 0;"
                           " speakersModel.selectedGroupType = QmlEnums.None"),
            QString(), QString(), panelShows("delayPanel"), QString(), QString(),
            QStringLiteral("loudspeaker-page-delay-slid-in") },
        // The loudspeaker page's own prompts, over the page they dim.
        { QStringLiteral("loudspeaker-open-show"), pagePrompts + QStringLiteral("p.pushpull1.visible = true"),
            pagePrompts + QStringLiteral("p.pushpull1.visible = false"), QString(), QString(),
            promptShown(QStringLiteral("pushpull1")) },
        { QStringLiteral("loudspeaker-match-confirmation"), pagePrompts + QStringLiteral("p.pushpullsingle.open()"),
            pagePrompts + QStringLiteral("p.pushpullsingle.close()"), QString(), QString(),
            promptShown(QStringLiteral("pushpullsingle")) },
        { QStringLiteral("loudspeaker-inherit-settings"),
            pagePrompts
                + QStringLiteral("p.pushpullclear.prompt = 'inherit the group settings'; p.pushpullclear.open()"),
            pagePrompts + QStringLiteral("p.pushpullclear.close()"), QString(), QString(),
            promptShown(QStringLiteral("pushpullclear")) },
        { QStringLiteral("lanbus-discovery-explanation"), QStringLiteral("topMenubar.lanbusDiscoveryPopup.open()"),
            QStringLiteral("topMenubar.lanbusDiscoveryPopup.close()") },
        // The notice of a mixer found, under the discovery icon.
        { QStringLiteral("new-devices-found"), QStringLiteral("topMenubar.newDevicesPopup.open()"),
            QStringLiteral("topMenubar.newDevicesPopup.close(); speakersModel.selectedSpeaker = null;"
                           " speakersModel.clearVenue()"),
            QString(), QString(), QStringLiteral("topMenubar.newDevicesPopup.visible") },
        { QStringLiteral("firmware-list"), firmwareRows + firmwareListOpen, firmwareListClosed },
        // Last, so the loudspeaker found changes no other screen: a planned
        // KWD315 matched with the simulated one found on the LAN, through its
        // "Match to ..." prompt and OK, shows online with its meters moving.
        { QStringLiteral("loudspeaker-matched"),
            findItem
                + QStringLiteral("var prompt = find(contentItem, 'speakerPrompts').pushpullsingle;"
                                 " speakersModel.selectedSpeaker = foundSpeakers.deviceAt(0);"
                                 " prompt.speakerId = mainsLeftGroupModel.groupDeviceAt(0).idString; prompt.open();"
                                 " find(prompt.contentItem, 'okButton').clicked()"),
            QString(),
            QStringLiteral(
                "appState.inMixerMode = false; (function() { for (var i = 0; i < speakerProducts.count; ++i) {"
                " var p = speakerProducts.deviceAt(i); if (p.modelName === 'KWD315')"
                " speakersModel.newDesignModeSpeaker(p, mainsLeftGroupModel, -1) } })();"
                " speakersModel.editSpeakers = false"),
            QStringLiteral("foundSpeakers.count > 0"),
            QStringLiteral("(function() { var s = mainsLeftGroupModel.groupDeviceAt(0);"
                           " return s.isNodeOnline && s.deviceStatus && s.in1Meter !== 0 })()"),
            QStringLiteral("loudspeaker") },
        // A firmware update of the matched loudspeaker as the screen runs
        // it: the image checked from the walk's feed, the row ticked and
        // UPDATE pressed. The simulated loudspeaker takes no image, so its
        // row says why its update failed, with no tick left.
        { QStringLiteral("firmware-list-results"),
            firmwareListOpen + QStringLiteral("; ") + findItem
                + QStringLiteral("find(firmwareDialog, 'firmwareList').forceLayout();"
                                 " find(firmwareDialog, 'updateCheckBox').checkClicked();"
                                 " find(firmwareDialog, 'updateButton').clicked()"),
            QStringLiteral("spkFirmwareOverlay.close(); firmwareDialog.visible = false"),
            firmwareListOpen + QStringLiteral("; ") + findItem
                + QStringLiteral("find(firmwareDialog, 'checkButton').clicked()"),
            QStringLiteral("kwdFirmware.storedVersion === '1.0.2'"),
            QStringLiteral("(function() { var texts = [], ticks = 0; (function collect(item) {"
                           " if (item.objectName === 'statusText' && item.visible) texts.push(item.text);"
                           " if (item.objectName === 'updateCheckBox' && item.visible && item.isChecked) ++ticks;"
                           " for (var i = 0; i < item.children.length; ++i) collect(item.children[i]) })"
                           "(firmwareDialog); return !kwdFirmware.showBusyIndicator && ticks === 0"
                           " && texts.length === 1 && /^Update Failed: ./.test(texts[0]) })()") },
        // The matched loudspeaker live: its equaliser switched on with its
        // second band picked, all of its bands there to pick, and its
        // settings with the input gains its knobs stand at.
        { QStringLiteral("loudspeaker-eq-found"),
            QStringLiteral("appState.appMode = 1; speakersModel.editSpeakers = false;"
                           " var s = mainsLeftGroupModel.groupDeviceAt(0); speakersModel.selectedSpeaker = s;"
                           " s.eqModel.isBypassed = false; appState.setPageState(AppState.ChEQ);"
                           " s.eqModel.selectedBand = 1"),
            QStringLiteral("appState.setPageState(AppState.Speakers)"), QString(), QString(),
            QStringLiteral("(function() { var m = mainsLeftGroupModel.groupDeviceAt(0).eqModel;"
                           " return !m.isBypassed && m.selectedBand === 1 })()") },
        { QStringLiteral("loudspeaker-settings-found"),
            QStringLiteral("appState.appMode = 1; speakersModel.editSpeakers = false;"
                           " speakersModel.selectedSpeaker = mainsLeftGroupModel.groupDeviceAt(0);"
                           " appState.setPageState(AppState.SpeakerSetting)"),
            QStringLiteral("appState.setPageState(AppState.Speakers); speakersModel.selectedSpeaker = null"), QString(),
            QString(), QStringLiteral("mainsLeftGroupModel.groupDeviceAt(0).in1Gain !== 0") },
        // The mains' delay after a drag of its fader: the strip stays on the
        // mains, the handle where it went, the read-out on the delay set.
        { QStringLiteral("loudspeaker-delay-dragged"),
            QStringLiteral("appState.appMode = 1; speakersModel.selectedSpeaker = null;"
                           " speakersModel.selectedGroupType = QmlEnums.MainsLR;"
                           " appState.setPageState(AppState.GroupDelay); appState.delayModel.bypassed = false;"
                           " appState.delayModel.delay = 0.3"),
            QStringLiteral("appState.setPageState(AppState.Speakers); appState.appMode = 0") },
    };
}
