#pragma once

#include "readers/ticpp/Element.h"
#include "values/VexString.h"

#include <cstdint>

namespace TQ2 {

// Instance values name their target by "ID" (16-bit) when the element has
// one, and then "Name" is not read; otherwise by the required "Name". store
// receives the id or the name.
template <typename Store> void storeUnderValueKey(const ticpp::Element& element, Store&& store)
{
    if (element.HasAttribute("ID")) {
        std::uint16_t id = 0;
        element.GetAttribute("ID", &id);
        store(id);
    } else {
        store(VexString(element.GetAttribute("Name")));
    }
}

} // namespace TQ2
