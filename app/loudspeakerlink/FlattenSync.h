#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Vexlink3 {

// A loudspeaker's "Sync" document as (state-variable path, value text)
// pairs: every string three levels down, {"Node":{"Output Gain":{"Channel_1_Gain":"-6.0"}}}
// giving "\\Node\Output Gain\SV\Channel_1_Gain" and "-6.0", in key order.
// Members of other types are skipped at every level. A document that does not
// parse, is not an object or is larger than maxSyncDocumentSize gives nothing.
std::vector<std::pair<std::string, std::string>> FlattenSync(const std::string& json);

constexpr std::size_t maxSyncDocumentSize = 16u * 1024u * 1024u;

} // namespace Vexlink3
