#include "SystemFilesGate.h"

namespace Vorp {

bool SystemFilesGate::s_shut = false;

} // namespace Vorp
