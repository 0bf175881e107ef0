/*
 * Validates a state variable's default with the control law its class id names, leaving it to the
 * law to apply the limits. After the inherited check and the law lookup, the law clamps a copy of
 * the default; a reported change becomes an exception listing limits and flags.
 */
#include "definitions/CSVContainer.h"

#include "definitions/ISVDefinition.h"
#include "definitions/RangeCheckText.h"
#include "laws/ControlLaw.h"
#include "laws/ControlLawRegistry.h"
#include "values/TQ2Exception.h"
#include "values/VexStringStreams.h"

namespace TQ2 {

template <typename T> void CSVContainer<T>::validateRange(bool valueGiven)
{
    validate(valueGiven);
    // The cast gives null when the id names a law for a type other than T.
    const auto* law = dynamic_cast<const ControlLaw<T>*>(getControlLaw(svClassId));
    if (law == nullptr) {
        VexStringOStream message;
        message << "Control law type mismatch while parsing SV: " << svId;
        throw TQ2Exception(message.str());
    }
    if constexpr (ValueTypeTraits<T>::hasRange) {
        // Clamping a copy keeps the original default for the message below.
        T clamped = defaultValue;
        // Both limits are passed in either case; these flags tell the law which of them the
        // instance uses.
        const bool useMinOut = (instanceFlags & SVInstanceUseMinOut) != 0;
        const bool useMaxOut = (instanceFlags & SVInstanceUseMaxOut) != 0;
        if (!law->clamp(min, max, useMinOut, useMaxOut, clamped))
            return;
        VexStringOStream message;
        message << "State variable ID " << svId << ", name " << name << " failed range check, min: ";
        printRangeValue(message, min);
        message << ", max: ";
        printRangeValue(message, max);
        message << ", default: ";
        printRangeValue(message, defaultValue);
        message << ", flags: " << flags << ", instance flags: " << instanceFlags;
        throw TQ2Exception(message.str());
    }
}

#define TQ2_SV_CONTAINER_INSTANCE(T) template class CSVContainer<T>;
TQ2_SV_CONTAINER_TYPES(TQ2_SV_CONTAINER_INSTANCE)
#undef TQ2_SV_CONTAINER_INSTANCE

} // namespace TQ2
