#pragma once

#include "UserFolders.h"
#include "loudspeakerlink/Vexlink3GuiApplication.h"

#include "QuillonResources.h"

#include <memory>
#include <string>
#include <vector>

namespace QuillonAppTest {

// The program's application object, made by a test as the entry function
// makes it, with the adapter named on its command line, in user folders of
// the test's own. It quits as the program does when the test ends.
struct OwnApplication
{
    explicit OwnApplication(const char* adapterName)
        : arguments { "quillon", adapterName }
        , argv { arguments[0].data(), arguments[1].data(), nullptr }
    {
        isolateUserFolders();
        application = std::make_unique<Vexlink3::Vexlink3GuiApplication>(argc, argv.data(), nullptr);
        Vorp::initResources();
    }
    ~OwnApplication()
    {
        application->quitSlot();
        application.reset();
    }
    OwnApplication(const OwnApplication&) = delete;
    OwnApplication& operator=(const OwnApplication&) = delete;

    Vexlink3::Vexlink3GuiApplication* operator->() const { return application.get(); }

    std::vector<std::string> arguments;
    int argc = 2;
    std::vector<char*> argv;
    std::unique_ptr<Vexlink3::Vexlink3GuiApplication> application;
};

} // namespace QuillonAppTest
