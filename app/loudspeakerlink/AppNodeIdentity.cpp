/*
 * Answers the protocol library's questions about the application's own node. Name, node number,
 * GUID and version each have their own once-flag, so threads asking at the same moment wait for
 * one computation and then read a value that no longer changes. The message map is filled during
 * construction.
 */
#include "AppNodeIdentity.h"

#include "shell/ApplicationState.h"
#include "shell/ServiceLocator.h"

#include "wire/Conversions.h"

#include <boost/asio/ip/host_name.hpp>
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

namespace Vexlink3 {

AppNodeIdentity::AppNodeIdentity()
{
    AddSubscriptionMessages(m_map);
}

std::string AppNodeIdentity::GetInterfaceKey(const std::string& name, const std::string& version)
{
    std::ostringstream key;
    key.imbue(std::locale::classic());
    // The width applies to the next output only, so it is set after the underscore: "1.0" prints
    // as 1.00 and is padded to 001.00.
    key << name << '_' << std::setfill('0') << std::setw(6) << std::internal << std::fixed << std::setprecision(2)
        << FromString<double>(version);
    return key.str();
}

std::string AppNodeIdentity::GetName()
{
    std::call_once(m_nameOnce, [this] { m_name = boost::asio::ip::host_name(); });
    return m_name;
}

std::uint16_t AppNodeIdentity::GetNodeNumber()
{
    std::call_once(m_nodeOnce, [this] {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        // The remainder is 0 to 5533, so the difference is -5536 to -3; the cast to 16 bits adds
        // 65536, giving 60000 to 65533.
        m_nodeNumber = static_cast<std::uint16_t>(std::rand() % 5534 - 5536);
    });
    return m_nodeNumber;
}

std::string AppNodeIdentity::GetNode()
{
    return std::to_string(GetNodeNumber());
}

std::array<std::uint8_t, 16> AppNodeIdentity::GetGuid()
{
    std::call_once(m_guidOnce, [this] {
        const boost::uuids::uuid guid = boost::uuids::random_generator()();
        std::memcpy(m_guid.data(), guid.data, m_guid.size());
    });
    return m_guid;
}

std::string AppNodeIdentity::GetFirmwareVersion()
{
    // Runs once whatever it finds: without a locator or application state the version stays empty.
    std::call_once(m_versionOnce, [this] {
        const Vorp::ServiceLocator* locator = Vorp::ServiceLocator::instance();
        if (locator != nullptr && locator->applicationState() != nullptr)
            m_firmwareVersion = locator->applicationState()->appVersion().toStdString();
    });
    return m_firmwareVersion;
}

void AppNodeIdentity::GiveMessageMap(ICombineMessageSignalMaps& combiner)
{
    for (const MessageSignalMapItem& item : m_map.GetItems())
        combiner.AddItem(item);
}

} // namespace Vexlink3
