/*
 * Gathers the signals of the library and its services behind one interface, so an observer can be
 * connected without knowing which object holds the signal. A getter call goes straight to one of
 * eight referenced objects and hands back what that object returns, with no caching or checking in
 * between. The facade has no state beyond those references, so its answers follow the services as
 * they are at the time of the call. The referenced objects must still be alive whenever a getter
 * runs.
 */
#pragma once

#include "owner/IVexlinkLibraryOwner.h"
#include "services/CommandInterfaceService.h"
#include "services/DeviceStateService.h"
#include "services/EventSubscriptionService.h"
#include "services/FolderModificationService.h"
#include "services/FolderNavigator.h"
#include "services/ISubscriptionService.h"
#include "transport/IVexlinkLibrary.h"

namespace Vexlink3 {

// Every message signal of the library, and its packet and connection signals.
class IVexlinkMessageSignals : public IBasicSignals,
                               public IBatchSignals,
                               public IDiscoverySignals,
                               public IFolderNavigatorSignals,
                               public ISubscriptionServiceSignals,
                               public IVexlinkSignals,
                               public IFolderModificationServiceSignals,
                               public ICommandInterfaceSignals,
                               public IDeviceStateServiceSignals,
                               public IEventSubscriptionServiceSignals
{
public:
    // Public and virtual so that an implementation can be deleted through this interface. The
    // basic, batch and discovery interfaces have protected, non-virtual destructors, so a pointer
    // to one of those cannot be used to delete it.
    virtual ~IVexlinkMessageSignals() = default;
};

// Forwards each getter to the object that owns the signal; owns none, so a
// signal obtained here outlives the facade.
class VexlinkMessageSignals : public IVexlinkMessageSignals
{
public:
    // Takes plain references, so no argument can be left out and none can be exchanged later. The
    // owner is passed as its full interface because it serves several groups here: the basic,
    // batch and discovery signals. The other arguments are narrowed to the signal interface the
    // facade needs from them.
    VexlinkMessageSignals(IVexlinkLibraryOwner& owner, IFolderNavigatorSignals& navigator,
        ISubscriptionServiceSignals& subscriptions, IDeviceStateServiceSignals& deviceState, IVexlinkSignals& library,
        IFolderModificationServiceSignals& modification, ICommandInterfaceSignals& commands,
        IEventSubscriptionServiceSignals& events);

    // The pointer is fetched anew on each call and passed on unchecked, so a null from the owner
    // would reach the caller as null.
    Signal<MessageSignalData>* GetUnrecognizedSignal() override { return m_owner.GetUnrecognizedSignal(); }
    Signal<MessageSignalData>* GetErrorSignal() override { return m_owner.GetErrorSignal(); }
    Signal<MessageSignalData>* GetRebootSignal() override { return m_owner.GetRebootSignal(); }
    Signal<MessageSignalData>* GetSetIPSignal() override { return m_owner.GetSetIPSignal(); }

    // Takes one step more than its neighbours: the object returned by GetBatchSignals() is
    // dereferenced without a test, so it must not be null when this is called.
    Signal<MessageSignalData>* GetBatchSignal() override { return m_owner.GetBatchSignals()->GetBatchSignal(); }

    // Both discovery signals live in the owner, which connects itself to the Goodbye signal while
    // attached. Observers added here share that signal with it.
    Signal<MessageSignalData>* GetDiscoSignal() override { return m_owner.GetDiscoSignal(); }
    Signal<MessageSignalData>* GetGoodbyeSignal() override { return m_owner.GetGoodbyeSignal(); }

    // Folder listing, recursion and navigation come from the navigator, while reads and changes of
    // folder contents are forwarded to the modification service further down.
    Signal<MessageSignalData>* GetListFolderSignal() override { return m_navigator.GetListFolderSignal(); }
    Signal<MessageSignalData>* GetRecurseFolderSignal() override { return m_navigator.GetRecurseFolderSignal(); }
    Signal<MessageSignalData>* GetNavigateFolderSignal() override { return m_navigator.GetNavigateFolderSignal(); }

    // This group goes to the subscription service. Event subscriptions are separate: their signals
    // come from m_events, so an observer of GetSubscribeSignal() is not thereby connected to
    // GetSubscribeEventSignal().
    Signal<MessageSignalData>* GetSubscribeSignal() override { return m_subscriptions.GetSubscribeSignal(); }
    Signal<MessageSignalData>* GetUnsubscribeSignal() override { return m_subscriptions.GetUnsubscribeSignal(); }
    Signal<MessageSignalData>* GetSpareSignal() override { return m_subscriptions.GetSpareSignal(); }
    Signal<MessageSignalData>* GetPublishSignal() override { return m_subscriptions.GetPublishSignal(); }
    Signal<MessageSignalData>* GetAckSignal() override { return m_subscriptions.GetAckSignal(); }
    Signal<MessageSignalData>* GetParamSyncSignal() override { return m_subscriptions.GetParamSyncSignal(); }
    Signal<MessageSignalData>* GetMetersSignal() override { return m_subscriptions.GetMetersSignal(); }
    Signal<MessageSignalData>* GetSyncSignal() override { return m_subscriptions.GetSyncSignal(); }
    Signal<MessageSignalData>* GetEnterFirmwareUpdateModeSignal() override
    {
        return m_subscriptions.GetEnterFirmwareUpdateModeSignal();
    }

