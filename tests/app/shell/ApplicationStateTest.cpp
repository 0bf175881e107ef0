/*
 * Exercises the application state object directly, without a window. The tests call its setters
 * and then compare the getters, the number of signals and, for stored values, what a second state
 * object reads back. Collaborators come from the fixture: the loudspeaker model is there from
 * construction, while the mixer model has to be attached with setMixerModel by the tests that
 * depend on it. Clock, analytics sink and screen resolution are replaced by lambdas, which makes
 * elapsed times and pixel sizes exact.
 */
#include "shell/ApplicationState.h"
#include "ApplicationSettingsTest.h"
#include "core/QmlEnums.h"
#include "core/SecretStore.h"
#include "core/SystemFileWriter.h"
#include "loudspeakers/SpeakersModeModel.h"
#include "mixer/MixerModel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSettings>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Vorp::ApplicationState;

// QSettings can be neither copied nor moved. Returning it by value works only because the
// temporary in the return statement becomes the caller's object directly (C++17); returning a
// named local would not compile.
QSettings loudspeakerSettings()
{
    return QSettings(QStringLiteral("CorvanePro"), QStringLiteral("KWDConnect"));
}

class ApplicationStateTest : public QuillonAppTest::ApplicationSettingsTest
{
protected:
    // Declared first because speakers and mixer are built with a reference to it; members are
    // destroyed in reverse order, so it also outlives them.
    Vorp::SystemFileWriter files;
    Vorp::SpeakersModeModel speakers { nullptr, files };
    // Takes the address of speakers, so it must stay below that member. No mixer is attached at
    // this point.
    ApplicationState state { &speakers, nullptr };
    Vorp::MixerModel mixer { files };
};

} // namespace

// Both setters take text, round it to the nearest multiple and store text again. The fader
// interval uses multiples of 50: 74 / 50 is 1.48 and gives 50, 75 / 50 is 1.5 and gives 100. The
// meter interval uses 150, so 74 drops to 0 and 225 rises to 300. Text that is no number, or
// empty, counts as 0.
TEST_F(ApplicationStateTest, IntervalsRoundToTheirMultiples)
{
    struct Case
    {
        // Pointers to the setter and getter let one loop cover both intervals.
        void (ApplicationState::*set)(const QString&);
        QString (ApplicationState::*get)() const;
        QString text;
        QString expected;
    };
    const Case cases[] = {
        { &ApplicationState::setFaderUpdateInterval, &ApplicationState::faderUpdateInterval, "74", "50" },
        { &ApplicationState::setFaderUpdateInterval, &ApplicationState::faderUpdateInterval, "75", "100" },
        { &ApplicationState::setFaderUpdateInterval, &ApplicationState::faderUpdateInterval, "224", "200" },
        { &ApplicationState::setFaderUpdateInterval, &ApplicationState::faderUpdateInterval, "abc", "0" },
        { &ApplicationState::setFaderUpdateInterval, &ApplicationState::faderUpdateInterval, "", "0" },
        { &ApplicationState::setMeterUpdateInterval, &ApplicationState::meterUpdateInterval, "74", "0" },
        { &ApplicationState::setMeterUpdateInterval, &ApplicationState::meterUpdateInterval, "75", "150" },
        { &ApplicationState::setMeterUpdateInterval, &ApplicationState::meterUpdateInterval, "224", "150" },
        { &ApplicationState::setMeterUpdateInterval, &ApplicationState::meterUpdateInterval, "225", "300" },
        { &ApplicationState::setMeterUpdateInterval, &ApplicationState::meterUpdateInterval, "abc", "0" },
    };
    QSignalSpy fader(&state, &ApplicationState::faderUpdateIntervalChanged);
    QSignalSpy meter(&state, &ApplicationState::meterUpdateIntervalChanged);
    for (const Case& c : cases) {
        (state.*c.set)(c.text);
        EXPECT_EQ((state.*c.get)(), c.expected) << c.text.toStdString();
    }
    // There are five rows for each interval and five signals, so a setter also announces a value
    // that did not change, such as the second fader "0" or the second meter "150".
    EXPECT_EQ(fader.count(), 5);
    EXPECT_EQ(meter.count(), 5);
    EXPECT_EQ(ApplicationState::roundToMultiple(0, 50), 0);
    // A multiple of 0 returns the number unchanged, which avoids a division by zero. Negative
    // numbers round by magnitude, so -74 gives -50.
    EXPECT_EQ(ApplicationState::roundToMultiple(74, 0), 74);
    EXPECT_EQ(ApplicationState::roundToMultiple(-74, 50), -50);
}

