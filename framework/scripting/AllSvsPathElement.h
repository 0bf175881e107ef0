/*
 * Declares the path element whose name is fixed to "*" at construction, while the object it stands
 * for comes later through assign, which may be called again to point it at another object.
 */
#pragma once

#include "scripting/ConsolePathElement.h"
#include "values/LocalObjectAddress.h"

#include <cstdint>

namespace TQ2 {

// Every state variable of an object and of the objects below it ("*").
class AllSvsPathElement final : public ConsolePathElement
{
public:
    AllSvsPathElement()
        : ConsolePathElement("*")
    { }
    virtual void assign(
        const LocalObjectAddress& address, ConsolePathElement* parent, Console* console, std::uint32_t deviceId);
    void copyTo(ConsolePath& path) const override;
    void getChild(const VexString& token, ConsolePath& path) override;
    void listChildren(std::vector<VexString>& names, std::vector<VexString>& values) override;
    void subscribe(const VexString& path, bool throttled, const VexString& format) override;
    void unsubscribe(const VexString& path) override;
    bool lock(const VexString& lockName) override;
    void unlock(const VexString& lockName) override;
    const LocalObjectAddress& getAddress() const { return m_address; }

private:
    // Set by assign alone; the commands on the element take their target from here.
    LocalObjectAddress m_address;
};

} // namespace TQ2
