/*
 * Holds the single compiled copy of ControlLaw for each listed type.
 */
#include "laws/ControlLaw.h"
#include "values/ValueTypeList.h"

namespace TQ2 {

#define TQ2_CONTROL_LAW_INSTANCE(T) template class ControlLaw<T>;
TQ2_FOR_EACH_VALUE_TYPE(TQ2_CONTROL_LAW_INSTANCE)
#undef TQ2_CONTROL_LAW_INSTANCE

} // namespace TQ2
