#pragma once

#include "core/NetworkingLink.h"

#include <array>
#include <map>
#include <utility>
#include <vector>

namespace QuillonAppTest {

// The application object's live link as a test scripts it: a command facade,
// connections by device number, and a record of the restarts asked for.
class ScriptedLink : public Vorp::NetworkingLink
{
public:
    Vexlink3::IVexlinkCommandResponse* GetCommandResponse() override { return commands; }
    Vexlink3::ConnectionHandle GetConnectionHandle(std::uint32_t deviceNumber) override
    {
        const auto found = connections.find(deviceNumber);
        return found != connections.end() ? found->second : Vexlink3::ConnectionHandle();
    }
    Vexlink3::CVexlink3DLL* GetCVexlink3DLL() override { return nullptr; }
    // -1 stands for a stop, other values for a start after that many ms.
    void StartNetworking(int msec) override { networking.push_back(msec); }
    void StopNetworking() override { networking.push_back(-1); }
    // Polling of meters as (start, GUID).
    void StartPolling(const std::array<std::uint8_t, 16>& guid, const std::string*) override
    {
        polling.emplace_back(true, guid);
    }
    void StopPolling(const std::array<std::uint8_t, 16>& guid, const std::string*) override
    {
        polling.emplace_back(false, guid);
    }

    Vexlink3::IVexlinkCommandResponse* commands = nullptr;
    std::map<std::uint32_t, Vexlink3::ConnectionHandle> connections;
    std::vector<int> networking;
    std::vector<std::pair<bool, std::array<std::uint8_t, 16>>> polling;
};

} // namespace QuillonAppTest
