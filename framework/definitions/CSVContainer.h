#pragma once

#include "definitions/ISVContainer.h"
#include "definitions/RangeCheckText.h"
#include "values/VexBlock.h"
#include "values/VexPercent.h"

namespace TQ2 {

// The values of one state variable of type T. Types without a numeric range
// pass the range check whatever their limits.
template <typename T> class CSVContainer : public ISVContainer
{
public:
    CSVContainer(std::uint16_t svId, std::uint16_t svClassId)
        : ISVContainer(svId, svClassId)
    { }

    // The name check, then: the class id names a law of T (BadSVTypeException
    // from the registry when it names none, TQ2Exception when the law is of
    // another type), and the law's clamp leaves the default as it is.
    virtual void validateRange(bool valueGiven);

    // A value the reader may take instead of the default; not checked.
    T value {};
    T min {};
    T max {};
    T defaultValue {};
};

#define TQ2_SV_CONTAINER_TYPES(X)                                                                                      \
    X(VexPercent)                                                                                                      \
    TQ2_FOR_EACH_READER_VALUE_TYPE(X)

#define TQ2_SV_CONTAINER_EXTERN(T) extern template class CSVContainer<T>;
TQ2_SV_CONTAINER_TYPES(TQ2_SV_CONTAINER_EXTERN)
#undef TQ2_SV_CONTAINER_EXTERN

} // namespace TQ2
