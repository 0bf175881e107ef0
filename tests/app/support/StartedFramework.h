#pragma once

#include "FrameworkStartStop.h"
#include "laws/TundraControlLaws.h"
#include "laws/VantorControlLaws.h"
#include "laws/vqmControlLaws.h"

namespace QuillonAppTest {

// The framework as the application object starts it, for the loudspeakers'
// own devices; it outlives the window.
struct StartedFramework
{
    StartedFramework()
    {
        TQ2::initialize();
        TQ2::registerTundraControlLaws();
        TQ2::registerVantorControlLaws();
        TQ2::registerVqmControlLaws();
    }
    ~StartedFramework() { TQ2::shutdown(); }
};

} // namespace QuillonAppTest
