#pragma once

#include "objects/ObjectCallback.h"
#include "values/GlobalAddress.h"

#include <cstdint>
#include <string>

namespace TQ2 {

class Console;

// A named lock a console holds on one SV of an object, or on every SV of an
// object and of the objects below it: other requesters' changes keep the
// current value. The holder is the console, whatever session it logs in
// with.
class ConsoleLock : public SVLock<ConsoleAddress>
{
public:
    ConsoleLock(
        Console* console, const std::string& name, std::uint16_t svId, bool allSvs, const ConsoleAddress& holder)
        : SVLock<ConsoleAddress>(svId, allSvs, holder)
        , m_console(console)
        , m_name(name)
    { }

    ObjectCallbackOwner* getOwner() const override;
    VexString getDescription() const override { return "Console lock " + m_name; }
    bool isSvFiltered() const override { return !locksAllSvs(); }
    std::uint16_t getSvId() const override { return lockedSvId(); }
    const std::string& getName() const { return m_name; }

private:
    Console* m_console;
    std::string m_name;
};

} // namespace TQ2
