#pragma once

namespace Vexlink3 {

// Where the runners' log texts go: the entry object, which passes them to
// the program's log callback.
class AppMessageSink
{
public:
    virtual void OnMessage(const char* text) = 0;

protected:
    ~AppMessageSink() = default;
};

} // namespace Vexlink3
