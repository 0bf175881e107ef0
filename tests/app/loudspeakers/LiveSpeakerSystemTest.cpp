// The loudspeaker system model behind the program's application object, with
// a simulated loudspeaker of a real model on a test LAN inside the test's
// private network.
#include "../loudspeakerlink/DescribedSpeakerOnLan.h"
#include "../loudspeakerlink/OwnApplication.h"
#include "core/QmlEnums.h"
#include "equaliser/EqModel.h"
#include "loudspeakerlink/DeviceFactory.h"
#include "loudspeakerlink/WaypostInformation.h"
#include "loudspeakers/GroupModel.h"
#include "loudspeakers/SpeakerDiagnostics.h"
#include "loudspeakers/SpeakersModeModel.h"
#include "shell/ApplicationState.h"
#include "shell/FileService.h"
#include "shell/ServiceLocator.h"

#include "vexlink3/support/LanTest.h"

#include "objects/Device.h"
#include "queue/CommandQueue.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>

// Reads with Qt, after the protocol headers.
#include "../core/TestFiles.h"
#include "SavedSpeakerSettings.h"

#include <gtest/gtest.h>

// The application object is a QApplication on the offscreen platform, whose
// screen Qt leaks at exit, as in the GUI test main.
#include "QtLeakChecks.h"
#include "core/SystemFileWriter.h"

namespace {

using Vorp::QmlEnums;
using Vorp::SpeakerModel;

const char* const speakerGuid = "5e1f0000-0000-4000-8000-000000000315";
const int patience = 20000;

class LiveSpeakerSystemTest : public Vexlink3Test::LanTest
{
protected:
    void SetUpOnLan() override
    {
        speakerHost = &lan->addHost();
        application = std::make_unique<QuillonAppTest::OwnApplication>("qlan0");
        information = std::make_unique<Vorp::WaypostInformation>(&factory);
        information->loadDeviceDescriptions();
        speakers = std::make_unique<Vorp::SpeakersModeModel>(information.get(), fileWriter);
        fileService = std::make_unique<Vorp::FileService>(speakers.get(), fileWriter);
        state = std::make_unique<Vorp::ApplicationState>(speakers.get(), fileService.get());
        locator = std::make_unique<Vorp::ServiceLocator>(
            nullptr, application->application.get(), speakers.get(), state.get(), fileService.get(), fileWriter);
        (*application)->setSpeakerDirectory(speakers->speakerDirectory());
        Vexlink3::CVexlink3DLL::Options options;
        options.runtime = TestRuntimeOptions();
        (*application)->setLibraryOptions(options);

        speaker = QuillonAppTest::startDescribedSpeaker(*information, *speakerHost, "KWD315", speakerGuid, options);
    }
    void TearDown() override
    {
        if (speaker)
            speaker->Stop();
        if (application)
            (*application)->setSpeakerDirectory(nullptr);
        locator.reset();
        if (speakers)
            speakers->deleteSpeakerModels();
        application.reset();
        state.reset();
        fileService.reset();
        speakers.reset();
    }

    SpeakerModel* foundSpeaker() const { return speakers->foundSpeakers()->deviceAt(0); }
    // What the place shows of the unit's value at path ("/Node/Peq/B_3_Gain"),
    // as the text it sends.
    static std::string shownText(SpeakerModel* speaker, const std::string& path)
    {
        QString svPath = QStringLiteral("\\\\") + QString::fromStdString(path.substr(1));
        svPath.replace(QLatin1Char('/'), QLatin1Char('\\'));
        const int last = svPath.lastIndexOf(QLatin1Char('\\'));
        svPath.insert(last, QStringLiteral("\\SV"));
        Vorp::DeviceSV* proxy = speaker->deviceSV(svPath.toStdString());
        return proxy != nullptr ? proxy->valueString().toStdString() : std::string("(no ") + svPath.toStdString() + ")";
    }
    // The settings "speakers.json" holds once saved, without what discovery
    // reports of the units.
    QJsonArray savedSettings(const QString& file) const
    {
        speakers->saveSystemData();
        QJsonArray entries = QuillonAppTest::savedSpeakerSettings(QuillonAppTest::readFile(file));
        for (QJsonValueRef entry : entries) {
            QJsonObject settings = entry.toObject();
            for (const char* reported : { "ipString", "macString", "fwVersion", "vexlinkAddress" })
                settings.remove(QLatin1String(reported));
            entry = settings;
        }
        return entries;
    }
    // Whether count loudspeakers are found, each with its connection.
    bool foundAndConnected(int count) const
    {
        if (speakers->foundSpeakers()->count() != count)
            return false;
        for (SpeakerModel* found : speakers->foundSpeakers()->deviceList())
            if (!locator->connectionHandle(found->device()).IsValid())
                return false;
        return true;
    }

