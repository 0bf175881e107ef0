#pragma once

#include "dispatch/IReportInterface.h"
#include "queue/WrittenLine.h"
#include "transport/ConnectionHandle.h"
#include "wire/IParser.h"
#include "wire/Message.h"

#include <string>

namespace Vexlink3 {

// How the services write and send their messages.
class IBuildSendMessages
{
public:
    // A request goes through the command queue, a reply at once; with a
    // responder offering JSON mode, a reply to a JSON-RPC request goes back
    // in JSON. False when the message cannot travel as one line.
    virtual bool Send(ConnectionHandle connection, const Message& message, bool asRequest, const IParser& parser,
        IReportInterface* responder)
        = 0;
    virtual std::string WriteMessage(const Message& message, bool asRequest, const IParser& parser) = 0;
    // Sends a line already written the way Send sends one that needs no JSON:
    // one line shared by many receivers.
    virtual void SendWritten(ConnectionHandle connection, const WrittenLine& line, bool asRequest) = 0;
    virtual void SendError(ConnectionHandle connection, const std::string& errorText, const std::string& originalText)
        = 0;
    // Sends at once, also in request form: lines that nobody answers (batch
    // framing, block markers) must not wait in the command queue.
    virtual bool SendUnqueued(
        ConnectionHandle connection, const Message& message, bool asRequest, const IParser& parser)
        = 0;

protected:
    ~IBuildSendMessages() = default;
};

} // namespace Vexlink3
