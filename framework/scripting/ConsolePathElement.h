#pragma once

#include "values/VexString.h"

#include <cstdint>
#include <vector>

namespace TQ2 {

class Console;
class ConsolePath;

// One step of a console path. Elements hold addresses, never objects, and
// reach the device through their console's interface on every operation.
class ConsolePathElement
{
public:
    ConsolePathElement() = default;
    ConsolePathElement(const ConsolePathElement&) = default;
    virtual ~ConsolePathElement() = default;

    virtual void setContext(ConsolePathElement* parent, Console* console, std::uint32_t deviceId);
    virtual void copyTo(ConsolePath& path) const = 0;
    virtual VexString getName() const { return m_name; }
    virtual void get(const VexString& path, bool asynchronous, VexString& reply, const VexString& format);
    virtual bool set(const VexString& value);
    virtual void acknowledge(const VexString& path);
    virtual bool bump(const VexString& amount);
    virtual void subscribe(const VexString& path, bool throttled, const VexString& format);
    virtual void unsubscribe(const VexString& path);
    virtual bool lock(const VexString& lockName);
    virtual void unlock(const VexString& lockName);
    // ConsoleException "Child not found" unless a kind knows the token.
    virtual void getChild(const VexString& token, ConsolePath& path);
    virtual void listChildren(std::vector<VexString>& names, std::vector<VexString>& values);

    ConsolePathElement* getParent() const { return m_parent; }
    Console* getConsole() const { return m_console; }
    std::uint32_t getDeviceId() const { return m_deviceId; }

protected:
    void setName(const VexString& name) { m_name = name; }

    VexString m_lookup;

private:
    ConsolePathElement* m_parent = nullptr;
    Console* m_console = nullptr;
    std::uint32_t m_deviceId = 0;
    VexString m_name;
};

} // namespace TQ2