// A keep-alive timeout below the discovery interval is replaced by twice that interval, whichever
// of the two is set first: 20 against 30 becomes 60, while 90 stands. An empty timeout followed by
// a discovery interval of 70 becomes 140.
TEST_F(ApplicationStateTest, KeepAliveTimeoutStaysAboveTheDiscoveryInterval)
{
    struct Case
    {
        const char* first;
        const char* disco;
        const char* keepAlive;
        const char* expected;
        // Two signals are expected in the rows where the timeout is raised, and one where the
        // given value stands.
        int keepAliveSignals;
    };
    // first: which of the two is set first; the other follows.
    const Case cases[] = {
        { "keepAlive", "30", "20", "60", 2 },
        { "disco", "30", "20", "60", 2 },
        { "disco", "30", "90", "90", 1 },
        { "keepAlive", "30", "90", "90", 1 },
        { "disco", "", "", "", 1 },
        { "keepAlive", "70", "", "140", 2 },
    };
    for (const Case& c : cases) {
        // The result depends on what the other setter stored before, so each row needs a new
        // state; values from the previous row would change both the outcome and the signal counts.
        ApplicationState fresh(nullptr, nullptr);
        QSignalSpy keepAlive(&fresh, &ApplicationState::keepAliveTimeoutIntervalChanged);
        QSignalSpy disco(&fresh, &ApplicationState::discoUpdateIntervalChanged);
        // The QByteArray makes this a comparison of text; two plain char pointers would compare
        // addresses.
        if (QByteArray(c.first) == "disco") {
            fresh.setDiscoUpdateInterval(QString::fromLatin1(c.disco));
            fresh.setKeepAliveTimeoutInterval(QString::fromLatin1(c.keepAlive));
        } else {
            fresh.setKeepAliveTimeoutInterval(QString::fromLatin1(c.keepAlive));
            fresh.setDiscoUpdateInterval(QString::fromLatin1(c.disco));
        }
        const std::string row = std::string(c.first) + " " + c.disco + "/" + c.keepAlive;
        EXPECT_EQ(fresh.keepAliveTimeoutInterval(), QString::fromLatin1(c.expected)) << row;
        EXPECT_EQ(fresh.discoUpdateInterval(), QString::fromLatin1(c.disco)) << row;
        EXPECT_EQ(keepAlive.count(), c.keepAliveSignals) << row;
        // Raising the timeout must not announce the discovery interval a second time.
        EXPECT_EQ(disco.count(), 1) << row;
    }
}

// Values read from the settings obey the same rules as values set by the user: the stored 74
// arrives as 50, and the stored timeout of 20 against a discovery interval of 30 arrives as 60.
TEST_F(ApplicationStateTest, StoredSystemSettingsPassThroughTheSetters)
{
    QSettings settings = loudspeakerSettings();
    settings.setValue(QStringLiteral("System/AudibleLocate"), true);
    settings.setValue(QStringLiteral("System/ShowHelp"), false);
    settings.setValue(QStringLiteral("System/FaderUpdateInterval"), QStringLiteral("74"));
    settings.setValue(QStringLiteral("System/DiscoUpdateInterval"), QStringLiteral("30"));
    settings.setValue(QStringLiteral("System/KeepAliveTimeoutInterval"), QStringLiteral("20"));
    settings.sync();

    QSignalSpy locate(&state, &ApplicationState::audibleLocateChanged);
    state.readSystemSettings();
    EXPECT_TRUE(state.audibleLocate());
    // The flag reads true afterwards, yet reading it announces no change.
    EXPECT_EQ(locate.count(), 0);
    EXPECT_FALSE(state.slowMeters());
    EXPECT_FALSE(state.showHelp());
    EXPECT_EQ(state.faderUpdateInterval(), QStringLiteral("50"));
    // No meter interval was stored, so its text stays empty rather than "0", while the numeric
    // getter further down gives 0.
    EXPECT_EQ(state.meterUpdateInterval(), QString());
    EXPECT_EQ(state.keepAliveTimeoutInterval(), QStringLiteral("60"));
    EXPECT_EQ(state.keepAliveTimeoutIntervalValue(), 60);
    EXPECT_EQ(state.meterUpdateIntervalValue(), 0);

    state.setSlowMeters(true);
    state.writeSystemSettings();
    // A second state shows that the values come from the storage and not from the memory of the
    // first. The fader interval was written back in its rounded form, 50.
    ApplicationState next(nullptr, nullptr);
    next.readSystemSettings();
    EXPECT_TRUE(next.slowMeters());
    EXPECT_EQ(next.faderUpdateInterval(), QStringLiteral("50"));
    EXPECT_EQ(next.discoUpdateInterval(), QStringLiteral("30"));
}

