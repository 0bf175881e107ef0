#pragma once
// Included once, in the file that holds a Qt program's main(). An offscreen
// QGuiApplication leaks its platform screen, and the software scene graph
// its image textures, at exit. Both are Qt's own; qt-leaks.supp names them by
// function so that a leak of any object of ours still shows.
#include "AddressSanitizer.h"
#include "QtLeakSuppressions.h"

#if QUILLON_ADDRESS_SANITIZER
extern "C" const char* __lsan_default_suppressions()
{
    return QUILLON_QT_LEAK_SUPPRESSIONS;
}
extern "C" const char* __asan_default_options()
{
    return QUILLON_QT_ASAN_OPTIONS;
}
#endif
