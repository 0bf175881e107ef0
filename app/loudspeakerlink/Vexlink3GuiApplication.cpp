#include "Vexlink3GuiApplication.h"

#include "FrameworkStartStop.h"
#include "laws/TundraControlLaws.h"
#include "laws/VantorControlLaws.h"
#include "laws/vqmControlLaws.h"

namespace Vexlink3 {

Vexlink3GuiApplication::Vexlink3GuiApplication(int& argc, char** argv, ShutdownCallback shutdown)
    : QApplication(argc, argv)
    , m_shutdown(shutdown)
{
    connect(this, &QCoreApplication::aboutToQuit, this, &Vexlink3GuiApplication::quitSlot);

    TQ2::initialize();
    TQ2::registerTundraControlLaws();
    TQ2::registerVantorControlLaws();
    TQ2::registerVqmControlLaws();
}

IVexlinkCommandResponse* Vexlink3GuiApplication::GetCommandResponse()
{
    return nullptr;
}

ConnectionHandle Vexlink3GuiApplication::GetConnectionHandle(std::uint32_t)
{
    return ConnectionHandle();
}

CVexlink3DLL* Vexlink3GuiApplication::GetCVexlink3DLL()
{
    return nullptr;
}

void Vexlink3GuiApplication::StartNetworking(int) { }

void Vexlink3GuiApplication::StopNetworking()
{
    emit closingNetworking();
}

void Vexlink3GuiApplication::quitSlot()
{
    emit closingVexlink3();
    StopNetworking();
    TQ2::shutdown();
    if (m_shutdown == nullptr)
        return;
    try {
        m_shutdown();
    } catch (...) { }
}

} // namespace Vexlink3