    const QuillonTest::TestLan::Host* speakerHost = nullptr;
    std::unique_ptr<QuillonAppTest::OwnApplication> application;
    Vorp::DeviceFactory factory;
    std::unique_ptr<Vorp::WaypostInformation> information;
    Vorp::SystemFileWriter fileWriter;
    std::unique_ptr<Vorp::SpeakersModeModel> speakers;
    std::unique_ptr<Vorp::FileService> fileService;
    std::unique_ptr<Vorp::ApplicationState> state;
    std::unique_ptr<Vorp::ServiceLocator> locator;
    std::unique_ptr<SimSpeaker::SimulatedLoudspeaker> speaker;
};

TEST_F(LiveSpeakerSystemTest, FoundPlacedPlayedAndLost)
{
    (*application)->StartNetworking(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return speakers->foundSpeakers()->count() == 1; }, patience)) << "never found";
    SpeakerModel* found = foundSpeaker();
    EXPECT_EQ(found->name(), QStringLiteral("KWD315"));
    EXPECT_EQ(found->getKey(), QUuid(QString::fromLatin1(speakerGuid)));
    EXPECT_TRUE(found->isNodeOnline());
    EXPECT_TRUE(speakers->firmwareSpeakers()->contains(found));

    speakers->dropFoundSpeaker(found, speakers->groupOfType(QmlEnums::LeftMain), 0);
    EXPECT_EQ(speakers->groupOfType(QmlEnums::LeftMain)->groupDeviceAt(0), found);
    EXPECT_TRUE(speakers->venueDevices()->contains(found));

    // Out of edit mode a gain change goes to the loudspeaker.
    speakers->setEditSpeakers(false);
    const std::string gainPath = "/Node/Output Gain/Channel_1_Gain";
    const std::string before = speaker->GetValue(gainPath);
    speakers->setSpeakerGain(found, 0.3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return speaker->GetValue(gainPath) != before; }, patience))
        << "the loudspeaker kept " << before;
    const double sent = found->gain();

    // The loudspeaker's own change moves the model's gain.
    speaker->StoreValue(gainPath, "-3");
    found->refreshSpeakerGain();
    EXPECT_TRUE(QTest::qWaitFor([&] { return found->gain() != sent; }, patience)) << found->gain();

    speaker->Stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !found->isNodeOnline(); }, patience));
    EXPECT_EQ(speakers->foundSpeakers()->count(), 0);
    EXPECT_TRUE(speakers->venueDevices()->contains(found));
    EXPECT_EQ(speakers->groupOfType(QmlEnums::LeftMain)->groupDeviceAt(0), found);
}

