/*
 * Stores the eight references the facade forwards to and does nothing else, so constructing it
 * neither calls a service nor connects an observer, and the referenced objects have to exist
 * before it does.
 */
#include "facade/VexlinkMessageSignals.h"

namespace Vexlink3 {

VexlinkMessageSignals::VexlinkMessageSignals(IVexlinkLibraryOwner& owner, IFolderNavigatorSignals& navigator,
    ISubscriptionServiceSignals& subscriptions, IDeviceStateServiceSignals& deviceState, IVexlinkSignals& library,
    IFolderModificationServiceSignals& modification, ICommandInterfaceSignals& commands,
    IEventSubscriptionServiceSignals& events)
    : m_owner(owner)
    , m_navigator(navigator)
    , m_subscriptions(subscriptions)
    , m_deviceState(deviceState)
    , m_library(library)
    , m_modification(modification)
    , m_commands(commands)
    , m_events(events)
{ }

} // namespace Vexlink3
