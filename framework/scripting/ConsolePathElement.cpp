/*
 * Gives path elements their shared services and neutral defaults. Operations a kind does not
 * override do nothing or return false, except getChild, which throws, and listChildren, which
 * offers the way up. The subscription helpers build a key from address, device, SV and view, hand
 * the callback to the console under it, and then attach the returned pointer to the device's
 * object. The same key later finds or deletes the callback, while locks go by name.
 */
#include "scripting/ConsolePathElement.h"

#include "objects/VexInterface.h"
#include "scripting/Console.h"
#include "scripting/ConsoleCallback.h"
#include "scripting/ConsoleLock.h"
#include "values/Exceptions.h"

#include <memory>

namespace TQ2 {

ControlLawStringFormat ConsolePathElement::defaultFormat()
{
    return ControlLawStringFormat(
        6, StringFormat::StripZeros | ControlLawStringFormat::UsesLawFormat | ControlLawStringFormat::ShowsUnits);
}

ControlLawStringFormat ConsolePathElement::formatOf(const VexString& text)
{
    ControlLawStringFormat format = defaultFormat();
    if (!text.empty())
        format.parse(text);
    return format;
}

void ConsolePathElement::subscribeSv(const VexString& path, const LocalSVAddress& address, int view, bool throttled,
    const ControlLawStringFormat* format)
{
    VexInterface& vex = device();
    const ConsoleSubscriptionKey key(address.objectAddress, m_deviceId, address.svId, 0, view);
    // The key holds neither throttling nor format, so subscribing again to the same SV and view
    // changes neither.
    if (m_console->findSubscription(key) != nullptr)
        return;
    auto made = std::make_unique<ConsoleCallback>(
        m_console, path, address.objectAddress, m_deviceId, address.svId, view, throttled, true, false, true);
    if (format != nullptr)
        made->setFormat(*format);
    fileSubscription(vex, std::move(made), address.objectAddress);
}

void ConsolePathElement::fileSubscription(
    VexInterface& vex, std::unique_ptr<ConsoleCallback> callback, const LocalObjectAddress& address)
{
    // Taken before the move, which leaves callback empty; the handler below still needs the key.
    const ConsoleSubscriptionKey key = callback->getSubscriptionKey();
    ConsoleCallback* filed = m_console->fileSubscription(std::move(callback));
    try {
        vex.addCallback(address, filed, asConsole());
    } catch (...) {
        m_console->deleteSubscription(key);
        throw;
    }
}

void ConsolePathElement::getAsynchronously(const VexString& path, const LocalSVAddress& address, int view,
    const ControlLawStringFormat& format, bool refiledInternally)
{
    VexInterface& vex = device();
    const ConsoleSubscriptionKey key(address.objectAddress, m_deviceId, address.svId, 0, view);
    if (ConsoleCallback* filed = m_console->findAsyncGet(key)) {
        // Already attached by the earlier get, so only the format, the enabling and a new read are
        // needed. A read refused here leaves the callback filed, since the handler below covers
        // new ones only.
        filed->setFormat(format);
        filed->setEnabled(true);
        vex.requestSVSensorRead(address, refiledInternally ? internalRequester : asConsole());
        return;
    }
    auto made = std::make_unique<ConsoleCallback>(
        m_console, path, address.objectAddress, m_deviceId, address.svId, view, false, false, true, false);
    made->setFormat(format);
    ConsoleCallback* filed = m_console->fileAsyncGet(std::move(made));
    try {
        // Attached before the read is requested, so that a notification it brings finds a
        // listener.
        vex.addCallback(address.objectAddress, filed, asConsole());
        vex.requestSVSensorRead(address, asConsole());
    } catch (...) {
        m_console->deleteAsyncGet(key);
        throw;
    }
}

void ConsolePathElement::unsubscribeKey(const ConsoleSubscriptionKey& key)
{
    m_console->deleteSubscription(key);
}

void ConsolePathElement::acknowledgeKey(const ConsoleSubscriptionKey& key)
{
    // A key without a subscription is ignored.
    if (ConsoleCallback* filed = m_console->findSubscription(key))
        filed->sendHeld();
}

void ConsolePathElement::lockSvs(
    const VexString& name, const LocalObjectAddress& address, std::uint16_t svId, bool allSvs)
{
    VexInterface& vex = device();
    ConsoleLock* filed
        = m_console->fileLock(std::make_unique<ConsoleLock>(m_console, name, svId, allSvs, *m_console->getAddress()));
    vex.addCallback(address, filed, asConsole());
}

void ConsolePathElement::unlockNamed(const VexString& name)
{
    m_console->deleteLock(name);
}

VexInterface& ConsolePathElement::device() const
{
    // m_console is null before setContext and after detachCopy. subscribeSv, getAsynchronously and
    // lockSvs call device() before using m_console, so such an element throws instead of
    // dereferencing null.
    if (m_console == nullptr)
        throw TQ2Exception("Device not found");
    return *m_console->getInterface(m_deviceId);
}

const GlobalAddress& ConsolePathElement::asConsole() const
{
    return *m_console->getAddress();
}

const GlobalAddress& ConsolePathElement::asReader() const
{
    // Asked on each call, so a user table added later takes effect from the next read.
    if (m_console->hasUserTable())
        return asConsole();
    return internalRequester;
}

bool ConsolePathElement::namesMode() const
{
    return m_console->getNameMode() == 1;
}

void ConsolePathElement::get(const VexString&, bool, VexString&, const VexString&) { }

bool ConsolePathElement::set(const VexString&)
{
    return false;
}

void ConsolePathElement::acknowledge(const VexString&) { }

bool ConsolePathElement::bump(const VexString&)
{
    return false;
}

void ConsolePathElement::subscribe(const VexString&, bool, const VexString&) { }

void ConsolePathElement::unsubscribe(const VexString&) { }

bool ConsolePathElement::lock(const VexString&)
{
    return false;
}

void ConsolePathElement::unlock(const VexString&) { }

void ConsolePathElement::getChild(const VexString&, ConsolePath&)
{
    throw ConsoleException("Child not found");
}

void ConsolePathElement::listChildren(std::vector<VexString>& names, std::vector<VexString>& values)
{
    // A root has no parent and so no way up. The empty value keeps values index for index with
    // names.
    if (m_parent != nullptr) {
        names.emplace_back("..");
        values.emplace_back();
    }
}

} // namespace TQ2