// A show reopened and its planned loudspeaker matched with the loudspeaker
// found ("Match to ..." then OK): every setting the show holds reaches the
// loudspeaker, the switches stored off included, and stays shown; the
// planned place shows the loudspeaker online.
TEST_F(LiveSpeakerSystemTest, MatchingWithOkPushesEveryPlannedSetting)
{
    SpeakerModel* product = nullptr;
    for (SpeakerModel* entry : speakers->speakerProducts()->deviceList())
        if (entry->modelName() == QStringLiteral("KWD315"))
            product = entry;
    ASSERT_NE(product, nullptr);
    SpeakerModel* planned = speakers->newDesignModeSpeaker(product, speakers->groupOfType(QmlEnums::LeftMain), -1);
    ASSERT_NE(planned, nullptr);
    // SUB FILTER on, input 1 MIC, delay on: each the device's default the other way.
    planned->setCrossoverBypass(false);
    planned->setMicLineInput1(false);
    planned->setDelayBypass(false);
    planned->setDelayAmount(0.25);
    const struct
    {
        const char* path;
        bool (SpeakerModel::*shown)() const;
        const char* sent;
    } settings[] = { { "/Node/Crossover/Bypass", &SpeakerModel::crossoverBypass, "Off" },
        { "/Node/Back Panel/MicLineInput1", &SpeakerModel::micLineInput1, "Mic" },
        { "/Node/Delay/Bypass", &SpeakerModel::delayBypass, "Off" } };
    fileService->save();
    const QString show = fileService->fileName();
    ASSERT_FALSE(show.isEmpty());
    fileService->replaceVenue(show);
    ASSERT_EQ(speakers->groupOfType(QmlEnums::LeftMain)->count(), 1);
    planned = speakers->groupOfType(QmlEnums::LeftMain)->groupDeviceAt(0);
    for (const auto& setting : settings)
        EXPECT_FALSE((planned->*setting.shown)()) << setting.path << " as reopened";

    speakers->setEditSpeakers(false);
    (*application)->StartNetworking(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return speakers->foundSpeakers()->count() == 1; }, patience)) << "never found";
    speakers->matchSpeaker(foundSpeaker(), planned->idString(), true);
    EXPECT_EQ(speakers->foundSpeakers()->deviceAt(0), planned);
    for (const auto& setting : settings) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return speaker->GetValue(setting.path) == setting.sent; }, patience))
            << setting.path << " reads " << speaker->GetValue(setting.path);
        // The loudspeaker's report of the new value follows.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !(planned->*setting.shown)(); }, patience)) << setting.path;
    }
    EXPECT_TRUE(planned->deviceStatus());
    EXPECT_TRUE(planned->isNodeOnline());
}

