/*
 * Checks that one SystemFileWriter, shared by the mixer, loudspeaker and saved-systems models,
 * gates all their disk changes once quitSave() has run. The fixture sends both global folders into
 * a temporary home. The test saves a system, loads a mixer, calls quitSave() and lists each path
 * below the home. It then runs the actions one by one and expects the same listing after each.
 */
#include "core/ApplicationFolders.h"
#include "core/SystemFileWriter.h"
#include "loudspeakers/SpeakersModeModel.h"
#include "mixer/LanBusDeviceStore.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"
#include "presets/Preset.h"
#include "shell/LobbySystemListModel.h"
#include "shell/LobbySystemModelsAdapter.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The real models over one file owner, with every folder they write below a
// temporary home.
class QuitGateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The folders are replaced before the list is made, because its constructor already reads
        // the saved-systems index below the data folder.
        ASSERT_TRUE(m_home.isValid());
        m_previous = { Vorp::dataFolder, Vorp::documentsFolder };
        Vorp::dataFolder = m_home.filePath(QStringLiteral("data"));
        Vorp::documentsFolder = m_home.filePath(QStringLiteral("Documents"));
        list = std::make_unique<Vorp::LobbySystemListModel>(&models, fileWriter);
    }

    void TearDown() override
    {
        // The list ends while the folders still point into the temporary home, so nothing it does
        // on its way out can reach the previous ones.
        list.reset();
        Vorp::dataFolder = m_previous.first;
        Vorp::documentsFolder = m_previous.second;
    }

    // Every file and folder below the home.
    QStringList everyPath() const
    {
        QStringList paths;
        // Hidden and System entries are included, so a hidden temporary file or a dangling link
        // would show up in the comparison too.
        QDirIterator it(m_home.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext())
            paths.append(it.next());
        // QDirIterator promises no order; without sorting, two listings of the same tree could
        // differ.
        paths.sort();
        return paths;
    }

    QTemporaryDir m_home;
    std::pair<QString, QString> m_previous;
    // Declared before the models that receive a reference to it, so it is built first and
    // destroyed after them.
    Vorp::SystemFileWriter fileWriter;
    Vorp::MixerModel mixer { fileWriter };
    Vorp::SpeakersModeModel speakers { nullptr, fileWriter };
    Vorp::LobbySystemModelsAdapter models { &mixer, &speakers };
    std::unique_ptr<Vorp::LobbySystemListModel> list;
};

} // namespace

// Once the owner's save on quitting has run, nothing the user or a device can
// still cause on the way out writes a file or makes a folder, whichever holder
// it reaches.
TEST_F(QuitGateTest, AfterTheQuitSaveNoPathWritesOrMakesAFolder)
{
    // A saved system whose folder has gone since (removed outside).
    list->createNewSystem(QStringLiteral("Stage"));
    ASSERT_TRUE(list->addSystemToExistingList(false));
    // With the folder gone, a late save for "Stage" would have to make it again, and the listing
    // would show that.
    ASSERT_TRUE(QDir(Vorp::LobbySystemListModel::systemFolder(QStringLiteral("Stage"))).removeRecursively());
    mixer.setWmModelString(QStringLiteral("wm16"));
    mixer.finishLoading(QString(), Vorp::MixerModel::WM16);
    Vorp::MixerChModel* input = mixer.channelModelAt(3);
    ASSERT_NE(input, nullptr);

    // The cases run in this order on the same models and share one listing, so each starts from
    // the state the earlier ones left.
    const struct
    {
        const char* path;
        std::function<void()> act;
    } cases[] = {
        { "the mixer connected last", [&] { mixer.connectToDevice(QString(), QStringLiteral("wm16")); } },
        { "a preset saved",
            [&] {
                EXPECT_EQ(input->preset()->savePreset(QStringLiteral("Mine")),
                    QStringLiteral("Could not save preset: files are not written any more."));
            } },
        { "a LanBus device's record",
            [&] {
                input->setDeviceId(QStringLiteral("T7-2"));
                mixer.writeChannelData(3);
                mixer.lanBusStore().flush();
            } },
        { "a new saved system",
            [&] {
                list->createNewSystem(QStringLiteral("Encore"));
                list->addSystemToExistingList(false);
            } },
        { "a saved system renamed",
            [&] {
                // Row 1 is "Stage", as row 0 is the placeholder; the rename has to report failure.
                EXPECT_FALSE(list->setIndexData(1, QStringLiteral("Renamed"), Vorp::LobbySystemListModel::NameRole));
            } },
    };
    fileWriter.quitSave();
    // Taken after quitSave(), so whatever that last save writes belongs to the expected state.
    const QStringList before = everyPath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        c.act();
        EXPECT_EQ(everyPath(), before);
    }
}
