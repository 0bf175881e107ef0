#pragma once

#include "readers/CParser.h"
#include "readers/ReaderGuard.h"
#include "readers/ticpp/Element.h"
#include "values/VexString.h"
#include "values/VexValue.h"

#include <cstdint>
#include <string>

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

// One typed value element: its required text converted to T, carrying the
// element's line, handed to store with its key. Any failure leaves as a
// TQ2Exception ending with that line.
template <typename T, typename Store> void readTypedValue(const ticpp::Element& element, Store&& store)
{
    std::string location;
    getXmlLocation(element, location);
    guardElement(location, [&] {
        T read {};
        element.GetText(&read);
        VexValue value(read);
        value.setLocation(location);
        storeUnderValueKey(element, [&](const auto& key) { store(key, value); });
    });
}

} // namespace TQ2