// The user's night: a saved system with the mains delayed 13.67 ms, a
// system equaliser and TUNING on, the sub's polarity flipped and a monitor
// equaliser; the loudspeakers come back at their defaults (new units of the
// saved keys). Until the user answers, the places and "speakers.json" keep
// what was saved. Keeping the loudspeakers' settings puts each unit in its
// place as it stands; sending the system's makes every unit take the saved
// values, read back from the simulated loudspeakers.
TEST_F(LiveSpeakerSystemTest, ASavedSystemWaitsForTheAnswerAndIsSentOnRequest)
{
    Vexlink3::CVexlink3DLL::Options options;
    options.runtime = TestRuntimeOptions();
    const char* const subGuid = "5e1f0000-0000-4000-8000-000000000318";
    const char* const monitorGuid = "5e1f0000-0000-4000-8000-000000000312";
    auto sub = QuillonAppTest::startDescribedSpeaker(*information, lan->addHost(), "KWD318SBW", subGuid, options);
    auto monitor = QuillonAppTest::startDescribedSpeaker(*information, lan->addHost(), "KWD312", monitorGuid, options);

    const auto place = [&](const char* product, int group, const char* guid) {
        SpeakerModel* planned = nullptr;
        for (SpeakerModel* entry : speakers->speakerProducts()->deviceList())
            if (entry->modelName() == QLatin1String(product))
                planned = speakers->newDesignModeSpeaker(entry, speakers->groupOfType(group), -1);
        if (planned != nullptr)
            planned->setKey(QUuid(QString::fromLatin1(guid)));
        return planned;
    };
    SpeakerModel* main = place("KWD315", QmlEnums::LeftMain, speakerGuid);
    SpeakerModel* subPlace = place("KWD318SBW", QmlEnums::LeftSubs, subGuid);
    SpeakerModel* wedge = place("KWD312", QmlEnums::Monitor1, monitorGuid);
    ASSERT_TRUE(main != nullptr && subPlace != nullptr && wedge != nullptr);
    main->setDelayBypass(false);
    main->deviceSV("\\\\Node\\Delay\\SV\\Amount")->setValueString(QStringLiteral("13.67ms"));
    main->eqModel()->setIsBypassed(false);
    main->eqModel()->setBandGain(1, 0.8);
    main->setTuning(true);
    main->setGain(0.6);
    subPlace->setPolarity(true);
    subPlace->setMute(true);
    wedge->eqModel()->setIsBypassed(false);
    wedge->eqModel()->setBandGain(2, 0.2);

    // What each loudspeaker must hold once the system's settings are sent.
    struct Held
    {
        SimSpeaker::SimulatedLoudspeaker* unit;
        int group;
        std::string path;
    };
    const std::vector<Held> held = { { speaker.get(), QmlEnums::LeftMain, "/Node/Delay/Amount" },
        { speaker.get(), QmlEnums::LeftMain, "/Node/Delay/Bypass" },
        { speaker.get(), QmlEnums::LeftMain, "/Node/Peq/Bypass" },
        { speaker.get(), QmlEnums::LeftMain, "/Node/Peq/B_2_Gain" },
        { speaker.get(), QmlEnums::LeftMain, "/Node/Back Panel/Tuning" },
        { speaker.get(), QmlEnums::LeftMain, "/Node/Output Gain/Channel_1_Gain" },
        { sub.get(), QmlEnums::LeftSubs, "/Node/Back Panel/Polarity" },
        { sub.get(), QmlEnums::LeftSubs, "/Node/Output Gain/Channel_1_Mute" },
        { monitor.get(), QmlEnums::Monitor1, "/Node/Peq/Bypass" },
        { monitor.get(), QmlEnums::Monitor1, "/Node/Peq/B_3_Gain" } };
    std::vector<std::string> savedTexts;
    for (const Held& value : held) {
        savedTexts.push_back(shownText(speakers->groupOfType(value.group)->groupDeviceAt(0), value.path));
        EXPECT_NE(savedTexts.back(), value.unit->GetValue(value.path)) << value.path << " is the default";
    }

    QTemporaryDir folder;
    speakers->saveSystemData(folder.path());
    const QString file = folder.filePath(QStringLiteral("speakers.json"));
    const QByteArray saved = QuillonAppTest::readFile(file);
    speakers->loadSystemData(folder.path());

    (*application)->StartNetworking(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return foundAndConnected(3); }, patience)) << "never found and connected";
    EXPECT_TRUE(speakers->canAutomatch());
    for (SpeakerModel* found : speakers->foundSpeakers()->deviceList())
        EXPECT_FALSE(speakers->venueDevices()->contains(found)) << found->name().toStdString();
    speakers->saveSystemData();
    EXPECT_EQ(QuillonAppTest::savedSpeakerSettings(QuillonAppTest::readFile(file)),
        QuillonAppTest::savedSpeakerSettings(saved))
        << "rewritten before the user answered";

    // LEAVE CURRENT SETTINGS: each unit takes its place as it stands.
    speakers->doAutomatch(false);
    for (const Held& value : held) {
        SpeakerModel* inPlace = speakers->groupOfType(value.group)->groupDeviceAt(0);
        ASSERT_TRUE(speakers->foundSpeakers()->contains(inPlace)) << value.path;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return shownText(inPlace, value.path) == value.unit->GetValue(value.path); }, patience))
            << value.path << " shows " << shownText(inPlace, value.path);
    }

    // Opened again, OK: the saved values go to the units, which take them.
    speakers->loadSystemData(folder.path());
    ASSERT_TRUE(speakers->canAutomatch());
    speakers->doAutomatch(true);
    for (std::size_t i = 0; i < held.size(); ++i) {
        const Held& value = held[i];
        SpeakerModel* inPlace = speakers->groupOfType(value.group)->groupDeviceAt(0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return value.unit->GetValue(value.path) == savedTexts[i]; }, patience))
            << value.path << " reads " << value.unit->GetValue(value.path) << ", not " << savedTexts[i];
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownText(inPlace, value.path) == savedTexts[i]; }, patience))
            << value.path << " shows " << shownText(inPlace, value.path) << ", not " << savedTexts[i];
    }
    sub->Stop();
    monitor->Stop();
}

