#pragma once

#include "laws/ControlLawStringFormat.h"
#include "values/VexString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TQ2 {

class Console;
class ConsoleCallback;
class ConsolePath;
class ConsoleSubscriptionKey;
class GlobalAddress;
class LocalObjectAddress;
class LocalSVAddress;
class VexInterface;

// One step of a console path. Elements hold addresses, never objects, and
// reach the device through their console's interface on every operation.
class ConsolePathElement
{
public:
    ConsolePathElement() = default;
    ConsolePathElement(const ConsolePathElement&) = default;
    ConsolePathElement& operator=(const ConsolePathElement&) = delete;
    virtual ~ConsolePathElement() = default;

    virtual void setContext(ConsolePathElement* parent, Console* console, std::uint32_t deviceId)
    {
        m_parent = parent;
        m_console = console;
        m_deviceId = deviceId;
    }
    virtual void copyTo(ConsolePath& path) const = 0;
    virtual const VexString& getName() const { return m_name; }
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

    // Precision 6, trailing zeros stripped, the law's own format, units shown.
    static ControlLawStringFormat defaultFormat();
    // The default format, or the one the text gives.
    static ControlLawStringFormat formatOf(const VexString& text);

protected:
    // Kinds with a fixed name are born with it.
    explicit ConsolePathElement(const char* name)
        : m_name(name)
    { }
    void setName(const VexString& name) { m_name = name; }
    void setName(const char* name) { m_name.assign(name); }
    // Whether a path token is one of the fixed words; the length is compared
    // first, so the usual names cost no character comparison.
    template <std::size_t N> static bool isWord(const VexString& token, const char (&word)[N])
    {
        return token.size() == N - 1 && std::char_traits<char>::compare(token.data(), word, N - 1) == 0;
    }
    // The interface of the element's device; "Device not found" when the
    // console no longer knows it.
    VexInterface& device() const;
    // The requester of operations that change state or need rights.
    const GlobalAddress& asConsole() const;
    // The requester of value reads and of enabling and stepping: internal
    // until the console has a user table, the console afterwards, so that a
    // console without rights neither reads nor switches any SV.
    const GlobalAddress& asReader() const;
    bool namesMode() const;
    // Runs a lookup and its push; any failure of either becomes the
    // element's own message.
    template <typename Lookup> void lookUp(Lookup&& lookup, const char* message);
    // What the SV and view elements file in their console. Each files the
    // callback first and attaches it to the object afterwards; one the
    // device refuses is dropped again, so a refused command files nothing.
    void subscribeSv(const VexString& path, const LocalSVAddress& address, int view, bool throttled,
        const ControlLawStringFormat* format);
    void fileSubscription(
        VexInterface& vex, std::unique_ptr<ConsoleCallback> callback, const LocalObjectAddress& address);
    // A one-shot get of the next notification; one filed before takes the
    // new format and listens again. The sensor read that follows is asked
    // internally for a filed callback when refiledInternally is set; a new
    // one whose read is refused is dropped again.
    void getAsynchronously(const VexString& path, const LocalSVAddress& address, int view,
        const ControlLawStringFormat& format, bool refiledInternally);
    void unsubscribeKey(const ConsoleSubscriptionKey& key);
    void acknowledgeKey(const ConsoleSubscriptionKey& key);
    void lockSvs(const VexString& name, const LocalObjectAddress& address, std::uint16_t svId, bool allSvs);
    void unlockNamed(const VexString& name);

    // Drops the references to the path and console a copy came from.
    void detachCopy()
    {
        m_parent = nullptr;
        m_console = nullptr;
    }

    VexString m_lookup;

private:
    ConsolePathElement* m_parent = nullptr;
    Console* m_console = nullptr;
    std::uint32_t m_deviceId = 0;
    VexString m_name;
};

} // namespace TQ2

#include "values/Exceptions.h"

template <typename Lookup> void TQ2::ConsolePathElement::lookUp(Lookup&& lookup, const char* message)
{
    try {
        lookup();
    } catch (const TQ2Exception&) {
        throw ConsoleException(message);
    }
}
