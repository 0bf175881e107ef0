#pragma once

#include "entry/AppMessageSink.h"
#include "services/CommandInterfaceModel.h"

#include <string>

namespace Vexlink3 {

// The log text of a call: the header, one tab-indented "key value" line per
// argument, then an empty line.
inline std::string CallLogText(const std::string& header, const std::vector<MessageField>& arguments)
{
    std::string text = header;
    for (const MessageField& argument : arguments)
        text += "\t" + argument.key + " " + argument.value + "\n";
    return text + "\n";
}

// A device's default command interface: a call is only logged.
class LoggingCommandInterface : public ICommandInterface
{
public:
    LoggingCommandInterface(AppMessageSink* sink, std::string name, std::string version, std::string header)
        : m_sink(sink)
        , m_name(std::move(name))
        , m_version(std::move(version))
        , m_header(std::move(header))
    { }
    std::string GetInterfaceName() override { return m_name; }
    std::string GetInterfaceVersion() override { return m_version; }
    void Execute(const std::vector<MessageField>& arguments) override
    {
        if (m_sink != nullptr)
            m_sink->OnMessage(CallLogText(m_header, arguments).c_str());
    }

private:
    AppMessageSink* m_sink;
    std::string m_name;
    std::string m_version;
    std::string m_header;
};

} // namespace Vexlink3