// The show runs, its place matched with "send the system's settings"; the
// unit loses power and comes back at its defaults, twice. The place never
// shows the defaults, "speakers.json" keeps every setting and the system is
// not marked changed; the unit holds the system's values again.
TEST_F(LiveSpeakerSystemTest, AUnitBackFromAPowerCutGetsTheSystemsValuesAgain)
{
    Vexlink3::CVexlink3DLL::Options options;
    options.runtime = TestRuntimeOptions();
    SpeakerModel* product = nullptr;
    for (SpeakerModel* entry : speakers->speakerProducts()->deviceList())
        if (entry->modelName() == QStringLiteral("KWD315"))
            product = entry;
    ASSERT_NE(product, nullptr);
    SpeakerModel* place = speakers->newDesignModeSpeaker(product, speakers->groupOfType(QmlEnums::LeftMain), -1);
    ASSERT_NE(place, nullptr);
    place->setKey(QUuid(QString::fromLatin1(speakerGuid)));
    place->setDelayBypass(false);
    place->deviceSV("\\\\Node\\Delay\\SV\\Amount")->setValueString(QStringLiteral("9ms"));
    place->setTuning(true);
    place->setGain(0.43);
    place->eqModel()->setIsBypassed(false);
    place->eqModel()->setBandGain(2, 0.7);
    QTemporaryDir folder;
    speakers->saveSystemData(folder.path());
    speakers->loadSystemData(folder.path());
    place = speakers->groupOfType(QmlEnums::LeftMain)->groupDeviceAt(0);
    ASSERT_NE(place, nullptr);

    // Unit paths, with the proxy that shows each on the place.
    const std::vector<std::pair<std::string, std::string>> held = { { "/Node/Delay/Bypass",
                                                                        "\\\\Node\\Delay\\SV\\Bypass" },
        { "/Node/Delay/Amount", "\\\\Node\\Delay\\SV\\Amount" },
        { "/Node/Back Panel/Tuning", "\\\\Node\\Back Panel\\SV\\Tuning" },
        { "/Node/Output Gain/Channel_1_Gain", "\\\\Node\\Output Gain\\SV\\Channel_1_Gain" },
        { "/Node/Peq/Bypass", "\\\\Node\\Peq\\SV\\Bypass" }, { "/Node/Peq/B_3_Gain", "\\\\Node\\Peq\\SV\\B_3_Gain" } };
    std::vector<std::string> texts;
    for (const auto& [path, svPath] : held) {
        texts.push_back(place->deviceSV(svPath)->valueString().toStdString());
        EXPECT_NE(texts.back(), speaker->GetValue(path)) << path << " is the default";
    }
    const auto unitHoldsTheSystem = [&] {
        for (std::size_t i = 0; i < held.size(); ++i)
            if (speaker->GetValue(held[i].first) != texts[i])
                return false;
        return true;
    };
    const QString file = folder.filePath(QStringLiteral("speakers.json"));

    // The unit's own gain, to tell when its values have come.
    speaker->StoreValue("/Node/Output Gain/Channel_1_Gain", "-3");
    (*application)->StartNetworking(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return foundAndConnected(1) && foundSpeaker()->gain() < 1; }, patience))
        << "never found";
    speakers->setMatchMode(Vorp::SpeakersModeModel::Push);
    speakers->doAutomatch(true);
    ASSERT_EQ(speakers->foundSpeakers()->deviceAt(0), place);
    ASSERT_TRUE(QTest::qWaitFor(unitHoldsTheSystem, patience)) << "the system never reached the unit";
    const QJsonArray matched = savedSettings(file);

    // Every value the place shows from now on is the system's.
    QStringList shownOtherwise;
    std::vector<QMetaObject::Connection> watching;
    for (std::size_t i = 0; i < held.size(); ++i) {
        Vorp::DeviceSV* proxy = place->deviceSV(held[i].second);
        watching.push_back(QObject::connect(proxy, &Vorp::DeviceSV::valueChanged, proxy, [&, proxy, i] {
            if (proxy->valueString().toStdString() != texts[i])
                shownOtherwise << proxy->valueString();
        }));
    }
    for (int cut = 1; cut <= 2; ++cut) {
        SCOPED_TRACE(testing::Message() << "power cut " << cut);
        speaker->Stop();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !place->isNodeOnline(); }, patience));
        speaker = QuillonAppTest::startDescribedSpeaker(*information, *speakerHost, "KWD315", speakerGuid, options);
        state->clearDirty();
        ASSERT_TRUE(QTest::qWaitFor([&] { return foundAndConnected(1) && place->isNodeOnline(); }, patience))
            << "never back";
        EXPECT_EQ(speakers->foundSpeakers()->deviceAt(0), place);
        EXPECT_TRUE(QTest::qWaitFor(unitHoldsTheSystem, patience)) << "the unit kept its defaults";
        EXPECT_FALSE(state->modelDirty());
        EXPECT_EQ(savedSettings(file), matched);
    }
    for (const QMetaObject::Connection& connection : watching)
        QObject::disconnect(connection);
    EXPECT_EQ(shownOtherwise, QStringList());
}

