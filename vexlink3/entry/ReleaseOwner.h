#pragma once

#include "owner/VexlinkLibraryOwner.h"
#include "queue/CommandQueue.h"

#include <memory>

namespace Vexlink3 {

// Ends a runner's library owner: the queue forgets the runtime before its
// io service stops, and the owner leaves only once no packet can reach it.
inline void ReleaseOwner(std::unique_ptr<VexlinkLibraryOwner>& owner, IVexlinkLibrary& library)
{
    if (!owner)
        return;
    CommandQueue::ReleaseLibrary(library);
    library.Stop();
    owner->Detach();
    owner.reset();
}

} // namespace Vexlink3
