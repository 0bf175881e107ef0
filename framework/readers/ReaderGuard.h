#pragma once

#include "values/TQ2Exception.h"

#include <exception>
#include <string>

namespace TQ2 {

// Runs the reading of one element; any failure leaves as a plain
// TQ2Exception with the element's location on a line of its own, so nested
// elements stack their lines innermost first.
template <typename Body> void guardElement(const std::string& location, Body&& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        TQ2Exception error(e.what());
        error.appendMessage(location);
        throw error;
    }
}

} // namespace TQ2
