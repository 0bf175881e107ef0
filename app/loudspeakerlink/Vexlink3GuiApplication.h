#pragma once

#include "core/NetworkingLink.h"

#include <QtWidgets/QApplication>

namespace Vexlink3 {

// The program's application object and the client of the protocol library.
// Declared early with what the application state and the locator call:
// networking never starts yet, so there is no facade and no connection.
class Vexlink3GuiApplication : public QApplication, public Vorp::NetworkingLink
{
    Q_OBJECT

public:
    using ShutdownCallback = void (*)();

    Vexlink3GuiApplication(int& argc, char** argv, ShutdownCallback shutdown);

    IVexlinkCommandResponse* GetCommandResponse() override;
    ConnectionHandle GetConnectionHandle(std::uint32_t deviceNumber) override;
    CVexlink3DLL* GetCVexlink3DLL() override;
    void StartNetworking(int msec) override;
    void StopNetworking() override;

signals:
    // Networking stops; the application state goes offline.
    void closingNetworking();
    // The library has started; the application state goes online.
    void startingNetworking();
    // The application quits; the service locator saves the system.
    void closingVexlink3();

private slots:
    void quitSlot();

private:
    ShutdownCallback m_shutdown;
};

} // namespace Vexlink3
