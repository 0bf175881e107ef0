#pragma once

#include "transport/ConnectionHandle.h"
#include "wire/MessageField.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Vexlink3 {

// A command object of the embedding program, which owns it.
class ICommandInterface
{
public:
    virtual std::string GetInterfaceName() = 0;
    virtual std::string GetInterfaceVersion() = 0;
    virtual void Execute(const std::vector<MessageField>& arguments) = 0;

protected:
    ~ICommandInterface() = default;
};

// Equal name and version must give equal keys.
class IInterfaceKeyProvider
{
public:
    virtual std::string GetInterfaceKey(const std::string& name, const std::string& version) = 0;

protected:
    ~IInterfaceKeyProvider() = default;
};

// An entry without an interface stands for a miss.
struct AliasEntry
{
    std::string aliasName;
    std::string defaultArgs;
    ICommandInterface* commandInterface = nullptr;
};

struct ConnectionAliases
{
    ConnectionHandle connection;
    // By lower-cased alias name.
    std::map<std::string, AliasEntry> aliases;
};

// One row of an alias listing.
struct AliasInfo
{
    std::string aliasName;
    std::string defaultArgs;
    std::string interfaceName;
    std::string interfaceVersion;
};

// The registered command interfaces by key and the aliases peers bound to
// them, per connection. Each model keeps its own key provider, so a client
// and a device in one process never compute each other's keys.
class CommandInterfaceModel
{
public:
    // Throws MyException without a key provider.
    explicit CommandInterfaceModel(IInterfaceKeyProvider* keyProvider);

    void RegisterInterface(ICommandInterface* commandInterface);
    void UnregisterInterface(ICommandInterface* commandInterface);
    ICommandInterface* FindInterface(const std::string* name, const std::string* version);
    bool AddAlias(ConnectionHandle connection, const std::string* aliasName, const std::string* defaultArgs,
        const std::string* interfaceName, const std::string* interfaceVersion);
    ICommandInterface* RemoveAlias(ConnectionHandle connection, const std::string* aliasName);
    AliasEntry FindAlias(ConnectionHandle connection, const std::string* aliasName);
    void RemoveConnection(ConnectionHandle connection);
    // Whether any connection holds an alias of the name (letter case aside).
    bool IsAliasHeld(const std::string& aliasName);
    std::vector<AliasInfo> GetAliases(ConnectionHandle connection);
    std::vector<ICommandInterface*> GetInterfaces();
    std::string GetKey(ICommandInterface& commandInterface);

private:
    std::mutex m_mutex;
    std::map<std::string, ICommandInterface*> m_interfaces;
    std::map<ConnectionHandle, ConnectionAliases> m_aliases;
    IInterfaceKeyProvider* m_keyProvider;
};

} // namespace Vexlink3