// The show is set up, its place matched with "leave current settings"; the
// user then turns the loudspeaker down, and the unit loses power and comes
// back at its defaults. The edit is the system's: the place keeps it, the file
// keeps it and the unit is not changed; the user is asked again, as when
// the show opened.
TEST_F(LiveSpeakerSystemTest, AUnitBackAtOtherSettingsAfterPullIsAskedAbout)
{
    Vexlink3::CVexlink3DLL::Options options;
    options.runtime = TestRuntimeOptions();
    SpeakerModel* product = nullptr;
    for (SpeakerModel* entry : speakers->speakerProducts()->deviceList())
        if (entry->modelName() == QStringLiteral("KWD315"))
            product = entry;
    ASSERT_NE(product, nullptr);
    SpeakerModel* planned = speakers->newDesignModeSpeaker(product, speakers->groupOfType(QmlEnums::LeftMain), -1);
    ASSERT_NE(planned, nullptr);
    planned->setKey(QUuid(QString::fromLatin1(speakerGuid)));
    QTemporaryDir folder;
    speakers->saveSystemData(folder.path());
    speakers->loadSystemData(folder.path());

    const std::string gainPath = "/Node/Output Gain/Channel_1_Gain";
    (*application)->StartNetworking(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return foundAndConnected(1); }, patience)) << "never found";
    speakers->setMatchMode(Vorp::SpeakersModeModel::Pull);
    speakers->doAutomatch(false);
    SpeakerModel* place = speakers->groupOfType(QmlEnums::LeftMain)->groupDeviceAt(0);
    ASSERT_TRUE(place != nullptr && speakers->foundSpeakers()->contains(place));
    const std::string unitDefault = speaker->GetValue(gainPath);
    place->setGain(0.43);
    const std::string edited = shownText(place, gainPath);
    ASSERT_NE(edited, unitDefault);
    const QString file = folder.filePath(QStringLiteral("speakers.json"));
    const QJsonArray saved = savedSettings(file);
    QSignalSpy asked(speakers.get(), &Vorp::SpeakersModeModel::answerNeeded);

    speaker->Stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !place->isNodeOnline(); }, patience));
    speaker = QuillonAppTest::startDescribedSpeaker(*information, *speakerHost, "KWD315", speakerGuid, options);
    ASSERT_TRUE(QTest::qWaitFor([&] { return foundAndConnected(1) && asked.count() > 0; }, patience)) << "never asked";
    EXPECT_EQ(shownText(place, gainPath), edited);
    EXPECT_EQ(speakers->groupOfType(QmlEnums::LeftMain)->groupDeviceAt(0), place);
    EXPECT_TRUE(speakers->canAutomatch());
    EXPECT_EQ(savedSettings(file), saved);
    EXPECT_EQ(speaker->GetValue(gainPath), unitDefault) << "changed before the user answered";
}

