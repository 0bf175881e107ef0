#pragma once

#include "../core/ScriptedLink.h"
#include "loudspeakerlink/DeviceFactory.h"
#include "loudspeakerlink/WaypostInformation.h"
#include "loudspeakers/SpeakersModeModel.h"
#include "shell/ApplicationState.h"
#include "shell/FileService.h"
#include "shell/ServiceLocator.h"

#include "FrameworkStartStop.h"
#include "core/SystemFileWriter.h"
#include "laws/TundraControlLaws.h"
#include "laws/VantorControlLaws.h"
#include "laws/vqmControlLaws.h"
#include "objects/Device.h"
#include "objects/Node.h"
#include "objects/VD.h"
#include "objects/VexObject.h"
#include "statevariables/SVBase.h"
#include "values/GlobalAddress.h"

#include <memory>
#include <string>
#include <vector>

namespace QuillonAppTest {

// The framework started as the application object starts it, the embedded
// descriptions loaded, the loudspeaker models not being edited (so values
// go to and come from the loudspeakers), and a locator whose live link the
// user scripts: no facade and no connection until given.
struct LoadedLoudspeakers
{
    LoadedLoudspeakers()
    {
        TQ2::initialize();
        TQ2::registerTundraControlLaws();
        TQ2::registerVantorControlLaws();
        TQ2::registerVqmControlLaws();
        information.loadDeviceDescriptions();
        speakers.setEditSpeakers(false);
        locator.setNetworkingLink(&link);
        state.clearDirty();
    }
    ~LoadedLoudspeakers()
    {
        // Loudspeaker models let go of the devices before they go.
        speakers.deleteSpeakerModels();
        devices.clear();
        TQ2::shutdown();
    }
    LoadedLoudspeakers(const LoadedLoudspeakers&) = delete;
    LoadedLoudspeakers& operator=(const LoadedLoudspeakers&) = delete;

    // A device of the product's design, owned here.
    TQ2::Device* createDevice(const char* productClass, const char* name = "")
    {
        devices.emplace_back(information.createDevice(name, productClass));
        return devices.back().get();
    }

    static TQ2::SVBase& sv(TQ2::Device* device, const char* object, const char* name)
    {
        TQ2::VD* vd = device->getNode().getVD(0, TQ2::internalRequester);
        TQ2::VexObject* found = vd->getChild(TQ2::VexString(object), TQ2::internalRequester, true);
        return *found->getSV(found->getSVId(name, TQ2::internalRequester, true), TQ2::internalRequester);
    }

    Vorp::DeviceFactory factory;
    Vorp::WaypostInformation information { &factory };
    Vorp::SystemFileWriter fileWriter;
    Vorp::SpeakersModeModel speakers { &information, fileWriter };
    Vorp::FileService fileService { &speakers, fileWriter };
    Vorp::ApplicationState state { &speakers, &fileService };
    Vorp::ServiceLocator locator { nullptr, nullptr, &speakers, &state, &fileService, fileWriter };
    ScriptedLink link;
    std::vector<std::unique_ptr<TQ2::Device>> devices;
};

} // namespace QuillonAppTest
