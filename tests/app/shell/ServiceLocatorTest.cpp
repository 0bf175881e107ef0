/*
 * Checks the path conversion between the two address notations, and how the service locator ties
 * together mixer, loudspeaker lists, dirty state and file writer. The locator tests share one
 * fixture of real models and build the locator inside the test body, because its lifetime is part
 * of what is checked. Signals are mostly emitted by hand, so the wiring is exercised without a
 * network or event loop. On quitting, the expected order is: writer closed, aboutToQuit emitted,
 * loudspeaker lists emptied. The writer's quit gate makes that sequence run once, whichever side
 * starts it.
 */
#include "shell/ServiceLocator.h"
#include "ApplicationSettingsTest.h"
#include "ScriptedLink.h"
#include "core/SystemFileWriter.h"
#include "loudspeakers/SpeakersModeModel.h"
#include "mixer/MixerModel.h"
#include "shell/ApplicationState.h"
#include "shell/FileService.h"

#include "objects/Device.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace {

class ServiceLocatorTest : public QuillonAppTest::ApplicationSettingsTest
{
protected:
    // Declaration order matters: the members below are built from this writer and from each other,
    // top to bottom, and are destroyed in reverse. Moving one above something it is built from
    // would hand over an object that does not exist yet.
    Vorp::SystemFileWriter fileWriter;
    Vorp::MixerModel mixer { fileWriter };
    Vorp::SpeakersModeModel speakers { nullptr, fileWriter };
    Vorp::FileService fileService { &speakers, fileWriter };
    Vorp::ApplicationState state { &speakers, &fileService };
};

} // namespace

// Going to the framework form adds a leading double backslash, turns slashes into backslashes and
// puts an SV segment before the last name. "Node/Peq/Bypass" thus becomes \\Node\Peq\SV\Bypass. A
// lone name has no parent, so "Gain" gets just the prefix.
TEST(ServicePathTest, PathsConvertBothWays)
{
    struct Case
    {
        const char* protocol;
        const char* framework;
        // Kept apart from the input because the trip is not always lossless: a leading slash, for
        // one, does not come back.
        const char* backToProtocol;
    };
    const Case cases[] = {
        { "Node/Output Gain/Channel_1_Gain", "\\\\Node\\Output Gain\\SV\\Channel_1_Gain",
            "Node/Output Gain/Channel_1_Gain" },
        { "/Node/Output Gain/Channel_1_Gain", "\\\\Node\\Output Gain\\SV\\Channel_1_Gain",
            "Node/Output Gain/Channel_1_Gain" },
        { "Node/Peq/Bypass", "\\\\Node\\Peq\\SV\\Bypass", "Node/Peq/Bypass" },
        { "Gain", "\\\\Gain", "Gain" },
        { "", "\\\\", "" },
        // A node named SV disappears on the way back: every "/SV/" goes.
        { "SV/Obj/Gain", "\\\\SV\\Obj\\SV\\Gain", "Obj/Gain" },
    };
    for (const Case& c : cases) {
        // The streamed path names the failing row, since all rows share these two lines.
        EXPECT_EQ(Vorp::vexlinkPathToSvPath(c.protocol), QString::fromUtf8(c.framework)) << c.protocol;
        EXPECT_EQ(Vorp::svPathToVexlinkPath(c.framework), QString::fromUtf8(c.backToProtocol)) << c.framework;
    }
    EXPECT_EQ(Vorp::svPathToVexlinkPath("\\\\Node\\Peq\\SV\\Band 1 Gain"), QStringLiteral("Node/Peq/Band 1 Gain"));
}

TEST_F(ServiceLocatorTest, LocatorIsKnownFromItsConstructionToItsDeletion)
{
    // Holds only if no earlier test in the process left a locator alive, so each test here must
    // destroy its own.
    EXPECT_EQ(Vorp::ServiceLocator::instance(), nullptr);
    {
        Vorp::ServiceLocator locator(&mixer, nullptr, &speakers, &state, &fileService, fileWriter);
        EXPECT_EQ(Vorp::ServiceLocator::instance(), &locator);
        EXPECT_EQ(locator.mixerModel(), &mixer);
        EXPECT_EQ(locator.applicationState(), &state);
        EXPECT_EQ(locator.fileService(), &fileService);
        EXPECT_EQ(locator.guiApplication(), nullptr);
        EXPECT_EQ(locator.commandResponse(), nullptr);
    }
    EXPECT_EQ(Vorp::ServiceLocator::instance(), nullptr);
}