TEST_F(ApplicationStateTest, WifiSettingsKeepThePassPhraseOutOfTheSettings)
{
    // Plants a pass phrase in the plain settings; writing the Wi-Fi values has to remove that key,
    // not merely avoid creating it. The temporary QSettings writes its change out when it is
    // destroyed at the end of the statement.
    loudspeakerSettings().setValue(QStringLiteral("WAP/Pwd"), QStringLiteral("left in clear"));
    // writeWapSettings receives only the name and the pass phrase, so the security type found in
    // the settings below comes from this call.
    state.setWapSecurity(2);
    QSignalSpy ssid(&state, &ApplicationState::wapSSIDChanged);
    state.writeWapSettings(QStringLiteral("Stage"), QStringLiteral("secret"));
    // Writing updates the settings and the pass phrase in the state without announcing a new
    // network name.
    EXPECT_EQ(ssid.count(), 0);
    EXPECT_EQ(state.wapPwd(), QStringLiteral("secret"));

    QSettings settings = loudspeakerSettings();
    EXPECT_EQ(settings.value(QStringLiteral("WAP/SSID")).toString(), QStringLiteral("Stage"));
    EXPECT_EQ(settings.value(QStringLiteral("WAP/Security")).toInt(), 2);
    EXPECT_FALSE(settings.contains(QStringLiteral("WAP/Pwd")));

    ApplicationState next(nullptr, nullptr);
    next.readWapSettings();
    EXPECT_EQ(next.wapSSID(), QStringLiteral("Stage"));
    // The pass phrase returns in a new state although the settings hold no such key, so it is kept
    // in a separate place.
    EXPECT_EQ(next.wapPwd(), QStringLiteral("secret"));
    EXPECT_EQ(next.wapSecurity(), 2);
}

// A value that would split the hand-over or a LanBus line is refused, naming
// the first character at fault.
TEST_F(ApplicationStateTest, WifiValuesThatWouldSplitTheLineAreRefused)
{
    // An empty network name gets this general message, while an empty pass phrase is accepted.
    // Otherwise the name is checked before the pass phrase, so "Sta^ge" with "pa,ss" reports the
    // caret in the name.
    const QString empty = QStringLiteral(
        "Network names and pass phrases cannot be empty or contain commas, carets or control characters.");
    struct Case
    {
        QString ssid;
        QString pwd;
        QString problem;
    };
    // Umlauts, the euro sign and emoji pass. The control characters are joined on as QChar because
    // a zero inside a literal would end the string, and a lone 0x80 byte is not valid UTF-8.
    const Case cases[] = {
        { "Stage", "pass phrase", "" },
        { "Stage", "", "" },
        { "Bühne 5G", "ü€ 😀", "" },
        { "", "pass", empty },
        { "Sta,ge", "pass", "The network name cannot hold a comma (,)." },
        { "Stage", "pa,ss", "The pass phrase cannot hold a comma (,)." },
        { "Sta^ge", "pa,ss", "The network name cannot hold a caret (^)." },
        { "Stage", "pa^ss", "The pass phrase cannot hold a caret (^)." },
        { "Stage", "pass\n", "The pass phrase cannot hold a line break." },
        { "Stage\r", "pass", "The network name cannot hold a line break." },
        { "Stage", QString("pa") + QChar(0) + "ss", "The pass phrase cannot hold the control character U+0000." },
        { "Stage", QString("pa") + QChar(0x7f), "The pass phrase cannot hold the control character U+007F." },
        { QString("St") + QChar(0x80), "pass", "The network name cannot hold the control character U+0080." },
        { "Stage", QString("pa") + QChar(0x81), "The pass phrase cannot hold the control character U+0081." },
    };
    for (const Case& c : cases)
        EXPECT_EQ(state.wapValueProblem(c.ssid, c.pwd), c.problem) << c.ssid.toStdString();
}

