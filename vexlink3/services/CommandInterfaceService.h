/*
 * Declares a service that joins three roles: it observes connection results and messages, exposes
 * the signals on which its messages are raised, and offers send operations towards peers. Aliases
 * live in the model per connection, while names put into the library's map are shared by all
 * connections, which is why ownership of those names is tracked separately. Locator and reply
 * observer are optional raw pointers that must stay valid as long as the service uses them.
 */
#pragma once

#include "dispatch/ICombineMessageSignalMaps.h"
#include "dispatch/IReportInterface.h"
#include "dispatch/MessageSignalMap.h"
#include "services/CommandInterfaceModel.h"
#include "services/FolderLookup.h"
#include "transport/IVexlinkLibrary.h"

#include <set>

namespace Vexlink3 {

// Gives observers access to the message signals without the rest of the service. The pointers
// refer to members of the implementing object, so they end with it. The protected destructor keeps
// callers from deleting through this interface.
class ICommandInterfaceSignals
{
public:
    virtual Signal<MessageSignalData>* GetAddAliasSignal() = 0;
    virtual Signal<MessageSignalData>* GetRemoveAliasSignal() = 0;
    virtual Signal<MessageSignalData>* GetCallSignal() = 0;
    virtual Signal<MessageSignalData>* GetListAliasesSignal() = 0;
    virtual Signal<MessageSignalData>* GetListInterfacesSignal() = 0;

protected:
    ~ICommandInterfaceSignals() = default;
};

// Sending side of the alias messages. Parameters passed as pointers may be null: for a required
// one the call then sends nothing, and for defaultArgs the field is left out.
class ICommandInterfaceService
{
public:
    virtual void SendAddAlias(ConnectionHandle connection, const std::string* interfaceName,
        const std::string* interfaceVersion, const std::string* aliasName, const std::string* defaultArgs)
        = 0;
    virtual void SendRemoveAlias(ConnectionHandle connection, const std::string& aliasName) = 0;
    virtual void SendCall(
        ConnectionHandle connection, const std::string* aliasName, const std::vector<std::string>& arguments)
        = 0;
    virtual void SendListAliases(ConnectionHandle connection) = 0;
    virtual void SendListInterfaces(ConnectionHandle connection) = 0;

protected:
    ~ICommandInterfaceService() = default;
};

// Lets peers bind alias names to the registered command interfaces and call
// them like messages. An alias name becomes a message name of the whole
// library; only entries this service created, and no connection still
// holds, are ever taken out of the library's map again.
class CommandInterfaceService : public ISignalObserver<IVexlinkSignals::ConnectionResult>,
                                public ISignalObserver<MessageSignalData>,
                                public ICommandInterfaceSignals,
                                public ICommandInterfaceService,
                                public IReportInterface,
                                public IGiveMessageMapToMessageReceiver,
                                public FolderLookup
{
public:
    // Counts the aliases of one connection. Rebinding an existing name is still allowed at the
    // limit.
    static constexpr std::size_t MaxAliasesPerConnection = 64;
    // Counts the names in m_ownEntries across all connections. Two connections using the same
    // alias name take up one place, since the key is the lower-cased name.
    static constexpr std::size_t MaxAliasNames = 1024;

    // Throws MyException without a key provider.
    CommandInterfaceService(IVexlinkLibrary& library, IConnectionContextProvider* provider,
        ISignalObserver<MessageSignalData>* replyObserver, IInterfaceKeyProvider* keyProvider,
        IMessageMapLocator* locator, FolderModel* model = nullptr);
    virtual ~CommandInterfaceService();

    // Drops a connection's aliases from the model when the result says it is not connected.
    void OnSignal(IVexlinkSignals::ConnectionResult& result) override;
    // Entry point for requests and replies alike; replies go to the reply observer, requests to
    // one of the Handle methods.
    void OnSignal(MessageSignalData& data) override;

    Signal<MessageSignalData>* GetAddAliasSignal() override { return &m_addAlias; }
    Signal<MessageSignalData>* GetRemoveAliasSignal() override { return &m_removeAlias; }
    Signal<MessageSignalData>* GetCallSignal() override { return &m_call; }
    Signal<MessageSignalData>* GetListAliasesSignal() override { return &m_listAliases; }
    Signal<MessageSignalData>* GetListInterfacesSignal() override { return &m_listInterfaces; }

    void SendAddAlias(ConnectionHandle connection, const std::string* interfaceName,
        const std::string* interfaceVersion, const std::string* aliasName, const std::string* defaultArgs) override;
    void SendRemoveAlias(ConnectionHandle connection, const std::string& aliasName) override;
    void SendCall(
        ConnectionHandle connection, const std::string* aliasName, const std::vector<std::string>& arguments) override;
    void SendListAliases(ConnectionHandle connection) override;
    void SendListInterfaces(ConnectionHandle connection) override;

    // Returns the signal interface as void* for the name "ICommandInterfaceSignals", and null for
    // other names.
    void* GetInterface(const std::string& name) override;
    void GiveMessageMap(ICombineMessageSignalMaps& combiner) override;

    // Passes straight to the model. Aliases can be bound to an interface only when the model finds
    // it; otherwise the peer is told "Interface not found."
    void RegisterInterface(ICommandInterface* commandInterface) { m_model.RegisterInterface(commandInterface); }
    void UnregisterInterface(ICommandInterface* commandInterface) { m_model.UnregisterInterface(commandInterface); }
    std::vector<ICommandInterface*> GetInterfaces() { return m_model.GetInterfaces(); }

private:
    // The handlers expect a non-null request message, which OnSignal has checked before it calls
    // them.
    void HandleAddAlias(MessageSignalData& data);
    void HandleRemoveAlias(MessageSignalData& data);
    void HandleCall(MessageSignalData& data);
    void HandleListAliases(MessageSignalData& data);
    void HandleListInterfaces(MessageSignalData& data);
    // The first required field without a value, answered with an error; false then.
    bool HasRequired(const MessageSignalData& data, std::initializer_list<const char*> fields);
    // Sends a reply to the connection the request came from, using the responder stored in the
    // data.
    void Answer(const MessageSignalData& data, const Message& answer);

    CommandInterfaceModel m_model;
    // May be null, as may the map it returns. Aliases are then still kept in the model, but no
    // names are published.
    IMessageMapLocator* m_locator;
    // May be null; incoming replies are then dropped.
    ISignalObserver<MessageSignalData>* m_replyObserver;
    SignalConnection m_connectionResults;
    // The items in m_map point at signals declared here. Members are destroyed in reverse order,
    // so m_map goes before them.
    Signal<MessageSignalData> m_addAlias;
    Signal<MessageSignalData> m_removeAlias;
    Signal<MessageSignalData> m_call;
    Signal<MessageSignalData> m_listAliases;
    Signal<MessageSignalData> m_listInterfaces;
    MessageSignalMap m_map;
    // One connection for each of the five signals above, undone in the destructor.
    std::vector<SignalConnection> m_observed;
    // Lower-cased alias names whose entry in the library's map this service
    // created (io thread only).
    std::set<std::string> m_ownEntries;
};

} // namespace Vexlink3
