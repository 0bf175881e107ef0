/*
 * Runs the onboarding tips as a small state machine over a constant table. The constructor turns
 * each table row into a WizardStep held by id, and show() makes one of them current, copies its
 * contents into the notifying properties and then signals the popup to open. The other actions
 * work from that current step: they change the seen flags and mostly move on by calling show()
 * again. Because show() refuses both the step that is already current and one flagged as seen, the
 * order in which flags and the current step are changed matters throughout.
 */
#include "OnBoardingWizard.h"

#include "core/PropertyConventions.h"
#include "mixerlink/MixerConnect.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

namespace Vorp {

namespace {

// These are qrc URLs, the form QML image sources take; QFile and QPixmap would need the \":/\"
// form instead.
const char* const pointerIcon = "qrc:///Icons/Pointer.png";
const char* const handIcon = "qrc:///Icons/Hand.png";
const char* const dragIcon = "qrc:///Icons/Hand_drag.png";

// One tip as plain constants. The rows are read only while the wizard is constructed; afterwards
// the WizardStep objects stand for them.
struct StepRow
{
    const char* stepId;
    // Groups steps for skip() and for series-only navigation. It is independent of the chain:
    // OB_DYNAMICS_ACTION is in SERIES_CHANNEL, but its next step, OB_MASTER_BUTTON, is in
    // SERIES_MASTER.
    const char* series;
    const char* text;
    const char* icon;
    int direction;
    // The numeric value of a Qt::Alignment flag, converted in the constructor: 1 is Qt::AlignLeft,
    // 4 is Qt::AlignHCenter and 128 is Qt::AlignVCenter.
    int alignment;
    // Ids of the neighbouring rows, with nullptr at either end of a chain. Each link is written
    // twice, as one row's next and the other's previous, so inserting a step means editing both
    // neighbours.
    const char* previous;
    const char* next;
    // Not unique to a step: OB_DEVICE_VIEW_BUTTON and OB_MINI_CHANNEL_BUTTON both point at
    // deviceViewButton, so moving between such steps need not change the target.
    const char* target;
};

// Chains: the mixer tour from OB_ADD_INSTRUMENT to OB_LANDING_POPUP, the
// loudspeaker tour from OB_FULL_SYSTEM_NOACTION to OB_SPEAKER_IN_MONITOR,
// the grouping, pairing and advanced-tab chains, and OB_DEVICE_DISCOVERY alone.
const StepRow stepTable[] = {
    { "OB_DEVICE_DISCOVERY", "SERIES_DISCOVERY",
        "This icon indicates if a device is connected and will pop up a message if a new device is discovered",
        pointerIcon, 0, 1, nullptr, nullptr, "discoImage" },
    { "OB_ADD_INSTRUMENT", "SERIES_INSTRUMENT", "Press here to reveal the instrument menu", handIcon, 0, 1, nullptr,
        "OB_INSTRUMENT_TYPE", "addInstrumentText" },
    { "OB_INSTRUMENT_TYPE", "SERIES_INSTRUMENT", "Press an instrument to see more options", handIcon, -90, 128,
        "OB_ADD_INSTRUMENT", "OB_INSTRUMENT", "instrumentsListView" },
    { "OB_INSTRUMENT", "SERIES_INSTRUMENT", "Drag and drop an instrument onto an input strip", dragIcon, -90, 128,
        "OB_INSTRUMENT_TYPE", "OB_CHANNEL_STRIP", "subListViewRect" },
    { "OB_CHANNEL_STRIP", "SERIES_CHANNEL",
        "This is the channel strip where you will control all of the channel settings", pointerIcon, -90, 128,
        "OB_INSTRUMENT", "OB_CHANNEL_MENU", "channelStrip1" },
    { "OB_CHANNEL_MENU", "SERIES_CHANNEL", "Press here to open the channel menu", handIcon, -90, 128,
        "OB_CHANNEL_STRIP", "OB_EDIT_ACTION", "btnChannelActions1" },
    { "OB_EDIT_ACTION", "SERIES_CHANNEL", "The pencil icon opens the channel settings", pointerIcon, -90, 128,
        "OB_CHANNEL_MENU", "OB_DELETE_ACTION", "editActionBtn1" },
    { "OB_DELETE_ACTION", "SERIES_CHANNEL", "Delete a channel", pointerIcon, -90, 128, "OB_EDIT_ACTION",
        "OB_GROUP_ACTION", "deleteActionBtn1" },
    { "OB_GROUP_ACTION", "SERIES_CHANNEL", "Group channels", pointerIcon, -90, 128, "OB_DELETE_ACTION",
        "OB_PAIR_ACTION", "groupActionBtn1" },
    { "OB_PAIR_ACTION", "SERIES_CHANNEL", "Create stereo paired channels", pointerIcon, -90, 128, "OB_GROUP_ACTION",
        "OB_DYNAMICS_ACTION", "pairActionBtn1" },
    { "OB_DYNAMICS_ACTION", "SERIES_CHANNEL", "Go to advanced channel settings", pointerIcon, -90, 128,
        "OB_PAIR_ACTION", "OB_MASTER_BUTTON", "dynamicsActionBtn1" },
    { "OB_MASTER_BUTTON", "SERIES_MASTER", "Press here to open the Master panel", handIcon, 90, 128,
        "OB_DYNAMICS_ACTION", "OB_MASTER_CHANNEL", "openMasterPanel" },
    { "OB_MASTER_CHANNEL", "SERIES_MASTER",
        "This is the main output channel where you will control the Main mix and Auxillary levels", pointerIcon, 90,
        128, "OB_MASTER_BUTTON", "OB_DEVICE_VIEW_BUTTON", "masterContent" },
    { "OB_GROUPING_BUTTON", "SERIES_GROUPING", "Press here to add a channel to the Group", pointerIcon, -90, 128,
        nullptr, "OB_GROUPING_DONE", "groupSelectButton" },
    { "OB_GROUPING_DONE", "SERIES_GROUPING",
        "When you have finished selecting channels to add to the group, press here", pointerIcon, 180, 4,
        "OB_GROUPING_BUTTON", nullptr, "multiGroupButton" },
    { "OB_PAIRING_BUTTON", "SERIES_PAIRING", "Choose two consecutive channels to pair by selecting channels here",
        pointerIcon, -90, 128, nullptr, "OB_PAIRING_DONE", "groupSelectButton" },
    { "OB_PAIRING_DONE", "SERIES_PAIRING", "When you have finished selecting channels to pair, press here", pointerIcon,
        180, 4, "OB_PAIRING_BUTTON", nullptr, "multiPairButton" },
    { "OB_DEVICE_VIEW_BUTTON", "SERIES_DEVICE_VIEW", "Pressing here will show the device view panel", pointerIcon, 180,
        1, "OB_MASTER_CHANNEL", "OB_DEVICE_VIEW", "deviceViewButton" },
    { "OB_DEVICE_VIEW", "SERIES_DEVICE_VIEW", "This is the summary view of the actual device", pointerIcon, 180, 4,
        "OB_DEVICE_VIEW_BUTTON", "OB_LANBUS", "inputGrid" },
    { "OB_LANBUS", "SERIES_DEVICE_VIEW", "Press here to discover other Quillon devices connected to your mixer.",
        pointerIcon, 0, 1, "OB_DEVICE_VIEW", "OB_SETUP_GOLIVE", "checkConnectionsButton" },
    { "OB_SETUP_GOLIVE", "SERIES_GOLIVE", "Slide to Go Live where you can fine tune your sound during a show", handIcon,
        0, 4, "OB_LANBUS", "OB_MINI_CHANNEL_BUTTON", "goLiveToggleButton" },
    { "OB_MINI_CHANNEL_BUTTON", "SERIES_MINICHANNEL", "Click this button to see mini channel meters", pointerIcon, 180,
        1, "OB_SETUP_GOLIVE", "OB_MINI_CHANNEL", "deviceViewButton" },
    { "OB_MINI_CHANNEL", "SERIES_MINICHANNEL", "This will show overview of all the channels", pointerIcon, 180, 128,
        "OB_MINI_CHANNEL_BUTTON", "OB_LANDING_PAGE_BUTTON", "miniModeView" },
    { "OB_LANDING_PAGE_BUTTON", "SERIES_LANDINGPOPUP", "Press here to open the drop menu", handIcon, 0, 1,
        "OB_MINI_CHANNEL", "OB_LANDING_POPUP", "modeSwitch" },
    { "OB_LANDING_POPUP", "SERIES_LANDINGPOPUP", "Press here to toggle between Mixer mode and Speaker mode ",
        pointerIcon, 0, 1, "OB_LANDING_PAGE_BUTTON", nullptr, "speakerModeButton" },
    { "OB_EQ", "SERIES_ADVANCED", "This tab shows EQ controls", pointerIcon, 0, 128, nullptr, "OB_DYN", "eqTab" },
    { "OB_DYN", "SERIES_ADVANCED", "This tab shows Dynamics controls", pointerIcon, 0, 128, "OB_EQ", "OB_FX",
        "dynamicsTab" },
    { "OB_FX", "SERIES_ADVANCED", "This tab shows FX controls", pointerIcon, 0, 128, "OB_DYN", nullptr, "fxTab" },
    { "OB_DISCOVERED_SPEAKERS", "SERIES_SPEAKERS_ONLY", "Loudspeakers discovered on the network will show up here",
        pointerIcon, -90, 1, "OB_MONITOR_AREA", "OB_SPEAKER_DRAG_DROP", "speakerInstrumentListItem" },
    { "OB_SPEAKER_DRAG_DROP", "SERIES_SPEAKERS_ONLY",
        "Drag and drop your KWD300 loudspeakers onto an output area to the right", dragIcon, -90, 1,
        "OB_DISCOVERED_SPEAKERS", "OB_SPEAKER_PLACED", "speakerInstrumentListItem" },
    { "OB_SPEAKER_PLACED", "SERIES_SPEAKERS_ONLY", "Dragged speakers will appear here.", pointerIcon, 0, 1,
        "OB_SPEAKER_DRAG_DROP", "OB_SPEAKER_GOLIVE", "leftMain" },
    { "OB_SPEAKER_GOLIVE", "SERIES_SPEAKERS_ONLY", "Slide to Go Live where you can fine tune your sound during a show",
        handIcon, 0, 1, "OB_SPEAKER_PLACED", "OB_FULL_SYSTEM", "goLiveToggleButton" },
    { "OB_FULL_SYSTEM", "SERIES_SPEAKERS_ONLY",
        "Press on the border and you will be able to adjust the full system level and EQ (except monitors)", handIcon,
        0, 1, "OB_SPEAKER_GOLIVE", "OB_MASTER_STRIP", "systemRect" },
    { "OB_MASTER_STRIP", "SERIES_SPEAKERS_ONLY",
        "When you select a group or individual loudspeaker, the area here will appear to allow you to change settings",
        pointerIcon, 90, 128, "OB_FULL_SYSTEM", "OB_MASTER_STRIP_EQ", "speakerMasterStrip" },
    { "OB_MASTER_STRIP_EQ", "SERIES_SPEAKERS_ONLY", "Pressing EQ will allow you to adjust the loudspeaker or group EQ",
        pointerIcon, 90, 1, "OB_MASTER_STRIP", "OB_SPEAKER_MAIN_GROUP", "speakerEQButton" },
    { "OB_SPEAKER_MAIN_GROUP", "SERIES_SPEAKERS_ONLY",
        "If you press in the Main or Sub areas, you can adjust group level and delay", pointerIcon, 0, 1,
        "OB_MASTER_STRIP_EQ", "OB_SPEAKER_IN_SYSTEM", "systemRect" },
    { "OB_SPEAKER_IN_SYSTEM", "SERIES_SPEAKERS_ONLY",
        "Selecting an individual loudspeaker will allow you to adjust the level and settings", pointerIcon, 0, 1,
        "OB_SPEAKER_MAIN_GROUP", "OB_SPEAKER_IN_MONITOR", "leftMain" },
    { "OB_SPEAKER_IN_MONITOR", "SERIES_SPEAKERS_ONLY",
        "If you add and select a monitor you can make all adjustments to the monitor", pointerIcon, 180, 1,
        "OB_SPEAKER_IN_SYSTEM", nullptr, "monitorRow" },
    { "OB_FULL_SYSTEM_NOACTION", "SERIES_MIXER_SPEAKERS",
        "When your VKT loudspeakers are discovered, those connected to your Wm Mixer MASTER OUTPUTS will show here",
        pointerIcon, 0, 1, nullptr, "OB_MONITOR_AREA", "systemRect" },
    { "OB_MONITOR_AREA", "SERIES_MIXER_SPEAKERS",
        "VKT loudspeakers plugged into the AUX OUTPUTS of your Wm Mixer will show up here when discovered", pointerIcon,
        180, 1, "OB_FULL_SYSTEM_NOACTION", "OB_DISCOVERED_SPEAKERS", "monitorRow" },
};

// Turns a missing neighbour into an empty string, which neighbourShown() and show() take as the
// end of the chain.
QString text(const char* value)
{
    return value != nullptr ? QString::fromUtf8(value) : QString();
}

} // namespace

OnBoardingWizard* OnBoardingWizard::instance()
{
    // The application object deletes the wizard as its child, and the QPointer then clears itself,
    // so a later call makes a new wizard instead of returning a dangling pointer.
    static QPointer<OnBoardingWizard> wizard;
    if (wizard.isNull())
        wizard = new OnBoardingWizard(QCoreApplication::instance());
    return wizard;
}

OnBoardingWizard::OnBoardingWizard(QObject* parent)
    : QObject(parent)
{
    // The link is looked up only here. If instance() gives null at this moment, this wizard never
    // hears of a disconnect.
    if (MixerConnect* link = MixerConnect::instance())
        connect(link, &MixerConnect::disconnectedChanged, this, &OnBoardingWizard::handleMixerDisconnect);
    // WizardStep takes next before previous, the reverse of the row's order. Both are strings, so
    // swapping them would still compile and turn the tour around. emplace keeps the first entry
    // for an id, so a repeated id in the table would be dropped silently.
    for (const StepRow& row : stepTable)
        m_steps.emplace(text(row.stepId),
            std::make_unique<WizardStep>(text(row.stepId), text(row.text), text(row.icon), text(row.next),
                text(row.previous), text(row.target), text(row.series), row.direction, Qt::Alignment(row.alignment)));
}

OnBoardingWizard::~OnBoardingWizard() = default;

// Returns a borrowed pointer that stays valid as long as the wizard, since entries are not removed
// from the map. An unknown or empty id gives nullptr, which callers use as their check.
WizardStep* OnBoardingWizard::step(const QString& stepID) const
{
    const auto found = m_steps.find(stepID);
    return found != m_steps.end() ? found->second.get() : nullptr;
}

// A button leads on when there is a neighbour; with seriesAlone only when
// that neighbour belongs to the same series.
bool OnBoardingWizard::neighbourShown(const WizardStep& current, const QString& neighbour, bool seriesAlone) const
{
    if (neighbour.isEmpty())
        return false;
    if (!seriesAlone)
        return true;
    // With seriesAlone, OB_INSTRUMENT gets a Back button, because OB_INSTRUMENT_TYPE is also in
    // SERIES_INSTRUMENT, but no Next button, because OB_CHANNEL_STRIP is in SERIES_CHANNEL.
    const WizardStep* other = step(neighbour);
    return other != nullptr && other->series() == current.series();
}

void OnBoardingWizard::show(const QString& stepID, bool showSeriesAlone)
{
    // Comes before the checks, so even a call that shows nothing withdraws the resume offer.
    setResumeVisible(false);
    WizardStep* next = step(stepID);
    // Asking for the current step again does nothing, even after hide() has closed its popup;
    // resume() is the way back to it.
    if (stepID.isEmpty() || next == nullptr || next == m_current)
        return;
    // Set before the seen check on purpose of order: a step already seen still becomes current, so
    // next(), back() and getCurrentSeriesID() work from it, while the properties and m_seriesAlone
    // keep their former values and no step signal goes out.
    m_current = next;
    if (next->isShown())
        return;
    // The target has no setter, so the comparison and the signal are done here.
    if (m_target != next->target()) {
        m_target = next->target();
        emit targetChanged(m_target);
    }
    setStepID(next->stepId());
    setDisplayText(next->displayText());
    setIcon(next->icon());
    setAlignment(next->alignment());
    setDisplayDirection(next->displayDirection());
    // Remembered so that next() and back() carry the same restriction to the following step.
    m_seriesAlone = showSeriesAlone;
    setNextVisible(neighbourShown(*next, next->nextStep(), showSeriesAlone));
    setBackVisible(neighbourShown(*next, next->previousStep(), showSeriesAlone));
    // Both signals come last, when all the step's properties are in place. Directly connected
    // followers of currentStepChanged run before the popup is told to open, so they can still
    // adjust what it will show.
    emit currentStepChanged(stepID);
    emit showOnBoarding();
}

void OnBoardingWizard::show(const QString& stepID)
{
    show(stepID, false);
}

// The step stays current after closing; only its flag and the resume offer change. Its id is
// stored separately because m_current may move on before resume() is called.
void OnBoardingWizard::hide()
{
    if (m_current == nullptr)
        return;
    m_current->setShown(true);
    m_resumeStepID = m_current->stepId();
    setResumeVisible(true);
}

void OnBoardingWizard::next()
{
    if (m_current == nullptr)
        return;
    // The step is marked seen even at the end of a chain. There nextStep() is empty, so show()
    // leaves the current step as it is: after OB_LANDING_POPUP nothing further opens.
    m_current->setShown(true);
    show(m_current->nextStep(), m_seriesAlone);
}

void OnBoardingWizard::back()
{
    if (m_current == nullptr)
        return;
    const QString previous = m_current->previousStep();
    // The earlier step was normally marked seen on the way forward, and show() would stop at that
    // flag, so it has to be cleared first.
    if (WizardStep* before = step(previous))
        before->setShown(false);
    // Clearing this flag too lets next() display the step again. From OB_EDIT_ACTION, back()
    // leaves both it and OB_CHANNEL_MENU unseen and shows the latter.
    m_current->setShown(false);
    show(previous, m_seriesAlone);
}

void OnBoardingWizard::skip()
{
    if (m_current == nullptr)
        return;
    // Matches by series and not by chain. Skipping at OB_EDIT_ACTION marks all seven
    // SERIES_CHANNEL steps, including those before it, but leaves OB_MASTER_BUTTON unseen. The
    // current step does not move.
    for (const auto& entry : m_steps)
        if (entry.second->series() == m_current->series())
            entry.second->setShown(true);
    setResumeVisible(false);
}

// The shown properties still hold the step last displayed, which is the
// step being resumed.
void OnBoardingWizard::resume()
{
    // The id is empty until hide() has run once, in which case no step is found and nothing
    // happens.
    WizardStep* resumed = step(m_resumeStepID);
    if (resumed == nullptr)
        return;
    // Sets the step directly instead of calling show(), which would return early because the
    // hidden step is usually still the current one.
    m_current = resumed;
    resumed->setShown(false);
    emit currentStepChanged(m_resumeStepID);
    emit showOnBoarding();
}

void OnBoardingWizard::done()
{
    if (m_current == nullptr)
        return;
    m_current->setShown(true);
    // Lifts the series restriction, so a next() or back() that follows without a new show() may
    // cross into another series.
    m_seriesAlone = false;
    emit doneButtonPressed(m_current->stepId());
    // Stays after the signal: if a directly connected listener closes the popup and hide() runs
    // meanwhile, the resume offer it raised is withdrawn again here.
    setResumeVisible(false);
}

void OnBoardingWizard::reset()
{
    for (const auto& entry : m_steps)
        entry.second->setShown(false);
    // Without this, show() would refuse the step that was current before the reset, although its
    // flag is now clear.
    m_current = nullptr;
}

// An unknown id answers false, just like a step not yet seen, so a mistyped id cannot be told
// apart by the result.
bool OnBoardingWizard::isStepShown(const QString& stepID)
{
    WizardStep* found = step(stepID);
    return found != nullptr && found->isShown();
}

// Changes only the flag: the tip on show, the current step and the button properties stay as they
// are. An unknown id is ignored.
void OnBoardingWizard::setShown(const QString& stepID, bool value)
{
    if (WizardStep* found = step(stepID))
        found->setShown(value);
}

// Empty before the first step becomes current and after reset().
QString OnBoardingWizard::getCurrentSeriesID() const
{
    return m_current != nullptr ? m_current->series() : QString();
}

// Asks the popup to close but touches no flag and keeps the current step. A reconnect, with
// disconnected false, reopens nothing.
void OnBoardingWizard::handleMixerDisconnect(bool disconnected)
{
    if (disconnected)
        emit hideOnBoarding();
}

void OnBoardingWizard::setStepID(const QString& stepID)
{
    compareAndStore(this, m_stepID, stepID, &OnBoardingWizard::stepIDChanged);
}

void OnBoardingWizard::setDisplayText(const QString& displayText)
{
    compareAndStore(this, m_displayText, displayText, &OnBoardingWizard::displayTextChanged);
}

// show() does not set the position, the flip, the popup size or skipVisible, so a value given for
// one tip stays in force for the next until someone sets it again.
void OnBoardingWizard::setXPosition(int xPosition)
{
    compareAndStore(this, m_xPosition, xPosition, &OnBoardingWizard::xPositionChanged);
}

void OnBoardingWizard::setYPosition(int yPosition)
{
    compareAndStore(this, m_yPosition, yPosition, &OnBoardingWizard::yPositionChanged);
}

void OnBoardingWizard::setIcon(const QString& icon)
{
    compareAndStore(this, m_icon, icon, &OnBoardingWizard::iconChanged);
}

void OnBoardingWizard::setHFlip(bool hFlip)
{
    compareAndStore(this, m_hFlip, hFlip, &OnBoardingWizard::hFlipChanged);
}

void OnBoardingWizard::setDisplayDirection(int displayDirection)
{
    compareAndStore(this, m_displayDirection, displayDirection, &OnBoardingWizard::displayDirectionChanged);
}

void OnBoardingWizard::setAlignment(Qt::Alignment alignment)
{
    compareAndStore(this, m_alignment, alignment, &OnBoardingWizard::alignmentChanged);
}

void OnBoardingWizard::setBackVisible(bool backVisible)
{
    // Stored and signalled without a comparison. Going from OB_EDIT_ACTION to OB_DELETE_ACTION
    // writes true over true and still emits, so a listener that changed its button on its own is
    // brought back in step.
    m_backVisible = backVisible;
    emit backVisibleChanged(backVisible);
}

void OnBoardingWizard::setNextVisible(bool nextVisible)
{
    m_nextVisible = nextVisible;
    emit nextVisibleChanged(nextVisible);
}

void OnBoardingWizard::setPopupWidth(int popupWidth)
{
    compareAndStore(this, m_popupWidth, popupWidth, &OnBoardingWizard::popupWidthChanged);
}

void OnBoardingWizard::setPopupHeight(int popupHeight)
{
    compareAndStore(this, m_popupHeight, popupHeight, &OnBoardingWizard::popupHeightChanged);
}

void OnBoardingWizard::setSkipVisible(bool skipVisible)
{
    compareAndStore(this, m_skipVisible, skipVisible, &OnBoardingWizard::skipVisibleChanged);
}

// Within this class only hide() turns the offer on; show(), skip() and done() turn it off.
void OnBoardingWizard::setResumeVisible(bool resumeVisible)
{
    compareAndStore(this, m_resumeVisible, resumeVisible, &OnBoardingWizard::resumeVisibleChanged);
}

} // namespace Vorp