TEST_F(ApplicationStateTest, PageStateAnnouncesThreeSignalsInOrderEvenUnchanged)
{
    // Signal spies count each signal separately and cannot show the order between different
    // signals, so the three handlers append to one shared list. They run directly inside
    // setPageState, which makes the list complete when it returns.
    QStringList order;
    QObject::connect(&state, &ApplicationState::pageStateChanged, [&] { order << "page"; });
    QObject::connect(&state, &ApplicationState::inChannelControlsChanged, [&] { order << "controls"; });
    QObject::connect(&state, &ApplicationState::showLeftColumnChanged, [&] { order << "left"; });
    state.setPageState(ApplicationState::Speakers);
    state.setPageState(ApplicationState::Speakers);
    EXPECT_EQ(order, (QStringList { "page", "controls", "left", "page", "controls", "left" }));
    EXPECT_FALSE(state.inChannelControls());
    state.setPageState(ApplicationState::ChInput);
    EXPECT_TRUE(state.inChannelControls());
    state.setPageState(ApplicationState::SpeakerSetting);
    EXPECT_TRUE(state.inChannelControls());
}

// In mixer mode the column shows while the mixer is being edited or the main mix is active; an aux
// or group mode hides it. Outside mixer mode those two values do not matter in these rows, and the
// page decides: the loudspeaker landing page hides the column.
TEST_F(ApplicationStateTest, LeftColumnFollowsTheModeAndTheMixer)
{
    struct Case
    {
        bool mixerMode;
        bool editMixer;
        Vorp::MixerModel::MasterModes mode;
        ApplicationState::PageState page;
        bool expected;
    };
    using M = Vorp::MixerModel;
    using P = ApplicationState;
    const Case cases[] = {
        { true, true, M::ModeGroups, P::Mixer, true },
        { true, false, M::ModeAuxes, P::ChInput, false },
        { true, false, M::ModeGroups, P::ChInput, false },
        { true, false, M::ModeMainLR, P::ChInput, true },
        { true, false, M::ModeAux2, P::Mixer, false },
        { true, false, M::ModeMainLR, P::SpeakerSetting, true },
        { false, true, M::ModeMainLR, P::SpeakersLanding, false },
        { false, true, M::ModeMainLR, P::Speakers, true },
        { false, false, M::ModeAuxes, P::MixerLanding, true },
    };
    // Without this the state could not see the edit flag and the mode that the rows set on the
    // mixer.
    state.setMixerModel(&mixer);
    for (const Case& c : cases) {
        // All four inputs are set in each row, so none is left over from the row before.
        mixer.setEditMixer(c.editMixer);
        mixer.setMode(c.mode);
        state.setInMixerMode(c.mixerMode);
        state.setPageState(c.page);
        EXPECT_EQ(state.showLeftColumn(), c.expected)
            << c.mixerMode << " " << c.editMixer << " " << c.mode << " " << c.page;
    }
}