TEST_F(ServiceLocatorTest, ConnectionHandlesComeFromTheLinkByDeviceNumber)
{
    Vorp::ServiceLocator locator(&mixer, nullptr, &speakers, &state, &fileService, fileWriter);
    TQ2::Device device(7, 0, 0, "KWD312");
    // Without a link there is nowhere to look a handle up, and the answer is an invalid handle.
    EXPECT_FALSE(locator.connectionHandle(&device).IsValid());

    QuillonAppTest::ScriptedLink link;
    const Vexlink3::ConnectionHandle handle = Vexlink3::ConnectionHandle::Next();
    // The key 7 matches the first constructor argument of the device above, which is what the
    // lookup goes by.
    link.connections[7] = handle;
    locator.setNetworkingLink(&link);
    EXPECT_EQ(locator.connectionHandle(&device), handle);
    EXPECT_FALSE(locator.connectionHandle(nullptr).IsValid());
    // Same model name but number 8, for which the link has no entry: the name alone must not find
    // the handle of device 7.
    TQ2::Device other(8, 0, 0, "KWD312");
    EXPECT_FALSE(locator.connectionHandle(&other).IsValid());
}

TEST_F(ServiceLocatorTest, OnlyVenueLoudspeakersMarkTheSystemChanged)
{
    Vorp::ServiceLocator locator(&mixer, nullptr, &speakers, &state, &fileService, fileWriter);
    auto* planned = new Vorp::SpeakerModel(&speakers, &state);
    auto* found = new Vorp::SpeakerModel(&speakers, &state);
    // Each model is in its list before createdDevice announces it, and the locator already exists,
    // as a signal reaches only connections made before it is emitted.
    speakers.venueDevices()->add(planned);
    speakers.foundSpeakers()->add(found);
    emit speakers.createdDevice(planned);
    emit speakers.createdDevice(found);

    // The found loudspeaker goes first, while the state is still clean. After the planned one the
    // flag would be set and this check could show nothing.
    emit found->SpeakerModelChanged();
    EXPECT_FALSE(state.modelDirty());
    emit planned->SpeakerModelChanged();
    EXPECT_TRUE(state.modelDirty());

    // Going away undoes the wiring, also of a loudspeaker outside the venue.
    state.clearDirty();
    // Emitting deletingModel by hand leaves the objects alive, so the planned one can signal again
    // below and show that its connection is gone.
    emit planned->deletingModel(planned);
    emit found->deletingModel(found);
    emit planned->SpeakerModelChanged();
    EXPECT_FALSE(state.modelDirty());
}

TEST_F(ServiceLocatorTest, MixerChangesMarkTheSystemChanged)
{
    Vorp::ServiceLocator locator(&mixer, nullptr, &speakers, &state, &fileService, fileWriter);
    mixer.setWmModelString(QStringLiteral("wm16"));
    EXPECT_TRUE(state.modelDirty());
    // Cleared in between so that the second check rests on countChanged alone.
    state.clearDirty();
    emit mixer.countChanged();
    EXPECT_TRUE(state.modelDirty());
}

