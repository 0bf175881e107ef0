#include "laws/ControlLaw.h"

namespace TQ2 {

template class ControlLaw<signed char>;
template class ControlLaw<unsigned char>;
template class ControlLaw<short>;
template class ControlLaw<unsigned short>;
template class ControlLaw<int>;
template class ControlLaw<unsigned int>;
template class ControlLaw<float>;
template class ControlLaw<double>;
template class ControlLaw<VexBlock>;
template class ControlLaw<VexString>;
template class ControlLaw<long long>;
template class ControlLaw<unsigned long long>;
template class ControlLaw<VexBigBlock>;
template class ControlLaw<VexUnits>;
template class ControlLaw<VexPercent>;
template class ControlLaw<VexError>;

} // namespace TQ2
