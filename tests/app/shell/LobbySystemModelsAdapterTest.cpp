/*
 * Checks the adapter that stands between the saved-systems list and the real mixer and loudspeaker
 * models. State and events flow from the mixer through the adapter to the list, and requests flow
 * back as signals raised on the mixer. When the current system changes or is renamed, its folder
 * is handed to both models, so that they work in the same place. The last tests cover the link to
 * the application state and the single shared list.
 */
#include "shell/LobbySystemModelsAdapter.h"
#include "core/ApplicationFolders.h"
#include "core/SystemFileWriter.h"
#include "loudspeakers/SpeakersModeModel.h"
#include "mixer/MixerModel.h"
#include "shell/ApplicationState.h"
#include "shell/FileService.h"
#include "shell/LobbySystemListModel.h"
#include "shell/ServiceLocator.h"

#include <QtCore/QStandardPaths>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Vorp::LobbySystemListModel;
using Vorp::LobbySystemModels;
using Vorp::LobbySystemModelsAdapter;

// The real mixer and loudspeaker models behind the saved-systems list, with
// the data folder below the test's own home.
class LobbySystemModelsAdapterTest : public testing::Test
{
protected:
    // The data folder is a global, so it is set again before each test. The fixture's members are
    // built before SetUp runs; the lists are made later, inside the tests, and so see the right
    // folder.
    void SetUp() override
    {
        Vorp::dataFolder
            = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quillon");
    }

    // Makes the mixer model look connected as the given model without any network.
    void connectMixer(const QString& word)
    {
        mixer.setIsDisconnected(false);
        mixer.setWmModelString(word);
    }

    // The writer is declared first because both models take a reference to it, and the adapter
    // last because it points to both models.
    Vorp::SystemFileWriter fileWriter;
    Vorp::MixerModel mixer { fileWriter };
    Vorp::SpeakersModeModel speakers { nullptr, fileWriter };
    LobbySystemModelsAdapter models { &mixer, &speakers };
};

} // namespace

TEST_F(LobbySystemModelsAdapterTest, MixerStateAndEventsComeFromTheMixerModel)
{
    connectMixer("wm16");
    mixer.setInOfflineMode(true);
    EXPECT_FALSE(models.mixerIsDisconnected());
    EXPECT_TRUE(models.mixerInOfflineMode());
    // The same model in three forms: its number, its text and its key as bytes.
    EXPECT_EQ(models.wmModel(), 2);
    EXPECT_EQ(models.wmModelString(), QStringLiteral("wm16"));
    EXPECT_EQ(models.wmModelKey(), QByteArray("wm16"));

    // The spies sit on the adapter while the events below are raised on the mixer model, so each
    // count proves that a signal was passed on.
    QSignalSpy word(&models, &LobbySystemModels::wmModelStringChanged);
    QSignalSpy all(&models, &LobbySystemModels::allCommandsReceived);
    QSignalSpy receive(&models, &LobbySystemModels::receiveFromMixer);
    QSignalSpy sent(&models, &LobbySystemModels::dataSent);
    QSignalSpy fx(&models, &LobbySystemModels::fxModelChanged);
    mixer.setWmModelString("wm24");
    emit mixer.allCommandsReceived();
    emit mixer.receiveFromMixer(true);
    emit mixer.dataSent();
    emit mixer.fxModel1Changed();
    emit mixer.fxModel2Changed();
    ASSERT_EQ(word.size(), 1);
    EXPECT_EQ(word.at(0).at(0).toString(), QStringLiteral("wm24"));
    EXPECT_EQ(all.size(), 1);
    ASSERT_EQ(receive.size(), 1);
    EXPECT_TRUE(receive.at(0).at(0).toBool());
    EXPECT_EQ(sent.size(), 1);
    // Two separate mixer signals, one for each effect, arrive as the same adapter signal, so the
    // count is two.
    EXPECT_EQ(fx.size(), 2);

    // The other direction: calls on the adapter must come out as signals of the mixer model, with
    // their argument unchanged.
    QSignalSpy syncSend(&mixer, &Vorp::MixerModel::syncSend);
    QSignalSpy elapsed(&mixer, &Vorp::MixerModel::disconnectTimeElapsed);
    models.syncSend(false);
    models.disconnectTimeElapsed();
    ASSERT_EQ(syncSend.size(), 1);
    EXPECT_FALSE(syncSend.at(0).at(0).toBool());
    EXPECT_EQ(elapsed.size(), 1);
}

TEST_F(LobbySystemModelsAdapterTest, BothModelsFollowTheCurrentSystemsFolder)
{
    LobbySystemListModel list(&models, fileWriter);
    list.setRemovalWait(0);
    connectMixer("wm12");
    list.createNewSystem("Band");
    list.editingLobbySystem()->setSystemTypeIndex(1);
    // The new system becomes the current one, and that is what hands its folder to both models.
    ASSERT_TRUE(list.addSystemToExistingList(true));
    const QString folder = LobbySystemListModel::systemFolder("Band");
    EXPECT_EQ(mixer.systemPath(), folder);
    EXPECT_EQ(speakers.systemPath(), folder);

    // The new system is in row 1. Renaming it changes its folder, and both models have to follow
    // or they would keep using the old path.
    ASSERT_TRUE(list.setIndexData(1, "Tour", LobbySystemListModel::NameRole));
    EXPECT_EQ(mixer.systemPath(), LobbySystemListModel::systemFolder("Tour"));
    EXPECT_EQ(speakers.systemPath(), LobbySystemListModel::systemFolder("Tour"));
}

TEST_F(LobbySystemModelsAdapterTest, LeavingMixerModeInTheApplicationStateOpensTheLoudspeakerSystem)
{
    Vorp::FileService files(&speakers, fileWriter);
    Vorp::ApplicationState state(&speakers, &files);
    Vorp::ServiceLocator locator(&mixer, nullptr, &speakers, &state, &files, fileWriter);
    LobbySystemListModel list(&models, fileWriter);
    list.createNewSystem("Speakers");
    ASSERT_TRUE(list.addSystemToExistingList(true));
    list.onApplicationStateChanged(Qt::ApplicationActive);
    // Leaves no system open, so the index checked at the end can come just from the mode change.
    list.setCurrentLobbySystem(nullptr);
    ASSERT_EQ(list.currentLobbySystem(), nullptr);

    // The list was never given the state object in this test, yet it has to react to the mode
    // change and open the loudspeaker system in row 1.
    state.setInMixerMode(false);
    EXPECT_EQ(list.currentSystemIndex(), 1);
}

TEST_F(LobbySystemModelsAdapterTest, TheApplicationHasOneList)
{
    LobbySystemListModel* list = LobbySystemListModel::instance(&mixer, &speakers, fileWriter);
    // The first call builds the list; a later one returns the same object and does not need the
    // models, so null is accepted here.
    EXPECT_EQ(LobbySystemListModel::instance(nullptr, nullptr, fileWriter), list);
    EXPECT_EQ(list->systemCount(), 1);
}