TEST_F(ServiceLocatorTest, QuittingTwiceSavesOnce)
{
    // On the heap so that it can be deleted mid-test, while the fixture and the spies are still
    // there to be examined.
    auto* locator = new Vorp::ServiceLocator(&mixer, nullptr, &speakers, &state, &fileService, fileWriter);
    auto* planned = new Vorp::SpeakerModel(&speakers, &state);
    auto* found = new Vorp::SpeakerModel(&speakers, &state);
    speakers.venueDevices()->add(planned);
    speakers.foundSpeakers()->add(found);
    QPointer<Vorp::SpeakerModel> plannedAlive(planned);
    QPointer<Vorp::SpeakerModel> foundAlive(found);

    QSignalSpy quitting(locator, &Vorp::ServiceLocator::aboutToQuit);
    QSignalSpy venueCleared(speakers.venueDevices(), &Vorp::SpeakerListModel::countChanged);
    QSignalSpy dirty(&state, &Vorp::ApplicationState::dirtyChanged);
    // -1 can't be a count, so it would show that the slot never ran. The lambda runs during the
    // emit and records 1, while the list holds 0 after quitSlot() returns: listeners of
    // aboutToQuit still see the full venue.
    int savedWith = -1;
    QObject::connect(
        locator, &Vorp::ServiceLocator::aboutToQuit, [&] { savedWith = speakers.venueDevices()->count(); });

    locator->quitSlot();
    EXPECT_EQ(quitting.count(), 1);
    EXPECT_EQ(savedWith, 1);
    EXPECT_EQ(speakers.venueDevices()->count(), 0);
    EXPECT_EQ(speakers.foundSpeakers()->count(), 0);
    EXPECT_EQ(QSettings(QStringLiteral("CorvanePro"), QStringLiteral("KWDConnect"))
                  .value(QStringLiteral("Venue/Filename"))
                  .toString(),
        QStringLiteral("New Show"));
    // No event loop runs here, so objects waiting on deleteLater() would stay alive. Delivering
    // the deferred deletes by hand lets the QPointers turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(plannedAlive.isNull());
    EXPECT_TRUE(foundAlive.isNull());

    // The state's signals reach nobody any more, and deleting the locator
    // neither saves nor tears down again.
    state.setModelDirty();
    // The spy has listened since before quitSlot(), so zero covers the teardown as well as the
    // call above.
    EXPECT_EQ(dirty.count(), 0);
    // Compared with a snapshot, as the clearing during quitSlot() may already have been counted.
    const int cleared = venueCleared.count();
    delete locator;
    EXPECT_EQ(quitting.count(), 1);
    EXPECT_EQ(venueCleared.count(), cleared);
}

// The locator's save is the file writer's: the holders connected after it (the
// saved-systems index) write in the same save, the one on quitting among them,
// and once it has run no model writes a system's file.
TEST_F(ServiceLocatorTest, QuittingSavesThroughTheWriterAndShutsIt)
{
    QTemporaryDir system;
    ASSERT_TRUE(system.isValid());
    Vorp::SystemFileWriter& files = fileWriter;
    Vorp::ServiceLocator locator(&mixer, nullptr, &speakers, &state, &fileService, files);
    EXPECT_EQ(&locator.fileWriter(), &files);
    QSignalSpy saving(&files, &Vorp::SystemFileWriter::saving);
    // Starts as true so that the check below also fails if aboutToQuit never fires.
    bool openAtQuit = true;
    QObject::connect(&locator, &Vorp::ServiceLocator::aboutToQuit, [&] { openAtQuit = files.open(); });

    locator.saveSystem();
    EXPECT_EQ(saving.size(), 1);
    locator.quitSlot();
    EXPECT_EQ(saving.size(), 2);
    // The writer is already shut when aboutToQuit is emitted, so a listener can't count on writing
    // a system file from there.
    EXPECT_FALSE(openAtQuit);
    EXPECT_FALSE(files.open());

    // Tries both ways in after the shutdown: the model's own save must leave no speakers.json, and
    // the locator's must not raise the saving count above 2.
    speakers.saveSystemData(system.path());
    locator.saveSystem();
    EXPECT_EQ(saving.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(system.filePath(QStringLiteral("speakers.json"))));
}

// The owner's quit gate is the only one: a save on quitting the owner ran
// without the locator (another holder, a second path to quitting) tears the
// lists down once as well, and the locator's own quit then neither saves nor
// tears down again.
TEST_F(ServiceLocatorTest, TheOwnersQuitGateIsTheLocatorsToo)
{
    Vorp::ServiceLocator locator(&mixer, nullptr, &speakers, &state, &fileService, fileWriter);
    speakers.venueDevices()->add(new Vorp::SpeakerModel(&speakers, &state));
    QSignalSpy quitting(&locator, &Vorp::ServiceLocator::aboutToQuit);
    QSignalSpy saving(&fileWriter, &Vorp::SystemFileWriter::saving);

    // Starts from the writer, not the locator: the locator has to react by emitting aboutToQuit
    // and emptying the venue list.
    fileWriter.quitSave();
    EXPECT_EQ(saving.size(), 1);
    EXPECT_EQ(quitting.size(), 1);
    EXPECT_EQ(speakers.venueDevices()->count(), 0);

    locator.quitSlot();
    EXPECT_EQ(saving.size(), 1);
    EXPECT_EQ(quitting.size(), 1);
}
