#pragma once

#include "dispatch/ICombineMessageSignalMaps.h"
#include "dispatch/MessageSignalMap.h"
#include "facade/AppProducerConsumer.h"
#include "services/DiscoResponder.h"
#include "services/FolderModificationService.h"
#include "services/SubscriptionSignalSet.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>

namespace Vexlink3Test {

// The library interfaces an embedding application implements, answered as
// the application does: class "VYDE", a node number drawn from 60000 to
// 65533, a random GUID, the eight subscription messages in its own map, and
// interface keys that read the version as a number. The host name and the
// version text are the test's.
class FakeApplicationInterfaces : public Vexlink3::IAppDiscoInfoProvider,
                                  public Vexlink3::IInterfaceKeyProvider,
                                  public Vexlink3::IModifyStorage,
                                  public Vexlink3::SubscriptionSignalSet,
                                  public Vexlink3::IGiveMessageMapToMessageReceiver
{
public:
    explicit FakeApplicationInterfaces(std::string name = "test-host", std::string firmwareVersion = "0.0.0")
        : m_name(std::move(name))
        , m_firmwareVersion(std::move(firmwareVersion))
        , m_node(std::to_string(std::uniform_int_distribution<int>(60000, 65533)(m_random)))
    {
        // A version-4 GUID from the fixture's own generator.
        std::uniform_int_distribution<int> byte(0, 255);
        for (std::uint8_t& b : m_guid)
            b = static_cast<std::uint8_t>(byte(m_random));
        m_guid[6] = static_cast<std::uint8_t>((m_guid[6] & 0x0F) | 0x40);
        m_guid[8] = static_cast<std::uint8_t>((m_guid[8] & 0x3F) | 0x80);
        AddSubscriptionMessages(m_map);
    }

    std::string GetClassname() override { return "VYDE"; }
    std::string GetName() override { return m_name; }
    std::string GetNode() override { return m_node; }
    std::string GetDeviceState() override { return "Running"; }
    std::array<std::uint8_t, 16> GetGuid() override { return m_guid; }
    std::string GetFirmwareVersion() override { return m_firmwareVersion; }

    std::string GetInterfaceKey(const std::string& name, const std::string& version) override
    {
        char number[32];
        std::snprintf(number, sizeof number, "_%06.2f", std::strtod(version.c_str(), nullptr));
        return name + number;
    }

    // Such requests get no reply from the application.
    void ModifyValue(Vexlink3::MessageSignalData&) override { }
    void AddElement(Vexlink3::MessageSignalData&) override { }
    void RemoveElement(Vexlink3::MessageSignalData&) override { }

    void GiveMessageMap(Vexlink3::ICombineMessageSignalMaps& combiner) override
    {
        for (const Vexlink3::MessageSignalMapItem& item : m_map.GetItems())
            combiner.AddItem(item);
    }

    const Vexlink3::MessageSignalMap& GetMap() const { return m_map; }

private:
    std::string m_name;
    std::string m_firmwareVersion;
    std::mt19937 m_random { std::random_device()() };
    std::string m_node;
    std::array<std::uint8_t, 16> m_guid {};
    Vexlink3::MessageSignalMap m_map;
};

// The embedding application as the client side expects it: the interfaces
// above, and wanted nodes of the class prefix "VKTKWD".
class FakeApplication : public Vexlink3::AppProducerConsumer, public FakeApplicationInterfaces
{
public:
    bool IsWantedClass(
        const std::string* classname, const Vexlink3::ConnectionGuid&, Vexlink3::MessageSignalData&) override
    {
        return classname != nullptr && classname->rfind("VKTKWD", 0) == 0;
    }
    bool IsDiscoReply(Vexlink3::MessageSignalData& data) override
    {
        return AppProducerConsumer::IsDiscoReply(data) && data.GetMessage()->GetValue("Classname") != nullptr;
    }
};

} // namespace Vexlink3Test
