#pragma once

#include "jsonmode/IJSONMessageInfo.h"
#include "transport/ConnectionHandle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vexlink3 {

// A text block may announce 16 MiB.
constexpr std::uint64_t MaxBlockSize = 16 * 1024 * 1024;

// One pending text-block transfer of one connection.
class TextBlockReceiver final : public IJSONMessageInfo
{
public:
    TextBlockReceiver(ConnectionHandle connection, std::uint64_t expected)
        : connection(connection)
        , expected(expected)
    { }

    bool IsProcessingJSON() const override { return busy; }
    std::string GetId() const override { return id; }
    void SetId(const Json::Value& value) override;

    std::uint64_t Remaining() const { return expected > text.size() ? expected - text.size() : 0; }

    ConnectionHandle connection;
    std::string text;
    std::uint64_t expected;
    bool busy = false;
    std::string id;
};

// One pending binary-block transfer of one connection.
struct BinaryBlockReceiver
{
    std::uint64_t Remaining() const { return expected > bytes.size() ? expected - bytes.size() : 0; }

    ConnectionHandle connection;
    std::vector<std::uint8_t> bytes;
    std::uint64_t expected = 0;
};

} // namespace Vexlink3