// Leaving a mode sends one analytics event: the category names the mode being left, the action is
// a time band and the label holds the exact seconds. Upper limits belong to the lower band, so 120
// is still "0-120 seconds" and 121 is "2-10 minutes".
TEST_F(ApplicationStateTest, ModeChangesReportTheTimeSpent)
{
    struct Event
    {
        QString category;
        QString action;
        QString label;
    };
    std::vector<Event> events;
    qint64 now = 1000;
    // The lambda reads now by reference, so adding to the variable moves the clock. Time is
    // counted from 1000 here: the first step moves it to 1121 and must report 121 seconds.
    state.setClock([&] { return now; });
    state.setAnalyticsSink([&](const QString& category, const QString& action, const QString& label,
                               const QVariant& value, const QVariantMap& custom) {
        EXPECT_FALSE(value.isValid());
        EXPECT_TRUE(custom.isEmpty());
        events.push_back({ category, action, label });
    });
    QSignalSpy changed(&state, &ApplicationState::appModeChanged);

    struct Step
    {
        qint64 elapsed;
        ApplicationState::AppMode mode;
        const char* category;
        const char* action;
        const char* label;
    };
    // The modes alternate because only a real change reports. The step of -5 stands for a clock
    // set back: it falls into the lowest band and the label keeps the negative number.
    const Step steps[] = {
        { 121, ApplicationState::GoLiveMode, "TimeSpentInSetup", "2-10 minutes", "121 seconds" },
        { 7201, ApplicationState::SetupMode, "TimeSpentInGoLive", "More than 2 hours", "7201 seconds" },
        { -5, ApplicationState::GoLiveMode, "TimeSpentInSetup", "0-120 seconds", "-5 seconds" },
        { 120, ApplicationState::SetupMode, "TimeSpentInGoLive", "0-120 seconds", "120 seconds" },
        { 600, ApplicationState::GoLiveMode, "TimeSpentInSetup", "2-10 minutes", "600 seconds" },
        { 1800, ApplicationState::SetupMode, "TimeSpentInGoLive", "10-30 minutes", "1800 seconds" },
        { 3600, ApplicationState::GoLiveMode, "TimeSpentInSetup", "30-60 minutes", "3600 seconds" },
        { 7200, ApplicationState::SetupMode, "TimeSpentInGoLive", "1-2 hours", "7200 seconds" },
    };
    for (const Step& step : steps) {
        now += step.elapsed;
        state.setAppMode(step.mode);
        // Stops the test before back() is called on an empty vector, which would be undefined.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().category, QString::fromLatin1(step.category));
        EXPECT_EQ(events.back().action, QString::fromLatin1(step.action));
        EXPECT_EQ(events.back().label, QString::fromLatin1(step.label));
        // The new mode starts at the moment the old one ended, so the next step measures only its
        // own time.
        EXPECT_EQ(state.modeStartTime(), now);
    }
    EXPECT_EQ(events.size(), 8u);
    EXPECT_EQ(changed.count(), 8);

    // The last step already left the state in setup mode, so this repeats the current mode and
    // adds no event.
    state.setAppMode(ApplicationState::SetupMode);
    EXPECT_EQ(events.size(), 8u);
}

// Sides shorter than the minimum grow to it and longer ones are kept: 40 becomes about 91.9 and
// 200 stays 200. Values next to zero, such as 0.0005 or -0.001, give 0 instead, so an area without
// a size does not become clickable. A clearly negative side such as -5 also gets the minimum.
TEST_F(ApplicationStateTest, MouseAreasGrowToTheMinimumSide)
{
    int asked = 0;
    state.setScreenDpi([&] {
        ++asked;
        return 254.0;
    });
    // 254 dots per inch are 10 dots per millimetre (254 / 25.4), so the expected side is 130 /
    // 1.414, about 91.94.
    const double side = 10.0 * 13.0 / 1.414;
    QSignalSpy minimum(&state, &ApplicationState::minimumMouseSideChanged);
    EXPECT_EQ(state.scaleMouseArea(0.0005), 0.0);
    EXPECT_DOUBLE_EQ(state.minimumMouseSide(), side);
    EXPECT_EQ(state.scaleMouseArea(-0.001), 0.0);
    EXPECT_DOUBLE_EQ(state.scaleMouseArea(-5), side);
    EXPECT_DOUBLE_EQ(state.scaleMouseArea(40), side);
    EXPECT_DOUBLE_EQ(state.scaleMouseArea(200), 200.0);
    // The resolution is asked for once and the minimum kept, so it is also announced only once
    // over all these calls.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(minimum.count(), 1);
}

TEST_F(ApplicationStateTest, DirtyFlagAnnouncesOnlyChanges)
{
    QSignalSpy dirty(&state, &ApplicationState::dirtyChanged);
    state.setModelDirty();
    state.setModelDirty();
    state.setDirty(true);
    EXPECT_TRUE(state.modelDirty());
    state.clearDirty();
    state.clearDirty();
    EXPECT_FALSE(state.modelDirty());
    // One signal for the first setModelDirty and one for the first clearDirty; the repeated calls
    // and setDirty(true) on a dirty state add none.
    EXPECT_EQ(dirty.count(), 2);
}

TEST_F(ApplicationStateTest, MixersCanBeSwitchedOff)
{
    state.setPageState(ApplicationState::Mixer);
    QSignalSpy mixerMode(&state, &ApplicationState::inMixerModeChanged);
    QSignalSpy allow(&state, &ApplicationState::allowMixersChanged);
    // Forbidding mixers also leaves mixer mode and moves from the mixer page to the loudspeakers.
    state.setAllowMixers(false);
    EXPECT_FALSE(state.inMixerMode());
    EXPECT_EQ(state.pageState(), ApplicationState::Speakers);
    // Has to hold before the recorded arguments are read, as at(0) needs an entry.
    ASSERT_EQ(mixerMode.count(), 1);
    EXPECT_EQ(mixerMode.at(0).at(0).toBool(), false);
    state.setAllowMixers(true);
    // Allowing mixers again does not bring mixer mode back; it has to be entered separately.
    EXPECT_FALSE(state.inMixerMode());
    EXPECT_EQ(allow.count(), 2);
}

