/*
 * Picks one network adapter from the list the source supplies. An empty name is first turned into
 * the name of a suitable entry, and both cases then share one lookup, so even the "Home" fallback
 * gives nothing when the list has no such entry.
 */
#include "AdapterChoice.h"

namespace Vexlink3 {

namespace {

bool isAutomaticChoice(const vexlinklibrary::NetworkAdapterList& list, const std::string& name)
{
    if (name == "Home" || name == "lo" || name.compare(0, 6, "pdp_ip") == 0)
        return false;
    const vexlinklibrary::NetworkAdapter* adapter = vexlinklibrary::findNetworkAdapter(list, name);
    return adapter != nullptr && !adapter->getIPAddress().empty() && adapter->getIPAddress() != "127.0.0.1";
}

} // namespace

std::optional<vexlinklibrary::NetworkAdapter> SelectAdapter(
    const std::string& name, vexlinklibrary::AdapterSource& source)
{
    vexlinklibrary::NetworkAdapterList list;
    vexlinklibrary::getNetworkAdapters(list, source);
    std::string chosen = name;
    if (chosen.empty()) {
        chosen = "Home";
        for (const vexlinklibrary::NetworkAdapter& adapter : list) {
            if (isAutomaticChoice(list, adapter.getName())) {
                chosen = adapter.getName();
                break;
            }
        }
    }
    const vexlinklibrary::NetworkAdapter* found = vexlinklibrary::findNetworkAdapter(list, chosen);
    if (found == nullptr)
        return std::nullopt;
    // Copied out, because the list ends with this call and the result must outlive it.
    return *found;
}

} // namespace Vexlink3
