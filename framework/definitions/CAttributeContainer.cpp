/*
 * Checks that an attribute's limits, default and optional value are in order, and turns the first
 * violation into an exception naming the attribute. The base check runs before the comparisons.
 */
#include "definitions/CAttributeContainer.h"

#include "definitions/RangeCheckText.h"
#include "values/NumericView.h"
#include "values/TQ2Exception.h"
#include "values/VexStringStreams.h"

namespace TQ2 {

namespace {

// "Attribute ID <id>, name <name> <what> <a> <relation> <b>", ending the line.
template <typename T>
[[noreturn]] void throwOutOfOrder(
    const IAttributeContainer& attribute, const char* what, const T& a, const char* relation, const T& b)
{
    VexStringOStream message;
    // Nothing is put between the name and the text after it, so that text has to begin with its
    // own space.
    message << "Attribute ID " << attribute.attributeId << ", name " << attribute.name << what;
    printRangeValue(message, a);
    message << relation;
    printRangeValue(message, b);
    message << '\n';
    throw TQ2Exception(message.str());
}

} // namespace

template <typename T> void CAttributeContainer<T>::validate(bool valueGiven)
{
    IAttributeContainer::validate(valueGiven);
    // Decided at compile time, so a type without a range needs no > operator.
    if constexpr (ValueTypeTraits<T>::hasRange) {
        // Each test looks for a violation: with minimum 0, maximum 10 and default 12 the first two
        // pass and the third throws.
        if (min > max)
            throwOutOfOrder(*this, " minimum value ", min, " more than maximum ", max);
        if (min > defaultValue)
            throwOutOfOrder(*this, " default value ", defaultValue, " less than minimum ", min);
        if (defaultValue > max)
            throwOutOfOrder(*this, " default value ", defaultValue, " more than maximum ", max);
        // Without the flag, value may still be its initial T {}, and a 0 nobody supplied would
        // fail a range of 5 to 10.
        if (valueGiven && min > value)
            throwOutOfOrder(*this, " default value ", value, " less than minimum ", min);
        if (valueGiven && value > max)
            throwOutOfOrder(*this, " default value ", value, " more than maximum ", max);
    }
}

#define TQ2_ATTRIBUTE_CONTAINER_INSTANCE(T) template class CAttributeContainer<T>;
TQ2_ATTRIBUTE_CONTAINER_TYPES(TQ2_ATTRIBUTE_CONTAINER_INSTANCE)
#undef TQ2_ATTRIBUTE_CONTAINER_INSTANCE

} // namespace TQ2
