#pragma once

#include "transport/NetworkAdapter.h"

#include <optional>
#include <string>

namespace Vexlink3 {

// The adapter networking runs on. A name may be an adapter's name or one of
// its addresses. Without a name the first real adapter address is taken: not
// the placeholder "Home", not the loop-back "lo" or an address 127.0.0.1,
// not a cellular "pdp_ip…"; "Home" only when there is no other. Nothing when
// the name matches no entry.
std::optional<vexlinklibrary::NetworkAdapter> SelectAdapter(
    const std::string& name, vexlinklibrary::AdapterSource& source);

} // namespace Vexlink3
