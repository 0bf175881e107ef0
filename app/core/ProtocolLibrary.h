#pragma once

// The protocol library's headers for Qt code. They name variables "signals"
// and "slots", which Qt defines as keywords, so they are read here with those
// two macros set aside; include this before any other protocol header in a
// file that sees Qt.
#pragma push_macro("signals")
#pragma push_macro("slots")
#undef signals
#undef slots
#include "entry/CVexlink3DLL.h"
#include "facade/VexlinkCommandResponse.h"
#include "services/SubscriptionSignalSet.h"
#pragma pop_macro("slots")
#pragma pop_macro("signals")
