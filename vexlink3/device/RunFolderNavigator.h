/*
 * Binds the device side of one library instance together: it owns the library owner, the tree and
 * the services, and also stands among them itself as observer, change sink and provider.
 * Connection results and received messages enter through the two OnSignal overloads, tree changes
 * through the IAttributeChangeSink methods. State for each connection sits in tables reached by
 * handle or by GUID, which threads share under one recursive mutex. Pointers given out by the
 * getters stay owned here.
 */
#pragma once

#include "capi/CApiRecords.h"
#include "device/LoggingCommandInterface.h"
#include "entry/AppMessageSink.h"
#include "entry/ObserverConnections.h"
#include "facade/VexlinkCommandResponse.h"
#include "facade/VexlinkMessageSignals.h"
#include "owner/VexlinkLibraryOwner.h"
#include "services/DiscoResponder.h"
#include "services/ListCommandRouter.h"
#include "services/SubscriptionService.h"
#include "transport/SenderLogLimit.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Vexlink3 {

// The device side of the library: the tree and every service a node needs,
// one context per connection (its console folder and the peer's identity),
// the console's cd, ls and rls, stand-ins for every embedding interface the
// program does not give, and the bridge from the tree to the plain callbacks.
class RunFolderNavigator : public ISignalObserver<IVexlinkSignals::ConnectionResult>,
                           public ISignalObserver<MessageSignalData>,
                           public IAttributeChangeSink,
                           public IConnectionContextProvider,
                           public IInterfaceKeyProvider,
                           public IStorageElementFactory,
                           public IAppDiscoInfoProvider,
                           public IMessageMapLocator
{
public:
    // The callbacks and the vector of command interfaces are held by value, so the caller's own
    // copies may go once construction is done. The library is held by reference and the single
    // interfaces as raw pointers: those objects, and the ones the vector points to, must outlive
    // this one.
    RunFolderNavigator(AppMessageSink* entry, IVexlinkLibrary& library, const CVexlink3DLLCallbacks& callbacks,
        const std::vector<ICommandInterface*>& commandInterfaces, IAttributeChangeSink* changeSink,
        IInterfaceKeyProvider* keyProvider, IStorageElementFactory* storageFactory, IAppDiscoInfoProvider* discoInfo);
    virtual ~RunFolderNavigator();
    // The unique_ptr members allow one owner only, and any interface pointer to this object that
    // others hold would still name the original after a copy.
    RunFolderNavigator(const RunFolderNavigator&) = delete;
    RunFolderNavigator& operator=(const RunFolderNavigator&) = delete;

    bool GetFolderNavigator(IVexlinkLibrary& library);
    bool GetVexlinkLibraryOwner();
    bool AttachCallbacks();
    bool DetachCallbacks();
    // A program-given map (test peers answering messages the library has no
    // service for) reaches the owner after the services' maps.
    bool StartFolderNavigator(const std::string& address, std::uint16_t port, IVexlinkLibrary& library,
        IGiveMessageMapToMessageReceiver* extraMap = nullptr);
    void Stop();

    // This getter and those below that call get() lend their pointer and yield null while the
    // member is empty. A caller checks for null, never deletes the result and does not use it
    // after this object has gone.
    IVexlinkMessageSignals* GetVexlinkMessageSignals() { return m_messageSignals.get(); }
    IVexlinkCommandResponse* GetVexlinkCommandResponse() { return m_commandResponse.get(); }
    FolderModel* GetFolderModel() { return m_model.get(); }
    // Yields the subscription service rather than this object, although this class implements the
    // same interface.
    IAttributeChangeSink* GetChangeSink() { return m_subscriptions.get(); }
    VexlinkLibraryOwner* GetOwner() { return m_owner.get(); }
    DiscoResponder* GetDiscoResponder() { return m_responder.get(); }
    const CVexlink3DLLCallbacks& GetCallbacks() const { return m_callbacks; }
    IVexlinkLibrary& GetLibrary() { return m_library; }
    // The tree element an item reference names, when its kind matches.
    bool LookupAddress(Attribute*& element, const CApiItemRef& item);

    // The device half of the application's GUID view.
    ConnectionContext GetConnectionContext(const ConnectionGuid& guid);
    ConnectionHandle ConnectToNode(const ConnectionGuid& guid, const Message& disco);
    ConnectionGuid GetLocalGuid();

    void OnSignal(IVexlinkSignals::ConnectionResult& result) override;
    void OnSignal(MessageSignalData& data) override;

    bool ApproveChange(Attribute& element, const std::string& name, const std::string& newText) override;
    int OnValueChanged(
        Attribute& element, const std::string& oldText, const std::string& newText, bool notify) override;
    void OnAdded(Attribute& element) override;
    void OnRemoved(Attribute& element) override;
    void OnDestroyed(Attribute& element) override;

    // Returned by value, so the caller works on a copy without holding the mutex and does not see
    // later updates. A change made to the copy does not reach the table; the folder and the
    // acknowledgement setting are changed through the setters below.
    ConnectionContext GetConnectionContext(ConnectionHandle connection) override;
    std::vector<ConnectionContext> GetConnectionContexts() override;
    bool SetCurrentFolder(ConnectionHandle connection, Folder* folder) override;
    bool SetAckEnabled(ConnectionHandle connection, bool enabled) override;
    bool IsAckEnabled(ConnectionHandle connection) override;

    std::string GetInterfaceKey(const std::string& name, const std::string& version) override;
    IStorageElement* CreateStorageElement(Attribute& element) override;
    ICombineMessageSignalMaps* GetMessageMap() override { return m_owner.get(); }

    std::string GetClassname() override { return "RunFolderNavigatorClassName"; }
    std::string GetName() override { return "RunFolderNavigatorInstanceName"; }
    std::string GetNode() override { return "RunFolderNavigatorNodeAddress"; }
    std::string GetDeviceState() override { return "RunFolderNavigatorBusy,RunFolderNavigatorReconfiguring"; }
    std::array<std::uint8_t, 16> GetGuid() override { return m_guid; }
    std::string GetFirmwareVersion() override { return "1.0"; }

private:
    struct Entry
    {
        ConnectionContext context;
        std::uint64_t serial = 0;
    };

    void HandleDiscoReply(Entry& entry, const Message& message);
    void Console(ConnectionHandle connection, const MessageSignalData& data, const ConnectionContext& context);
    void Log(const std::string& text);

    AppMessageSink* m_entry;
    IVexlinkLibrary& m_library;
    CVexlink3DLLCallbacks m_callbacks;
    std::vector<ICommandInterface*> m_commandInterfaces;
    IAppDiscoInfoProvider* m_discoInfo;
    // The braces zero the bytes; without them they would be indeterminate until something filled
    // them.
    std::array<std::uint8_t, 16> m_guid {};
    // These three are plain members placed ahead of the services, so they are built before and
    // destroyed after them. A service may therefore keep a pointer to one for its whole life.
    LoggingCommandInterface m_ownInterface;
    LoggingCommandInterface m_muteAll;
    LoggingCommandInterface m_flatten;

    // Members are destroyed in reverse order of declaration, so the owner outlasts the pointers
    // listed below it unless it is reset earlier. Keep it first when adding a service that uses
    // it.
    std::unique_ptr<VexlinkLibraryOwner> m_owner;
    std::unique_ptr<FolderNavigator> m_navigator;
    std::unique_ptr<DiscoResponder> m_responder;
    std::unique_ptr<FolderModel> m_model;
    std::unique_ptr<SubscriptionService> m_subscriptions;
    std::unique_ptr<EventSubscriptionService> m_events;
    std::unique_ptr<FolderModificationService> m_modification;
    std::unique_ptr<CommandInterfaceService> m_commands;
    std::unique_ptr<DeviceStateService> m_deviceState;
    std::unique_ptr<ListDiscovered> m_discovered;
    std::unique_ptr<ListCommandRouter> m_listRouter;
    std::unique_ptr<VexlinkMessageSignals> m_messageSignals;
    std::unique_ptr<VexlinkCommandResponse> m_commandResponse;
    // Declared after the services, so its destructor runs while they still exist.
    ObserverConnections m_observerConnections;

    // The io thread changes the tables while program threads look up.
    std::recursive_mutex m_contextMutex;
    // A std::map leaves its nodes in place, so a reference to an Entry survives adding or removing
    // other connections, but not the removal of its own.
    std::map<ConnectionHandle, Entry> m_contexts;
    // Leads to a handle, which is the key of m_contexts, so reaching an Entry takes two look-ups.
    // Hold the mutex across both, or the connection may vanish in between.
    std::map<std::string, ConnectionHandle> m_guids;
    // Connection events by peer address, under the context lock.
    SenderLogLimit m_connectionLog;
};

} // namespace Vexlink3
