#pragma once

#include "LoadedLoudspeakers.h"
#include "RecordingDirectory.h"
#include "RecordingGUIDConnection.h"
#include "loudspeakerlink/GuiAppProducerConsumer.h"
#include "loudspeakerlink/MarshalQueue.h"
#include "loudspeakerlink/NodeStateApplier.h"
#include "loudspeakerlink/Vexlink3ConsoleExtension.h"

#include "scripting/Console.h"
#include "wire/Conversions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuillonAppTest {

// The link without sockets: the producer-consumer fed as the library's io
// thread feeds it, the queue, and the user-interface side applying what was
// queued to mirrored devices, with the descriptions of the real loudspeakers.
class MirrorFixture : public testing::Test, public LoadedLoudspeakers
{
protected:
    using ConnectionGuid = Vexlink3::ConnectionGuid;
    using ConnectionHandle = Vexlink3::ConnectionHandle;

    MirrorFixture()
    {
        extension.CreateOwnDevice(1, 60001, "host");
        queue.open();
        producer.SetGUIDConnection(&library);
        applier.setLibrary(&library);
        applier.setDirectory(&directory);
    }
    ~MirrorFixture() override { applier.closeAll(); }

    static std::string guidText(int n)
    {
        char text[40];
        std::snprintf(text, sizeof text, "5e1f0000-0000-4000-8000-%012d", n);
        return text;
    }
    static ConnectionGuid guidOf(int n)
    {
        ConnectionGuid guid;
        ConnectionGuid::Parse(guidText(n), guid);
        return guid;
    }

    // A host of its own for node n.
    static std::string addressOf(int n)
    {
        return "10.0." + std::to_string(n / 250) + "." + std::to_string(n % 250 + 1);
    }

    static Vexlink3::Disco disco(const std::string& guid, const char* classname, const char* name = nullptr,
        const std::string& address = "10.0.0.5")
    {
        Vexlink3::Disco disco;
        Vexlink3::Message& message = disco;
        message.SetValue("Guid", guid);
        message.SetValue("IP", address);
        message.SetValue("Port", "3804");
        message.SetValue("MAC", "00:11:22:33:44:55");
        message.SetValue("FirmwareVersion", "2.0.1");
        if (classname != nullptr)
            message.SetValue("Classname", classname);
        if (name != nullptr)
            message.SetValue("Name", name);
        message.SetReply();
        return disco;
    }

    // The library hands the producer-consumer a message.
    void receive(const Vexlink3::Message& message, ConnectionHandle connection = ConnectionHandle(), bool tcp = true)
    {
        Vexlink3::MessageSignalData data(connection, tcp, message.GetName(), message.Clone(), nullptr);
        producer.OnSignal(data);
    }

    // A discovery answer arrives in a datagram from sender (its claimed
    // address unless given), as the library delivers one.
    void receiveDatagram(const Vexlink3::Disco& answer, const std::string& sender = "")
    {
        library.scriptDatagramSender(Vexlink3::ParseIPv4(sender.empty() ? *answer.GetValue("IP") : sender));
        receive(answer, ConnectionHandle(), false);
        library.scriptDatagramSender(std::nullopt);
    }

    // A loudspeaker answers discovery from its host (one of its own unless
    // given) and its connection opens.
    ConnectionHandle connectNode(
        int n, const char* classname = "VKTKWD312", const char* name = nullptr, const std::string& address = "")
    {
        const ConnectionHandle connection = ConnectionHandle::Next();
        library.scriptConnectToNode(connection);
        receiveDatagram(disco(guidText(n), classname, name, address.empty() ? addressOf(n) : address));
        producer.OnNodeDiscovered(connection);
        return connection;
    }

    void drain()
    {
        Vexlink3::MarshalItem item;
        while (queue.take(item))
            applier.apply(item);
    }

    // The text of a state variable of a mirrored loudspeaker's device.
    std::string svText(int n, const char* object, const char* name)
    {
        TQ2::Device* device = directory.devices.at(QUuid(QString::fromStdString(guidText(n))));
        return sv(device, object, name).getText(TQ2::internalRequester, {}, true);
    }

    Vexlink3::Vexlink3ConsoleExtension extension;
    Vexlink3::MarshalQueue queue;
    RecordingGUIDConnection library;
    Vexlink3::GuiAppProducerConsumer producer { queue };
    std::uint32_t deviceCounter = 1;
    Vexlink3::NodeStateApplier applier { extension, [this] { return ++deviceCounter; } };
    RecordingDirectory directory { &information };
};

} // namespace QuillonAppTest
