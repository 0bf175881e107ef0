/*
 * Makes the application's C++ classes known to QML and to Qt's meta-type system, in one function
 * that does its work on the first call only. Each QML name is registered as version 1.0, either in
 * the shared module or in a module named after the type itself. A helper template lets the
 * compiler decide from a type's constructors whether the scene may create it, while other types
 * are registered as uncreatable outright. Objects the scene may not create reach it another way,
 * as singletons here or as the context properties that SceneObjects sets. The pointer types are
 * registered by name so that Qt can find them from a signature.
 */
#include "QmlRegistrations.h"

#include "ApplicationState.h"
#include "LobbyDeviceListModel.h"
#include "LobbySystemDataModel.h"
#include "LobbySystemListModel.h"
#include "core/CompressorGraphItem.h"
#include "core/FileProblems.h"
#include "core/PromptQueue.h"
#include "core/PromptWatch.h"
#include "core/QmlColors.h"
#include "core/QmlEnums.h"
#include "core/ScreenInfo.h"
#include "equaliser/BrushedRectangle.h"
#include "equaliser/EqModel.h"
#include "equaliser/PEQGraph.h"
#include "equaliser/PEQGraphItem.h"
#include "loudspeakerlink/DeviceSV.h"
#include "loudspeakerlink/WaypostDevice.h"
#include "loudspeakerlink/WaypostInformation.h"
#include "loudspeakerlink/firmware/KWDFirmware.h"
#include "loudspeakers/GroupModel.h"
#include "loudspeakers/SpeakerDiagnostics.h"
#include "loudspeakers/SpeakerListModel.h"
#include "loudspeakers/SpeakerModel.h"
#include "loudspeakers/SpeakersModeModel.h"
#include "loudspeakers/StringPairList.h"
#include "mixer/AuxMasterModel.h"
#include "mixer/ChannelInfo.h"
#include "mixer/CompressorModel.h"
#include "mixer/FXChannel.h"
#include "mixer/FxModel.h"
#include "mixer/GlobalFXModel.h"
#include "mixer/GraphicEQModel.h"
#include "mixer/GroupsModel.h"
#include "mixer/InstrumentBase.h"
#include "mixer/MasterChModel.h"
#include "mixer/MediaPlayer.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"
#include "mixer/PairModel.h"
#include "mixer/ViewGroupModel.h"
#include "mixerlink/DiscoveredDeviceListModel.h"
#include "mixerlink/MixerConnect.h"
#include "presets/Preset.h"
#include "presets/PresetFx.h"
#include "updates/ApplicationUpdater.h"

#include <QtQml/QQmlEngine>

#include <type_traits>

