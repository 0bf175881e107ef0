#pragma once

#include "core/StartupOptions.h"

namespace Vorp {

// The program's entry function: builds the application in its fixed order,
// runs the event loop and takes everything down in reverse. Returns the event
// loop's result, 0 when the scene yields no root object, and 1 when the
// device descriptions do not load.
int runApplication(int& argc, char** argv, const StartupOptions& options = StartupOptions());

// Given to the application object, which calls it while quitting; standard
// output is redirected by then, so the line goes nowhere.
void printShuttingDown();

} // namespace Vorp
