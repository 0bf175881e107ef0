/*
 * Maps keys made from an interface's name and version to command objects, and lets each connection
 * bind its own alias names to those objects. An alias can only be added for an interface that
 * FindInterface returns, and unregistering an interface also drops the aliases that point to it.
 * One non-recursive mutex guards both maps, so methods that take it are called before locking, not
 * under the lock. The objects are held as plain pointers and must stay alive while they are
 * registered or bound.
 */
#include "services/CommandInterfaceModel.h"

#include "services/MyException.h"
#include "wire/Conversions.h"

namespace Vexlink3 {

namespace {

// Called from the initializer list, so a null provider throws before the model exists and later
// calls need no check.
IInterfaceKeyProvider* RequireProvider(IInterfaceKeyProvider* provider)
{
    if (provider == nullptr)
        throw MyException("CommandInterfaceModel: No key provider.");
    return provider;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return ToLowerClassic(a) == ToLowerClassic(b);
}

} // namespace

CommandInterfaceModel::CommandInterfaceModel(IInterfaceKeyProvider* keyProvider)
    : m_keyProvider(RequireProvider(keyProvider))
{ }

// Takes no lock, so it can run while m_mutex is held. The key provider and the interface are then
// called under that lock and must not call back into the model's locking methods.
std::string CommandInterfaceModel::GetKey(ICommandInterface& commandInterface)
{
    return m_keyProvider->GetInterfaceKey(commandInterface.GetInterfaceName(), commandInterface.GetInterfaceVersion());
}

void CommandInterfaceModel::RegisterInterface(ICommandInterface* commandInterface)
{
    if (commandInterface == nullptr)
        return;
    // Takes m_mutex itself, so it has to finish before the lock below is taken. Registering an
    // object again therefore also drops the aliases bound to it.
    UnregisterInterface(commandInterface);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_interfaces[GetKey(*commandInterface)] = commandInterface;
}

void CommandInterfaceModel::UnregisterInterface(ICommandInterface* commandInterface)
{
    if (commandInterface == nullptr)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto entry = m_interfaces.find(GetKey(*commandInterface));
    // Equal keys are promised for equal names and versions, but different names are not promised
    // different keys, so the name is compared as well.
    if (entry == m_interfaces.end()
        || !EqualNoCase(entry->second->GetInterfaceName(), commandInterface->GetInterfaceName()))
        return;
    m_interfaces.erase(entry);
    // The aliases of every connection are searched, since one interface can be bound by several
    // peers and under several names.
    for (auto record = m_aliases.begin(); record != m_aliases.end();) {
        std::map<std::string, AliasEntry>& aliases = record->second.aliases;
        for (auto alias = aliases.begin(); alias != aliases.end();) {
            if (alias->second.commandInterface == commandInterface)
                alias = aliases.erase(alias);
            else
                ++alias;
        }
        // A connection without aliases keeps no record; RemoveAlias holds to the same rule.
        if (aliases.empty())
            record = m_aliases.erase(record);
        else
            ++record;
    }
}

ICommandInterface* CommandInterfaceModel::FindInterface(const std::string* name, const std::string* version)
{
    if (name == nullptr || version == nullptr)
        return nullptr;
    const std::string key = m_keyProvider->GetInterfaceKey(*name, *version);
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto entry = m_interfaces.find(key);
    // The key is computed anew from the object, so an interface whose name or version has changed
    // since it was registered is not found under its old key.
    if (entry == m_interfaces.end() || GetKey(*entry->second) != key)
        return nullptr;
    return entry->second;
}

bool CommandInterfaceModel::AddAlias(ConnectionHandle connection, const std::string* aliasName,
    const std::string* defaultArgs, const std::string* interfaceName, const std::string* interfaceVersion)
{
    if (aliasName == nullptr || interfaceName == nullptr)
        return false;
    // The lookup comes before the removal, so a failed call leaves an existing alias of that name
    // in place. A null version also ends here, as FindInterface returns null for it.
    ICommandInterface* found = FindInterface(interfaceName, interfaceVersion);
    if (found == nullptr)
        return false;
    RemoveAlias(connection, aliasName);
    std::lock_guard<std::mutex> lock(m_mutex);
    ConnectionAliases& record = m_aliases[connection];
    record.connection = connection;
    // The map key is lower-cased while the entry keeps the spelling given, so "Go" is found as
    // "GO" but listed as "Go". Null default arguments are stored as an empty string.
    record.aliases[ToLowerClassic(*aliasName)]
        = AliasEntry { *aliasName, defaultArgs != nullptr ? *defaultArgs : std::string(), found };
    return true;
}

// Returns the interface the alias was bound to, or null when there was no such alias.
ICommandInterface* CommandInterfaceModel::RemoveAlias(ConnectionHandle connection, const std::string* aliasName)
{
    if (aliasName == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto record = m_aliases.find(connection);
    if (record == m_aliases.end())
        return nullptr;
    const auto entry = record->second.aliases.find(ToLowerClassic(*aliasName));
    if (entry == record->second.aliases.end() || !EqualNoCase(entry->second.aliasName, *aliasName))
        return nullptr;
    ICommandInterface* removed = entry->second.commandInterface;
    record->second.aliases.erase(entry);
    if (record->second.aliases.empty())
        m_aliases.erase(record);
    return removed;
}

AliasEntry CommandInterfaceModel::FindAlias(ConnectionHandle connection, const std::string* aliasName)
{
    if (aliasName == nullptr)
        return {};
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto record = m_aliases.find(connection);
    if (record == m_aliases.end())
        return {};
    const auto entry = record->second.aliases.find(ToLowerClassic(*aliasName));
    if (entry == record->second.aliases.end() || !EqualNoCase(entry->second.aliasName, *aliasName))
        return {};
    // The entry is returned as a copy, so later changes to the alias do not reach the caller.
    return entry->second;
}

void CommandInterfaceModel::RemoveConnection(ConnectionHandle connection)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_aliases.erase(connection);
}

bool CommandInterfaceModel::IsAliasHeld(const std::string& aliasName)
{
    const std::string key = ToLowerClassic(aliasName);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& record : m_aliases) {
        if (record.second.aliases.count(key) != 0)
            return true;
    }
    return false;
}

std::vector<AliasInfo> CommandInterfaceModel::GetAliases(ConnectionHandle connection)
{
    std::vector<AliasInfo> rows;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto record = m_aliases.find(connection);
    if (record == m_aliases.end())
        return rows;
    // Rows come in the order of the lower-cased alias names. The interface name and version are
    // asked from the object at this moment, not stored with the alias.
    for (const auto& entry : record->second.aliases) {
        const AliasEntry& alias = entry.second;
        rows.push_back({ alias.aliasName, alias.defaultArgs, alias.commandInterface->GetInterfaceName(),
            alias.commandInterface->GetInterfaceVersion() });
    }
    return rows;
}

// The list is a snapshot in key order; later registrations do not change it.
std::vector<ICommandInterface*> CommandInterfaceModel::GetInterfaces()
{
    std::vector<ICommandInterface*> interfaces;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& entry : m_interfaces)
        interfaces.push_back(entry.second);
    return interfaces;
}

} // namespace Vexlink3