// On the LAN the subwoofer's equaliser is flattened, which the unit does
// itself, keeping what it had for a restore; then it is switched on and
// tuned. Opened again and sent with the system's settings, and again after a
// power cut, the unit holds the tuned bands as they were, to the text (each
// value at the unit's own resolution), and the place shows them.
TEST_F(LiveSpeakerSystemTest, AFlattenedThenTunedEqualiserIsSentAsTuned)
{
    Vexlink3::CVexlink3DLL::Options options;
    options.runtime = TestRuntimeOptions();
    const char* const subGuid = "5e1f0000-0000-4000-8000-000000000318";
    const QuillonTest::TestLan::Host& subHost = lan->addHost();
    auto sub = QuillonAppTest::startDescribedSpeaker(*information, subHost, "KWD318SBW", subGuid, options);
    (*application)->StartNetworking(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return foundAndConnected(2); }, patience)) << "never found and connected";
    SpeakerModel* found = speakers->foundSpeakers()->findKey(QUuid(QString::fromLatin1(subGuid)));
    ASSERT_NE(found, nullptr);
    speakers->dropFoundSpeaker(found, speakers->groupOfType(QmlEnums::RightSubs), 0);
    speakers->setEditSpeakers(false);

    Vorp::EqModel* eq = found->eqModel();
    eq->setProperty("isFlattened", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sub->GetValue("/Node/Peq/Flatten") == "Flat"; }, patience));
    eq->setIsBypassed(false);
    std::vector<std::string> paths = { "/Node/Peq/Bypass" };
    for (int band = 0; band < eq->numKnobs(); ++band) {
        const double step = 0.002 * band;
        eq->setBandFreq(band, 0.31 + step);
        eq->setBandGain(band, 0.69 - step);
        eq->setBandQ(band, 0.59 - step);
        for (const char* value : { "Freq", "Gain", "Q" })
            paths.push_back("/Node/Peq/B_" + std::to_string(band + 1) + "_" + value);
    }
    const auto shown = [&](SpeakerModel* place) {
        std::vector<std::string> texts;
        for (const std::string& path : paths)
            texts.push_back(shownText(place, path));
        return texts;
    };
    const auto held = [&] {
        std::vector<std::string> texts;
        for (const std::string& path : paths)
            texts.push_back(sub->GetValue(path));
        return texts;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return held() == shown(found); }, patience)) << "never tuned";
    const std::vector<std::string> tuned = held();
    EXPECT_NE(tuned[1], "1kHz");

    QTemporaryDir folder;
    speakers->saveSystemData(folder.path());
    (*application)->StopNetworking();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !(*application)->networkingStopping() && speakers->foundSpeakers()->count() == 0; }, patience));
    speakers->loadSystemData(folder.path());
    SpeakerModel* place = speakers->groupOfType(QmlEnums::RightSubs)->groupDeviceAt(0);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(shown(place), tuned) << "as reopened";

    (*application)->StartNetworking(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return foundAndConnected(2) && speakers->canAutomatch(); }, patience))
        << "never found again";
    speakers->setMatchMode(Vorp::SpeakersModeModel::Push);
    speakers->doAutomatch(true);
    // The unit reports every value it takes: it holds the system's once the
    // flatten it may carry out on the way has passed.
    const auto holdsTheSystem = [&] { return held() == tuned && shown(place) == tuned; };
    EXPECT_TRUE(QTest::qWaitFor(holdsTheSystem, patience)) << "sent: " << held()[1] << ", shown " << shown(place)[1];

    sub->Stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !place->isNodeOnline(); }, patience));
    sub = QuillonAppTest::startDescribedSpeaker(*information, subHost, "KWD318SBW", subGuid, options);
    ASSERT_TRUE(QTest::qWaitFor([&] { return foundAndConnected(2) && place->isNodeOnline(); }, patience))
        << "never back";
    EXPECT_TRUE(QTest::qWaitFor(holdsTheSystem, patience))
        << "after a power cut: " << held()[1] << ", shown " << shown(place)[1];
    sub->Stop();
}

