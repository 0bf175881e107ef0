#pragma once

namespace Vorp {

// The save on quitting is the last write of the open system's files in a
// run. Tearing the models down afterwards empties the venue, the lists and
// the mixer's strips; that is not the user's edit, so every writer of a
// system's files (loudspeakers, venue, mixer files, LanBus store, the
// saved-systems index) asks here first and writes nothing once it is shut.
class SystemFilesGate
{
public:
    static void shutForQuitting() { s_shut = true; }
    static bool shut() { return s_shut; }
    // A new locator opens it again, and so does forgetting the process-wide
    // state: a scene made again in the same process (tests) saves as the
    // first did.
    static void reopen() { s_shut = false; }

private:
    static bool s_shut;
};

} // namespace Vorp
