#pragma once

#include "values/LocalSVAddress.h"
#include "values/VexString.h"
#include "values/VexValue.h"

#include <cstdint>
#include <map>

namespace TQ2 {

class SVBase;
class VexStream;

// A named, numbered snapshot of state-variable values inside one device,
// keyed by each state variable's address. It keeps copies only, so it
// outlives the objects it was captured from.
class Scene : public std::map<LocalSVAddress, VexValue>
{
public:
    static constexpr std::uint32_t defaultRequiredFlags = 0x10000; // in preset
    static constexpr std::uint32_t defaultExcludedFlags = 0x2; // sensor

    Scene(const VexString& name, std::uint16_t number);
    Scene(const Scene&) = default;
    Scene& operator=(const Scene&) = default;
    virtual ~Scene() = default;

    // Takes the state variable's value when its flags hold every required
    // bit and no excluded one.
    virtual void capture(SVBase& sv);
    virtual void writeToStream(VexStream& stream) const;
    // Name, number and the entries read so far stay when the record is cut.
    virtual void readFromStream(VexStream& stream);

    void setFlagMasks(std::uint32_t required, std::uint32_t excluded);
    const VexString& getName() const { return m_name; }
    std::uint16_t getNumber() const { return m_number; }
    std::uint32_t getRequiredFlags() const { return m_requiredFlags; }
    std::uint32_t getExcludedFlags() const { return m_excludedFlags; }

protected:
    bool wants(const SVBase& sv) const;

private:
    VexString m_name;
    std::uint16_t m_number = 0;
    std::uint32_t m_requiredFlags = defaultRequiredFlags;
    std::uint32_t m_excludedFlags = defaultExcludedFlags;
};

} // namespace TQ2