// "Set" in the Wi-Fi dialog hands the network to the found loudspeaker and
// stops networking until the loudspeakers have joined it: the library stops
// on its own thread while the event loop goes on. The longest stall of the
// event loop from the hand-over until the library has ended is reported.
TEST_F(LiveSpeakerSystemTest, WifiHandOverLeavesTheEventLoopRunning)
{
    (*application)->StartNetworking(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return speakers->foundSpeakers()->count() == 1; }, patience)) << "never found";
    state->setWapSSID(QStringLiteral("Stage"));
    state->setWapPwd(QStringLiteral("pass phrase"));
    state->setWapSecurity(2);

    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    const auto beat = [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    };
    QTimer ticks;
    ticks.setInterval(5);
    QObject::connect(&ticks, &QTimer::timeout, beat);
    clock.start();
    ticks.start();
    state->setWAP(true);
    beat();
    EXPECT_TRUE((*application)->networkingStopping() || (*application)->GetCVexlink3DLL() == nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(*application)->networkingStopping(); }, patience));
    beat();
    EXPECT_EQ(speaker->GetValue("/Node/Back Panel/WiFiProvisioning"), "Stage,pass phrase,wpa,1");
    RecordProperty("longestEventLoopStallMs", static_cast<int>(longest));
    std::cout << "longest event-loop stall during the Wi-Fi hand-over: " << longest << " ms" << std::endl;
}

// The diagnostics run against two loudspeakers on the LAN, short steps: each
// is pinged alone, then both, and the round trips the library timed come
// back graded. The queue's clock moves 7 ms at every reading, so a round
// trip on the test LAN takes some milliseconds.
TEST_F(LiveSpeakerSystemTest, DiagnosticsMeasureEachLoudspeakerThenAll)
{
    const QuillonTest::TestLan::Host& secondHost = lan->addHost();
    Vexlink3::CVexlink3DLL::Options options;
    options.runtime = TestRuntimeOptions();
    auto second = QuillonAppTest::startDescribedSpeaker(
        *information, secondHost, "KWD312", "5e1f0000-0000-4000-8000-000000000312", options);
    const std::int64_t start
        = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
              .count();
    auto ticks = std::make_shared<std::atomic<std::int64_t>>(0);
    Vexlink3::CommandQueue::SetClock([start, ticks] { return start + 7000 * ++*ticks; });
    struct RealClockAgain
    {
        ~RealClockAgain() { Vexlink3::CommandQueue::SetClock({}); }
    } realClockAgain;

    (*application)->StartNetworking(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return speakers->foundSpeakers()->count() == 2; }, patience)) << "never found";
    ASSERT_TRUE(QTest::qWaitFor([&] { return foundAndConnected(2); }, patience)) << "never connected";
    speakers->setDiagnosticsIntervals(200, 20);
    speakers->runDiags();
    EXPECT_TRUE(speakers->inDiag());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !speakers->inDiag(); }, patience)) << "the run never ended";

    const QList<Vorp::SpeakerDiagnostics*> records = speakers->diagnosticsRecords();
    ASSERT_EQ(records.size(), 2);
    for (int i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i]->number(), i + 1);
        EXPECT_GT(records[i]->median(), 0) << records[i]->speaker().toStdString();
    }
    EXPECT_EQ(speakers->systemDiagnostics()->speaker(), QStringLiteral("system"));
    EXPECT_GT(speakers->systemDiagnostics()->median(), 0);
    second->Stop();
}

} // namespace