namespace Vorp {

namespace {

// The module name a scene file imports, as in "import QvControls 1.0", to reach the types
// registered under it.
const char* const shared = "QvControls";

// A type the scene may create. One that needs its owner's objects to exist
// has no constructor QML could call: the scene gets its name and enumerations
// and a message instead of an instance.
template <typename T> void registerCreatable(const char* uri, const char* name)
{
    // The branch has to be chosen at compile time: qmlRegisterType instantiates code that
    // default-constructs T, so with a plain if the template would not compile for a type without
    // such a constructor. Giving a class a public constructor that needs no arguments, or taking
    // it away, therefore changes what the scene may do with it, with no edit here.
    if constexpr (std::is_default_constructible_v<T>)
        qmlRegisterType<T>(uri, 1, 0, name);
    else
        qmlRegisterUncreatableType<T>(uri, 1, 0, name, QStringLiteral("Created only by the application"));
}

} // namespace

void registerQmlTypes()
{
    // QML registrations belong to the process and not to an engine, so one pass serves each engine
    // made later. The flag has no lock, so two threads must not make the first call together.
    static bool registered = false;
    if (registered)
        return;
    registered = true;

    // The instance comes as the context property applicationUpdater. This entry only gives QML the
    // type's name and enumerations, and the text is the error shown when a scene file tries to
    // create one.
    qmlRegisterUncreatableType<ApplicationUpdater>(
        "ApplicationUpdater", 1, 0, "ApplicationUpdater", QStringLiteral("Cannot create instance"));
    qmlRegisterUncreatableType<ScreenInfo>(
        "ScreenInfo", 1, 0, "ScreenInfo", QStringLiteral("Cannot create instance in QML"));
    // The engine calls the provider when a scene first uses the singleton, not here, and once for
    // each engine.
    qmlRegisterSingletonType<QmlColors>(shared, 1, 0, "QmlColors", qmlColorsProvider);
    // The process's one list: every scene shows the same notices.
    qmlRegisterSingletonType<FileProblems>(shared, 1, 0, "FileProblems", [](QQmlEngine*, QJSEngine*) -> QObject* {
        // An engine owns what a singleton provider returns and deletes it at its own end, unless
        // the object is marked as owned by C++. This list is shared between engines, so the mark
        // has to be set before the object is handed over.
        QQmlEngine::setObjectOwnership(FileProblems::shared(), QQmlEngine::CppOwnership);
        return FileProblems::shared();
    });
    qmlRegisterUncreatableType<QmlEnums>(shared, 1, 0, "QmlEnums", QStringLiteral("used for referencing enums in qml"));
    qmlRegisterUncreatableType<ChannelInfo>("ChannelInfo", 1, 0, "ChannelInfo", QStringLiteral("Err"));
    // The helper's test needs the complete class, so the header of each type passed to it must
    // stay included above; a forward declaration is not enough.
    registerCreatable<FXChannel>("FXChannel", "FXChannel");
    registerCreatable<BrushedRectangle>(shared, "BrushedRectangle");
    registerCreatable<EqModel>(shared, "EqModel");
    registerCreatable<CompressorModel>(shared, "CompressorModel");
    registerCreatable<SpeakerModel>(shared, "SpeakerModel");
    registerCreatable<SpeakerListModel>(shared, "SpeakerListModel");
    registerCreatable<SpeakersModeModel>(shared, "SpeakersModeModel");
    // One class under two names in the same module: Mixer here and MixerModel below. PEQGraph is
    // likewise both EQGraph and PEQGraph. Scene files may use either name, so dropping one breaks
    // those that use it when they load, not when the program is built.
    registerCreatable<MixerModel>(shared, "Mixer");
    // The QML name is AppState, while the pointer type below keeps the class name,
    // ApplicationState*.
    registerCreatable<ApplicationState>(shared, "AppState");
    registerCreatable<InstrumentBase>(shared, "Instruments");
    registerCreatable<PEQGraph>(shared, "EQGraph");
    registerCreatable<MixerChModel>(shared, "MixerChModel");
    registerCreatable<MasterChModel>(shared, "MasterChModel");
    registerCreatable<MixerModel>(shared, "MixerModel");
    registerCreatable<PEQGraph>(shared, "PEQGraph");
    registerCreatable<GroupsModel>(shared, "GroupsModel");
    registerCreatable<GraphicEQModel>(shared, "GraphicEQModel");
    registerCreatable<WaypostInformation>(shared, "WaypostInformation");
    registerCreatable<SpeakerDiagnostics>(shared, "SpeakerDiagnostics");
    registerCreatable<WaypostDevice>(shared, "WaypostDevice");
    registerCreatable<DeviceSV>(shared, "DeviceSV");
    registerCreatable<StringPairList>(shared, "StringPairList");
    registerCreatable<KWDFirmware>(shared, "KWDFirmware");
    registerCreatable<PromptQueue>(shared, "PromptQueue");
    registerCreatable<PromptWatch>(shared, "PromptWatch");
    registerCreatable<PEQGraphItem>("PEQGraphItem", "PEQGraphItem");
    registerCreatable<CompressorGraphItem>("CompressorGraphItem", "CompressorGraphItem");
    registerCreatable<FxModel>("FxModel", "FxModel");
    // The scene gets this list and the lobby's device list ready made, as the context properties
    // discoveredDeviceListModel and lobbyDeviceListModel.
    qmlRegisterUncreatableType<DiscoveredDeviceListModel>("DiscoveredDeviceListModel", 1, 0,
        "DiscoveredDeviceListModel", QStringLiteral("Cannot create instance of this type!"));
    qmlRegisterUncreatableType<LobbyDeviceListModel>(
        "LobbyDeviceListModel", 1, 0, "LobbyDeviceListModel", QStringLiteral("Cannot create instance of this type!"));
    qmlRegisterUncreatableType<LobbySystemDataModel>(
        "LobbySystemDataModel", 1, 0, "LobbySystemDataModel", QStringLiteral("Instances are created only in cpp"));
    qmlRegisterUncreatableType<LobbySystemListModel>(
        "LobbySystemListModel", 1, 0, "LobbySystemListModel", QStringLiteral("Instances are created only in cpp"));
    // Made creatable above and again uncreatable under the same name: both are kept.
    qmlRegisterUncreatableType<FxModel>(
        "FxModel", 1, 0, "FxModel", QStringLiteral("Instances are created only in cpp"));

    // Qt looks these types up by the text in a signal, slot or property declaration, for instance
    // to copy the arguments of a queued call. The text has to match that spelling: to a lookup by
    // name, SpeakerModel* and Vorp::SpeakerModel* are two different types.
    qRegisterMetaType<SpeakersModeModel*>("SpeakersModeModel*");
    qRegisterMetaType<SpeakerListModel*>("SpeakerListModel*");
    qRegisterMetaType<SpeakerModel*>("SpeakerModel*");
    qRegisterMetaType<GroupModel*>("GroupModel*");
    qRegisterMetaType<MixerModel*>("MixerModel*");
    qRegisterMetaType<ApplicationState*>("ApplicationState*");
    qRegisterMetaType<MixerChModel*>("MixerChModel*");
    qRegisterMetaType<MasterChModel*>("MasterChModel*");
    qRegisterMetaType<AuxMasterModel*>("AuxMasterModel*");
    qRegisterMetaType<MixerConnect*>("MixerConnect*");
    qRegisterMetaType<EqModel*>("EqModel*");
    qRegisterMetaType<GroupsModel*>("GroupsModel*");
    qRegisterMetaType<ViewGroupModel*>("ViewGroupModel*");
    qRegisterMetaType<PairModel*>("PairModel*");
    qRegisterMetaType<GraphicEQModel*>("GraphicEQModel*");
    // A repeat of the same type and name gets the id of the first registration and changes
    // nothing.
    qRegisterMetaType<EqModel*>("EqModel*");
    qRegisterMetaType<CompressorModel*>("CompressorModel*");
    qRegisterMetaType<GlobalFXModel*>("GlobalFXModel*");
    qRegisterMetaType<StringPairList*>("StringPairList*");
    qRegisterMetaType<KWDFirmware*>("KWDFirmware*");
    qRegisterMetaType<SpeakerDiagnostics*>("SpeakerDiagnostics*");
    qRegisterMetaType<Preset*>("Preset*");
    qRegisterMetaType<PresetFx*>("PresetFx*");
    // The scene's one player is the context property mediaPlayer.
    qmlRegisterUncreatableType<MediaPlayer>(
        "MediaPlayer", 1, 0, "MediaPlayer", QStringLiteral("Cannot instantiate Media Player type"));
    qRegisterMetaType<LobbySystemDataModel*>("LobbySystemDataModel*");
    qRegisterMetaType<FxModel*>("FxModel*");
}

} // namespace Vorp
