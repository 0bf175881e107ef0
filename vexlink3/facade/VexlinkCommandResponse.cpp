/*
 * Binds the references that the forwarding calls go through; the eight services must exist before
 * this object and outlive it, since it neither copies nor deletes them.
 */
#include "facade/VexlinkCommandResponse.h"

namespace Vexlink3 {

VexlinkCommandResponse::VexlinkCommandResponse(DeviceStateService& deviceState, FolderModificationService& modification,
    FolderNavigator& navigator, IVexlinkLibraryOwnerService& owner, EventSubscriptionService& events,
    ISubscriptionService& subscriptions, CommandInterfaceService& commands, ListDiscovered& discovered)
    : m_deviceState(deviceState)
    , m_modification(modification)
    , m_navigator(navigator)
    , m_owner(owner)
    , m_events(events)
    , m_subscriptions(subscriptions)
    , m_commands(commands)
    , m_discovered(discovered)
{ }

} // namespace Vexlink3
