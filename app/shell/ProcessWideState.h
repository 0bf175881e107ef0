#pragma once

namespace Vorp {

// What the application reads or learns once per process and keeps beside
// its scene: the folders it made, the pass phrase it loaded, the preset
// names the mixer last reported, the analytics client with its settings and
// seen-lists.
class ProcessWideState
{
public:
    // Forgets it all, so the next use starts as in a new process. For a
    // process that runs the application's scene several times over user
    // folders emptied in between (the test programs); call it while no scene
    // exists and before the folders are emptied, as some of it is saved as it
    // goes.
    static void forget();
};

} // namespace Vorp
