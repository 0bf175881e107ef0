#pragma once

#include "definitions/IAttributeContainer.h"
#include "definitions/RangeCheckText.h"
#include "values/VexBlock.h"

namespace TQ2 {

// The values of one attribute of type T. Only the name checks run for types
// without a numeric range.
template <typename T> class CAttributeContainer : public IAttributeContainer
{
public:
    // The name checks, then minimum <= maximum and the default (and, when
    // given, the value) inside them, in T's own order: a NaN passes.
    void validate(bool valueGiven) override;

    // With valueGiven, the element's text, which stands for the default.
    T value {};
    T min {};
    T max {};
    T defaultValue {};
};

#define TQ2_ATTRIBUTE_CONTAINER_TYPES(X) TQ2_FOR_EACH_READER_VALUE_TYPE(X)

#define TQ2_ATTRIBUTE_CONTAINER_EXTERN(T) extern template class CAttributeContainer<T>;
TQ2_ATTRIBUTE_CONTAINER_TYPES(TQ2_ATTRIBUTE_CONTAINER_EXTERN)
#undef TQ2_ATTRIBUTE_CONTAINER_EXTERN

} // namespace TQ2
