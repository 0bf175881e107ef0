#pragma once

#include "objects/DAElementRef.h"
#include "values/LocalObjectAddress.h"

#include <cstdint>
#include <map>

namespace TQ2 {

// One end of a signal connection: a port of an object (input side, kind 0;
// output side, kind 1) or an element of a device-abstraction parameter (kind 2).
class WireEnd
{
public:
    enum Kind : std::int32_t
    {
        InputPort = 0,
        OutputPort = 1,
        DAElement = 2
    };

    WireEnd() = default;
    WireEnd(const LocalObjectAddress& object, const DAElementRef& element, std::uint32_t signalType)
        : m_object(object)
        , m_element(element)
        , m_signalType(signalType)
    { }
    WireEnd(const LocalObjectAddress& object, std::uint32_t portIndex, std::uint32_t signalType, bool inputSide)
        : m_kind(inputSide ? InputPort : OutputPort)
        , m_object(object)
        , m_portIndex(portIndex)
        , m_signalType(signalType)
    { }
    WireEnd(const WireEnd&) = default;
    WireEnd& operator=(const WireEnd&) = default;
    virtual ~WireEnd() = default;

    virtual std::int32_t getKind() const { return m_kind; }
    const LocalObjectAddress& getObject() const { return m_object; }
    const DAElementRef& getElement() const { return m_element; }
    std::uint32_t getPortIndex() const { return m_portIndex; }
    std::uint32_t getSignalType() const { return m_signalType; }

    // By kind, signal type and port index; then by element within one object,
    // else by object address.
    bool operator<(const WireEnd& other) const;

private:
    std::int32_t m_kind = DAElement;
    LocalObjectAddress m_object;
    DAElementRef m_element;
    std::uint32_t m_portIndex = 0;
    std::uint32_t m_signalType = 0;
};

// Each sink end with the source end that feeds it.
using WireMap = std::map<WireEnd, WireEnd>;

} // namespace TQ2
