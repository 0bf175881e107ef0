#pragma once

#include "dispatch/MessageSignalData.h"

namespace Vexlink3 {

// A reply to send: the request's record and the reply message (both borrowed).
struct ReplyContext
{
    const MessageSignalData& request;
    const Message& reply;
};

// Writes a reply in reply form on the request's connection.
class IResponder
{
public:
    virtual void Respond(const ReplyContext& context) = 0;

protected:
    ~IResponder() = default;
};

} // namespace Vexlink3
