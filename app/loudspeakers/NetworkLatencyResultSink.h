#pragma once

#include <QtCore/QPointer>

#include <cstdint>
#include <vector>

namespace Vorp {

class SpeakerModel;

// One loudspeaker's request-to-reply times in milliseconds, 0 where the
// library has none.
struct LatencyStatistics
{
    QPointer<SpeakerModel> speaker;
    std::uint64_t medianMs = 0;
    std::uint64_t maximumMs = 0;
};

// Where a latency test's figures go, on the user-interface thread.
class INetworkLatencyResultSink
{
public:
    virtual void reportLatencies(const std::vector<LatencyStatistics>& entries) = 0;

protected:
    ~INetworkLatencyResultSink() = default;
};

// Writes the figures into the loudspeaker models; a loudspeaker gone
// meanwhile is passed over.
class NetworkLatencyResultSink final : public INetworkLatencyResultSink
{
public:
    void reportLatencies(const std::vector<LatencyStatistics>& entries) override;
};

} // namespace Vorp
