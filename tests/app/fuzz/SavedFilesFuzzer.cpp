// A file of a saved system, crafted: the first byte chooses which one (the
// saved-systems index, a venue, a mixer system file, "speakers.json" or a
// channel preset), the rest is its text, read by the application's own
// loader into its own models.
#include "QtFuzzApplication.h"

#include "../loudspeakerlink/LoadedLoudspeakers.h"
#include "core/SystemFileWriter.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"
#include "presets/PresetCh.h"
#include "shell/LobbySystemListModel.h"
#include "shell/LobbySystemModels.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The models behind the saved-systems list, doing nothing.
class QuietModels : public Vorp::LobbySystemModels
{
public:
    // The state queries here give fixed answers and the actions have empty bodies, so whatever the
    // list asks for while it reads an index reaches no real model.
    bool mixerInOfflineMode() const override { return true; }
    bool mixerIsDisconnected() const override { return true; }
    int wmModel() const override { return 0; }
    QString wmModelString() const override { return QString(); }
    QByteArray wmModelKey() const override { return QByteArray(); }
    bool mixerSwitchSuperseded() const override { return false; }
    void mixerLoadSystemData(const QString&) override { }
    void mixerFinishLoading(const QString&, int, bool) override { }
    void mixerSaveSystemData() override { }
    void mixerSendSystemData(const QString&) override { }
    void mixerSetSystemPath(const QString&) override { }
    void connectToDevice(const QString&, const QString&) override { }
    void connectToLastDeviceConnected() override { }
    void simulateWmType(int) override { }
    void setFxVenueType(int) override { }
    void speakersLoadSystemData(const QString&) override { }
    void speakersFinishLoading(const QString&) override { }
    void speakersSaveSystemData() override { }
    void speakersSaveSystemData(const QString&) override { }
    void syncSend(bool) override { }
    void disconnectTimeElapsed() override { }
};

// Everything the loaders read into, made once.
struct World
{
    QuillonAppTest::LoadedLoudspeakers loudspeakers;
    Vorp::SystemFileWriter fileWriter;
    // The mixer is handed fileWriter, so it has to be declared after it: members are built in this
    // order and destroyed in reverse, which keeps the writer alive for as long as the mixer.
    Vorp::MixerModel mixer { fileWriter };
    QuietModels models;
    // Reads Vorp::dataFolder at construction, so a World may be made only after
    // ensureApplication() has set that folder.
    QString system = Vorp::dataFolder + QStringLiteral("/system");

    World()
    {
        mixer.setWmModelString(QStringLiteral("wm24"));
        QDir().mkpath(system);
    }
};

// Truncating drops the previous input's text, so a short file never keeps the tail of a longer
// one. A failed open is passed over silently, and the folder must already exist because open()
// does not create it.
void write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
}

const char* const mixerFiles[]
    = { "ch0", "ch7", "lineInData", "groupAndPair", "auxAndMaster", "fxPreset", "fxChannelData" };

// Made before the first input; released, with the registries it filled,
// before the leak check at exit.
World* world = nullptr;

// Runs through atexit. The application object from ensureApplication() is never deleted, so it
// still exists while the models are destroyed.
void release()
{
    delete world;
    world = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuillonFuzz::ensureApplication();
    if (world == nullptr) {
        world = new World;
        std::atexit(release);
    }
    // The first two bytes are selectors and the text starts at the third, so it may be empty. For
    // example, bytes 7 and 9 give 7 % 5 = 2, a mixer system file, and 9 % 7 = 2, "lineInData".
    if (size < 2)
        return 0;
    const QByteArray text(reinterpret_cast<const char*>(data + 2), static_cast<int>(size - 2));
    switch (data[0] % 5) {
    case 0: {
        write(Vorp::LobbySystemListModel::mySystemsFolder() + QStringLiteral("/mySystems.json"), text);
        // Constructing the list is all that is exercised, so the file has to be written first.
        Vorp::LobbySystemListModel list(&world->models, world->fileWriter);
        break;
    }
    case 1: {
        QDir().mkpath(Vorp::FileService::venueFolder());
        write(Vorp::FileService::showFilePath(QStringLiteral("Fuzzed")), text);
        world->loudspeakers.fileService.replaceVenue(QStringLiteral("Fuzzed"));
        // The world outlives the input, so the venue is cleared before the next one.
        world->loudspeakers.speakers.clearVenue();
        break;
    }
    case 2: {
        const char* name = mixerFiles[data[1] % (sizeof mixerFiles / sizeof *mixerFiles)];
        write(world->system + QLatin1Char('/') + QLatin1String(name), text);
        world->mixer.loadSystemData(world->system);
        // The loader is given only the folder, so a file left behind could be read together with
        // the next input's.
        QFile::remove(world->system + QLatin1Char('/') + QLatin1String(name));
        break;
    }
    case 3:
        write(world->system + QStringLiteral("/speakers.json"), text);
        world->loudspeakers.speakers.loadSystemData(world->system);
        world->loudspeakers.speakers.clearVenue();
        QFile::remove(world->system + QStringLiteral("/speakers.json"));
        break;
    case 4:
        // The remainder keeps the channel index within 0 to 19, and a channel without a preset is
        // skipped. The preset file may stay on disk because it is rewritten before each load.
        if (Vorp::PresetCh* preset = world->mixer.channelModelAt(data[1] % 20)->channelPreset()) {
            write(world->system + QStringLiteral("/fuzzed.preset"), text);
            preset->loadPresetFromFileLocation(
                world->system, QStringLiteral("fuzzed.preset"), QStringLiteral("Fuzzed"));
        }
        break;
    }
    QCoreApplication::processEvents();
    // Outside a running event loop, processEvents() leaves deleteLater() requests pending. Sending
    // them explicitly frees those objects instead of letting them pile up from input to input.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
