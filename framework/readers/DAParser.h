#pragma once

#include "readers/CParser.h"
#include "readers/ticpp/Document.h"

#include <string>

namespace TQ2 {

class DeviceAbstractionInterface;

// Reads one "DeviceAbstraction" document into a device-abstraction type:
// typed parameters, ports and property defaults. Holds nothing.
class DAParser : public CParser
{
public:
    DAParser() = default;
    ~DAParser() override = default;

    // The new type, owned by the caller. Every failure is a TQ2Exception.
    DeviceAbstractionInterface* parseText(const std::string& xmlText);
    // As parseText for a file; failures pass as they arise.
    DeviceAbstractionInterface* parseFile(const std::string& fileName);
    DeviceAbstractionInterface* parse(ticpp::Document& document);

    // Each child named elementName becomes a parameter of type T.
    template <typename T>
    void parseParameterDefinitions(
        const ticpp::Element& element, const std::string& elementName, DeviceAbstractionInterface* interface);
    void parsePortDefinitions(const ticpp::Element& element, const std::string& elementName,
        DeviceAbstractionInterface* interface, bool input);
};

} // namespace TQ2
