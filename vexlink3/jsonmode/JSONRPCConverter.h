#pragma once

#include "jsonmode/IJSONMessageInfo.h"
#include "transport/IVexlinkLibrary.h"
#include "wire/IProtocol.h"

#include <json/value.h>

#include <string>

namespace Vexlink3 {

// Turns the JSON-RPC 2.0 objects of one document into caret lines, handed to
// the protocol as received lines, and outgoing lines into JSON-RPC objects.
class JSONRPCConverter
{
public:
    JSONRPCConverter(IProtocol& protocol, IVexlinkLibrary* library, bool arrivedOverTcp)
        : m_protocol(protocol)
        , m_library(library)
        , m_arrivedOverTcp(arrivedOverTcp)
    { }

    // Parses the document; a malformed one is answered with a -32700 error
    // object. A value of the wrong type raises Json::LogicError.
    void HandleJSON(ConnectionHandle connection, const std::string& text, IJSONMessageInfo& info);

    static std::string ToJSON(const std::string& line, const IJSONMessageInfo& info);
    // The caret line of one JSON-RPC object; empty when it gives none.
    static std::string ToLine(const Json::Value& object, IJSONMessageInfo& info);

private:
    void Process(ConnectionHandle connection, const Json::Value& value, IJSONMessageInfo& info);

    IProtocol& m_protocol;
    IVexlinkLibrary* m_library;
    bool m_arrivedOverTcp;
};

} // namespace Vexlink3
