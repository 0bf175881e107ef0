/*
 * Keeps connection contexts in a map keyed by handle and serves them through the provider
 * interface. The test fills the map with Add and SetRemote, which create a missing entry; the
 * overriding methods only look entries up, so a handle the test never declared stays unknown.
 * Readers get copies, so a change has to go through the setters.
 */
#pragma once

#include "context/ConnectionContext.h"

#include <map>

namespace Vexlink3Test {

// A connection-context provider as a device runner keeps one: per known
// connection its current folder and acknowledgement flag.
class ContextTable : public Vexlink3::IConnectionContextProvider
{
public:
    // Adding a known connection again replaces its folder and flag but keeps the remote set by
    // SetRemote. The folder is a plain pointer that is never deleted here, so it must outlive its
    // use.
    void Add(Vexlink3::ConnectionHandle connection, Vexlink3::Folder* folder, bool ack = true)
    {
        Vexlink3::ConnectionContext& context = m_contexts[connection];
        context.connection.connection = connection;
        context.currentFolder = folder;
        context.ackEnabled = ack ? 1 : 0;
    }
    void SetRemote(Vexlink3::ConnectionHandle connection, const Vexlink3::NetworkInfo& remote)
    {
        m_contexts[connection].connection.remote = remote;
    }
    Vexlink3::ConnectionContext GetConnectionContext(Vexlink3::ConnectionHandle connection) override
    {
        auto it = m_contexts.find(connection);
        return it == m_contexts.end() ? Vexlink3::SharedEmptyContext() : it->second;
    }
    std::vector<Vexlink3::ConnectionContext> GetConnectionContexts() override
    {
        std::vector<Vexlink3::ConnectionContext> contexts;
        for (const auto& entry : m_contexts)
            contexts.push_back(entry.second);
        return contexts;
    }
    bool SetCurrentFolder(Vexlink3::ConnectionHandle connection, Vexlink3::Folder* folder) override
    {
        // An unknown connection yields false; operator[] would create an entry for it instead.
        auto it = m_contexts.find(connection);
        if (it == m_contexts.end())
            return false;
        it->second.currentFolder = folder;
        return true;
    }
    bool SetAckEnabled(Vexlink3::ConnectionHandle connection, bool enabled) override
    {
        auto it = m_contexts.find(connection);
        if (it == m_contexts.end())
            return false;
        it->second.ackEnabled = enabled ? 1 : 0;
        return true;
    }
    bool IsAckEnabled(Vexlink3::ConnectionHandle connection) override
    {
        auto it = m_contexts.find(connection);
        return it != m_contexts.end() && it->second.ackEnabled != 0;
    }

private:
    std::map<Vexlink3::ConnectionHandle, Vexlink3::ConnectionContext> m_contexts;
};

} // namespace Vexlink3Test