    // These two return references instead of pointers, so there is no null to test for. They are
    // the library's own signals, the kind the owner connects to in Attach for framing and for
    // cleaning up after a connection, not signals of decoded messages.
    Signal<Packet>& GetPacketSignal() override { return m_library.GetPacketSignal(); }
    Signal<ConnectionResult>& GetConnectionSignal() override { return m_library.GetConnectionSignal(); }

    // The doubled Get is intended: the first belongs to the getter, the second is the name of the
    // message. GetGetPresetSignal below is built the same way.
    Signal<MessageSignalData>* GetGetSignal() override { return m_modification.GetGetSignal(); }
    Signal<MessageSignalData>* GetSetSignal() override { return m_modification.GetSetSignal(); }
    Signal<MessageSignalData>* GetMultiGetSignal() override { return m_modification.GetMultiGetSignal(); }
    Signal<MessageSignalData>* GetRecursiveMultiGetSignal() override
    {
        return m_modification.GetRecursiveMultiGetSignal();
    }
    Signal<MessageSignalData>* GetAddSignal() override { return m_modification.GetAddSignal(); }
    Signal<MessageSignalData>* GetRemoveSignal() override { return m_modification.GetRemoveSignal(); }
    Signal<MessageSignalData>* GetRawTextSignal() override { return m_modification.GetRawTextSignal(); }
    Signal<MessageSignalData>* GetBinaryDataSignal() override { return m_modification.GetBinaryDataSignal(); }

    Signal<MessageSignalData>* GetAddAliasSignal() override { return m_commands.GetAddAliasSignal(); }
    Signal<MessageSignalData>* GetRemoveAliasSignal() override { return m_commands.GetRemoveAliasSignal(); }
    Signal<MessageSignalData>* GetCallSignal() override { return m_commands.GetCallSignal(); }
    Signal<MessageSignalData>* GetListAliasesSignal() override { return m_commands.GetListAliasesSignal(); }
    Signal<MessageSignalData>* GetListInterfacesSignal() override { return m_commands.GetListInterfacesSignal(); }

    Signal<MessageSignalData>* GetDeviceStateSignal() override { return m_deviceState.GetDeviceStateSignal(); }
    Signal<MessageSignalData>* GetMuteSignal() override { return m_deviceState.GetMuteSignal(); }
    Signal<MessageSignalData>* GetLocateSignal() override { return m_deviceState.GetLocateSignal(); }
    Signal<MessageSignalData>* GetStorePresetSignal() override { return m_deviceState.GetStorePresetSignal(); }
    Signal<MessageSignalData>* GetRecallPresetSignal() override { return m_deviceState.GetRecallPresetSignal(); }
    Signal<MessageSignalData>* GetGetPresetSignal() override { return m_deviceState.GetGetPresetSignal(); }
    Signal<MessageSignalData>* GetListPresetsSignal() override { return m_deviceState.GetListPresetsSignal(); }
    Signal<MessageSignalData>* GetClearPresetSignal() override { return m_deviceState.GetClearPresetSignal(); }

    // The event service has its own three signals, kept apart from the subscription service's so
    // that both can be observed independently.
    Signal<MessageSignalData>* GetEventSignal() override { return m_events.GetEventSignal(); }
    Signal<MessageSignalData>* GetSubscribeEventSignal() override { return m_events.GetSubscribeEventSignal(); }
    Signal<MessageSignalData>* GetUnsubscribeEventSignal() override { return m_events.GetUnsubscribeEventSignal(); }

private:
    // Borrowed, not owned: destroying the facade leaves these objects alone. As references they
    // also make the class non-assignable.
    IVexlinkLibraryOwner& m_owner;
    IFolderNavigatorSignals& m_navigator;
    ISubscriptionServiceSignals& m_subscriptions;
    IDeviceStateServiceSignals& m_deviceState;
    IVexlinkSignals& m_library;
    IFolderModificationServiceSignals& m_modification;
    ICommandInterfaceSignals& m_commands;
    IEventSubscriptionServiceSignals& m_events;
};

} // namespace Vexlink3