TEST_F(ApplicationStateTest, ChannelSelectionSkipsAuxModeAndDrumKitChildren)
{
    state.setMixerModel(&mixer);
    Vorp::MixerChModel channel(&mixer);
    QSignalSpy selected(&state, &ApplicationState::selectedChannelChanged);
    QSignalSpy cleared(&mixer, &Vorp::MixerModel::selectedChannelCountChanged);

    state.setSelectedMixerChannel(&channel);
    EXPECT_EQ(state.selectedChannel(), &channel);
    EXPECT_EQ(state.selectedMixerChannel(), &channel);
    EXPECT_TRUE(channel.selected());
    EXPECT_EQ(cleared.count(), 1);

    // A child whose parent strip is gone selects nothing.
    Vorp::MixerChModel child(&mixer);
    // The random key matches no strip in the mixer, so the search for the parent fails. The
    // earlier selection is cleared rather than kept.
    child.setParentKey(QUuid::createUuid());
    state.setSelectedMixerChannel(&child);
    EXPECT_EQ(state.selectedMixerChannel(), nullptr);
    EXPECT_EQ(state.selectedChannel(), nullptr);

    mixer.setMode(Vorp::MixerModel::ModeAux1);
    // Counted after the mode change, so the comparison covers only the selection that follows. In
    // an aux mode that call is ignored: no signal is sent and the selection stays empty.
    const int before = selected.count();
    state.setSelectedChannel(&channel);
    EXPECT_EQ(selected.count(), before);
    EXPECT_EQ(state.selectedChannel(), nullptr);

    mixer.setMode(Vorp::MixerModel::ModeMainLR);
    state.setSelectedChannel(&channel);
    // The dynamics and equaliser models are each checked on their own page, with the channel
    // selected beforehand in the main mix.
    state.setPageState(ApplicationState::ChDynamics);
    EXPECT_EQ(state.dynModel(), channel.dynModel());
    state.setPageState(ApplicationState::ChEQ);
    EXPECT_EQ(state.eqModel(), channel.eqModel());
}

TEST_F(ApplicationStateTest, PanelModelsFollowTheLoudspeakerSelection)
{
    QSignalSpy delay(&state, &ApplicationState::delayModelChanged);
    // The two left-and-right groups each have a delay model; a single side such as LeftMain has
    // none and gives null. Each of the three changes is announced.
    speakers.setSelectedGroupType(Vorp::QmlEnums::SubsLR);
    EXPECT_EQ(state.delayModel(), speakers.subsDelayModel());
    speakers.setSelectedGroupType(Vorp::QmlEnums::MainsLR);
    EXPECT_EQ(state.delayModel(), speakers.mainsDelayModel());
    speakers.setSelectedGroupType(Vorp::QmlEnums::LeftMain);
    EXPECT_EQ(state.delayModel(), nullptr);
    EXPECT_EQ(delay.count(), 3);

    // Outside mixer mode the equaliser follows the selected loudspeaker at once.
    state.setInMixerMode(false);
    Vorp::SpeakerModel speaker(&speakers, &state);
    speakers.setSelectedSpeaker(&speaker);
    EXPECT_EQ(state.eqModel(), speaker.eqModel());

    // Reset clears the selected loudspeaker and the group type, and the equaliser model taken from
    // that loudspeaker goes with them.
    state.reset();
    EXPECT_EQ(speakers.selectedSpeaker(), nullptr);
    EXPECT_EQ(speakers.selectedGroupType(), Vorp::QmlEnums::None);
    EXPECT_EQ(state.eqModel(), nullptr);

    speakers.setSelectedSpeaker(&speaker);
    // Switching the device panel to the found loudspeakers also drops the selection, which is why
    // one is made again just before.
    state.setDevPanelState(ApplicationState::Found);
    EXPECT_EQ(speakers.selectedSpeaker(), nullptr);
}
