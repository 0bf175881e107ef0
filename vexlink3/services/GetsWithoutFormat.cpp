#include "services/GetsWithoutFormat.h"

#include "wire/Message.h"

namespace Vexlink3 {

void GetsWithoutFormat::Note(ConnectionHandle connection, const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_paths[connection].insert(path);
}

void GetsWithoutFormat::Read(ConnectionHandle connection, Message& reply)
{
    const std::string* path = reply.GetValue("Path");
    if (path == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto paths = m_paths.find(connection);
        if (paths == m_paths.end() || paths->second.erase(*path) == 0)
            return;
        if (paths->second.empty())
            m_paths.erase(paths);
    }
    const std::string* format = reply.GetValue("Format");
    if (format == nullptr || reply.GetValue("Value") != nullptr)
        return;
    const std::string value = *format;
    reply.SetValue("Value", value);
    reply.RemoveValue("Format");
}

void GetsWithoutFormat::Forget(ConnectionHandle connection)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_paths.erase(connection);
}

} // namespace Vexlink3
