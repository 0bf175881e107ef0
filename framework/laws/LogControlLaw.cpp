/*
 * Compiles the float log and power laws once for all users.
 */
#include "laws/LogControlLaw.h"

namespace TQ2 {

template class LogControlLaw<float>;
template class PowerControlLaw<float>;

} // namespace TQ2
