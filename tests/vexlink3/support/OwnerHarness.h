#pragma once

#include "owner/VexlinkLibraryOwner.h"
#include "queue/CommandQueue.h"

#include "PacketFeeder.h"
#include "RecordingLibrary.h"

#include <string>
#include <vector>

namespace Vexlink3Test {

// The library owner on a recording runtime, fed a peer's lines as the socket
// layer offers them; services hand it their maps.
class OwnerHarness
{
public:
    using Lines = std::vector<std::string>;

    OwnerHarness()
    {
        owner.Attach(Vexlink3::NetworkInfo(), &library, Vexlink3::TransportAll);
        library.AddStream(peer);
    }
    ~OwnerHarness() { Vexlink3::CommandQueue::ReleaseLibrary(library); }

    // Sends one line and returns the lines sent back on that connection.
    Lines Ask(const std::string& line, Vexlink3::ConnectionHandle from)
    {
        const std::size_t before = library.LinesSentTo(from).size();
        feeder.Feed(from, line + "\n", library.IsStreamConnection(from));
        return Since(from, before);
    }
    Lines Ask(const std::string& line) { return Ask(line, peer); }

    Lines Since(Vexlink3::ConnectionHandle connection, std::size_t before) const
    {
        const Lines all = library.LinesSentTo(connection);
        return Lines(all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end());
    }

    RecordingLibrary library;
    Vexlink3::VexlinkLibraryOwner owner { nullptr, nullptr };
    PacketFeeder<Vexlink3::VexlinkLibraryOwner> feeder { owner };
    Vexlink3::ConnectionHandle peer = Vexlink3::ConnectionHandle::Next();
};

// Records what reaches a signal: the line and whether it was a reply.
class SignalRecorder : public Vexlink3::ISignalObserver<Vexlink3::MessageSignalData>
{
public:
    void OnSignal(Vexlink3::MessageSignalData& data) override
    {
        lines.push_back(data.GetText());
        replies.push_back(data.GetMessage() != nullptr && data.GetMessage()->IsReply());
    }
    std::vector<std::string> lines;
    std::vector<bool> replies;
};

} // namespace Vexlink3Test
