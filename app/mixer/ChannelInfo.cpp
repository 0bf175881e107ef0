// The enumerations have no code of their own; this file gives their
// meta-object a home.
#include "ChannelInfo.h"
