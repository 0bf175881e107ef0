/*
 * Remembers which Gets went out without Format and corrects their replies, with one mutex guarding
 * both the open connections and their paths. A connection must be opened before its paths are
 * noted, and forgetting it drops both.
 */
#include "services/GetsWithoutFormat.h"

#include "wire/Message.h"

namespace Vexlink3 {

void GetsWithoutFormat::Opened(ConnectionHandle connection)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open.insert(connection);
}

void GetsWithoutFormat::Note(ConnectionHandle connection, const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_open.count(connection) != 0)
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
        // Removes the emptied set, so a connection with no waiting Get takes no entry.
        if (paths->second.empty())
            m_paths.erase(paths);
    }
    const std::string* format = reply.GetValue("Format");
    if (format == nullptr || reply.GetValue("Value") != nullptr)
        return;
    // Copied before the reply changes, as format may point into it. With path "a/b" noted, a reply
    // with Format "5" and no Value ends with Value "5" and no Format.
    const std::string value = *format;
    reply.SetValue("Value", value);
    reply.RemoveValue("Format");
}

void GetsWithoutFormat::Forget(ConnectionHandle connection)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open.erase(connection);
    m_paths.erase(connection);
}

std::size_t GetsWithoutFormat::Held() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::size_t held = 0;
    for (const auto& paths : m_paths)
        held += paths.second.size();
    return held;
}

} // namespace Vexlink3
