#pragma once

#include "transport/ConnectionHandle.h"

#include <json/value.h>

#include <string>

namespace Vexlink3 {

// What the send path needs of a JSON-RPC document being processed.
class IJSONMessageInfo
{
public:
    virtual bool IsProcessingJSON() const = 0;
    virtual std::string GetId() const = 0;
    // Keeps the text of a number or string id; any other value clears it.
    virtual void SetId(const Json::Value& id) = 0;

protected:
    ~IJSONMessageInfo() = default;
};

class IJSONModeConverter
{
public:
    // True, with info set, while a JSON-RPC document of the connection is processed.
    virtual bool GetJSONMessageInfo(ConnectionHandle connection, IJSONMessageInfo*& info) = 0;
    // The JSON-RPC text of an outgoing caret line.
    virtual std::string ToJSON(const std::string& line, const IJSONMessageInfo& info) = 0;

protected:
    ~IJSONModeConverter() = default;
};

} // namespace Vexlink3
