/*
 * Resolves path texts to chains of elements in the device tree and keeps what a session holds:
 * scopes, interfaces, output lines, callbacks, locks and extensions. A path text is first looked
 * up among the remembered resolutions; failing that, it is split into pieces, walked down from the
 * root with getChild and remembered. Scope changes share the splitting but start at the current
 * scope and are not remembered. A change of root, interfaces or user table raises m_revision,
 * which retires the remembered resolutions at once. A rooted path has its root as element 0, which
 * the scope and copy code relies on.
 */
#include "scripting/Console.h"

#include "objects/Device.h"
#include "objects/User.h"
#include "objects/VexInterface.h"
#include "scripting/ConsoleCallback.h"
#include "scripting/ConsoleExtension.h"
#include "scripting/ConsoleLock.h"
#include "scripting/ConsolePathElement.h"
#include "values/DataBlock.h"
#include "values/Exceptions.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string_view>

namespace TQ2 {

namespace {

// Serials of remembered resolutions are never reused, not even by another
// console made where a deleted one stood: a path that outlived its console
// can never pass for one of the new console's resolutions.
std::atomic<std::uint64_t> lastResolutionSerial { 0 };

// Chooses the pair of slots a text goes to from its length and three pieces
// of eight characters (start, middle, end), so the cost does not grow with
// the text; texts that share a pair are still told apart by comparing them.
std::uint64_t hashOf(std::string_view text)
{
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ text.size();
    const auto mix = [&hash](std::uint64_t word) { hash = ((hash << 5 | hash >> 59) ^ word) * 0x100000001B3ull; };
    std::uint64_t word = 0;
    if (text.size() < 8) {
        for (const char c : text)
            word = word << 8 | static_cast<unsigned char>(c);
        mix(word);
    } else {
        // For 20 characters the pieces start at 0, 6 and 12; for exactly 8 all three start at 0,
        // so no read leaves the text. Longer texts that differ only between the pieces get equal
        // hashes.
        for (const std::size_t at : { std::size_t(0), text.size() / 2 - 4, text.size() - 8 }) {
            std::memcpy(&word, text.data() + at, 8);
            mix(word);
        }
    }
    // The pair is picked by the low four bits, and a multiplication carries only upwards, so the
    // high bits are folded down.
    return hash ^ hash >> 29;
}

} // namespace

Console::Console(VexInterface* own, bool queueOutput)
    : m_queueOutput(queueOutput)
    , m_own(own)
    , m_deviceId(own->getDevice().getDeviceId())
    , m_address(*this)
{
    m_scope.setConsole(this);
    m_savedScope.setConsole(this);
    m_commandPath.setConsole(this);
    rootScopes();
    m_words = { { "exit", 0 }, { "ls", 1 }, { "lc", 2 }, { "cd", 3 }, { "get", 4 }, { "asyncget", 5 }, { "set", 6 },
        { "setr", 7 }, { "bump", 8 }, { "sub", 9 }, { "subr", 10 }, { "subt", 11 }, { "subtr", 12 }, { "unsub", 13 },
        { "unsubr", 14 }, { "subs", 15 }, { "pause", 16 }, { "play", 17 }, { "lock", 18 }, { "unlock", 19 },
        { "locks", 20 }, { "?", 21 }, { "connect", 23 }, { "write", 24 }, { "writer", 25 }, { "read", 26 },
        { "readr", 27 } };
    addInterface(own);
    m_address.session.id = 1;
}

Console::~Console()
{
    for (ConsoleExtension* extension : m_extensions)
        extension->detach(this);
    // Cleared here, while the other members are still whole, because a callback may report back to
    // the console as it goes.
    clearSubscriptions();
    if (m_userTable != nullptr)
        m_userTable->releaseSession(m_address.session);
}

void Console::callbackDestroyed(ObjectCallback* callback)
{
    for (CallbackMap* map : { &m_subscriptions, &m_asyncGets }) {
        for (auto it = map->begin(); it != map->end(); ++it) {
            if (it->second.get() != callback)
                continue;
            // Only a lost subscription is announced. The line is built before the erase, which
            // deletes the callback that holds the path.
            if (map == &m_subscriptions)
                write("unsub " + m_quote + it->second->getPath() + m_quote + "\n");
            map->erase(it);
            return;
        }
    }
    m_locks.remove_if([callback](const std::unique_ptr<ConsoleLock>& lock) { return lock.get() == callback; });
}

ConsoleCallback* Console::findSubscription(const ConsoleSubscriptionKey& key) const
{
    const auto found = m_subscriptions.find(key);
    return found == m_subscriptions.end() ? nullptr : found->second.get();
}

ConsoleCallback* Console::findAsyncGet(const ConsoleSubscriptionKey& key) const
{
    const auto found = m_asyncGets.find(key);
    return found == m_asyncGets.end() ? nullptr : found->second.get();
}

ConsoleCallback* Console::fileSubscription(std::unique_ptr<ConsoleCallback> callback)
{
    const ConsoleSubscriptionKey key = callback->getSubscriptionKey();
    // A callback already filed under an equal key is deleted, but only after the entry holds the
    // new one.
    return (m_subscriptions[key] = std::move(callback)).get();
}

ConsoleCallback* Console::fileAsyncGet(std::unique_ptr<ConsoleCallback> callback)
{
    const ConsoleSubscriptionKey key = callback->getSubscriptionKey();
    return (m_asyncGets[key] = std::move(callback)).get();
}

void Console::deleteSubscription(const ConsoleSubscriptionKey& key)
{
    m_subscriptions.erase(key);
}

void Console::deleteAsyncGet(const ConsoleSubscriptionKey& key)
{
    m_asyncGets.erase(key);
}

ConsoleLock* Console::fileLock(std::unique_ptr<ConsoleLock> lock)
{
    // Names may repeat: with two locks called "a", deleteLock("a") removes the older one and
    // hasLock("a") stays true.
    m_locks.push_back(std::move(lock));
    return m_locks.back().get();
}

void Console::deleteLock(const std::string& name)
{
    const auto found = std::find_if(m_locks.begin(), m_locks.end(),
        [&name](const std::unique_ptr<ConsoleLock>& lock) { return lock->getName() == name; });
    if (found != m_locks.end())
        m_locks.erase(found);
}

bool Console::hasLock(const std::string& name) const
{
    return std::any_of(m_locks.begin(), m_locks.end(),
        [&name](const std::unique_ptr<ConsoleLock>& lock) { return lock->getName() == name; });
}

void Console::clearSubscriptions()
{
    // Taken out first: a callback's object may tell the console while it
    // goes.
    CallbackMap subscriptions;
    subscriptions.swap(m_subscriptions);
    CallbackMap asyncGets;
    asyncGets.swap(m_asyncGets);
    std::list<std::unique_ptr<ConsoleLock>> locks;
    // The locals go in reverse order: locks, asynchronous gets, subscriptions. A callbackDestroyed
    // arriving meanwhile finds the members empty, so it writes no "unsub" line and erases nothing
    // a second time.
    locks.swap(m_locks);
}

void Console::write(const std::string& line)
{
    if (m_queueOutput)
        m_output.push_back(line);
}

bool Console::takeOutput(std::string& line)
{
    if (m_output.empty())
        return false;
    line = std::move(m_output.front());
    m_output.pop_front();
    return true;
}

void Console::setDevicesRoot(bool on)
{
    m_devicesRoot = on;
    bumpRevision();
    rootScopes();
}

void Console::rootScopes()
{
    for (ConsolePath* path : { &m_scope, &m_savedScope }) {
        // Afterwards each scope holds its root alone, the state that truncate(1) returns to
        // elsewhere.
        path->clear();
        if (m_devicesRoot)
            path->pushDevicesRoot();
        else
            path->pushDeviceRoot(m_deviceId);
    }
}

void Console::addInterface(VexInterface* interface)
{
    m_interfaces[interface->getDevice().getDeviceId()] = interface;
    bumpRevision();
}

std::size_t Console::removeInterface(VexInterface* interface)
{
    bumpRevision();
    // Erases by device id, whichever interface is registered under it.
    return m_interfaces.erase(interface->getDevice().getDeviceId());
}

VexInterface* Console::getInterface(std::uint32_t deviceId) const
{
    // The own device is answered without the map, so removing or replacing its entry there does
    // not change this result.
    if (deviceId == m_deviceId)
        return m_own;
    const auto found = m_interfaces.find(deviceId);
    if (found == m_interfaces.end())
        throw TQ2Exception("Device not found");
    return found->second;
}

void Console::setUserTable(UserTable* table)
{
    m_userTable = table;
    if (table != nullptr)
        m_address.session.id = 0;
    bumpRevision();
}

void Console::splitPath(const SubStringRef& token, std::vector<SubStringRef>& tokens) const
{
    const std::string& text = *token.text;
    const std::size_t end = token.start + token.length;
    std::size_t position = token.start;
    // The prefix is tested first because it consists of separators itself and would otherwise
    // split into empty pieces. With the default prefix and separator, \\a\b gives the pieces \\, a
    // and b.
    if (token.length >= m_rootPrefix.size() && text.compare(token.start, m_rootPrefix.size(), m_rootPrefix) == 0) {
        tokens.emplace_back(text, token.start, m_rootPrefix.size());
        position += m_rootPrefix.size();
    }
    for (;;) {
        const std::size_t separator
            = m_separator.size() == 1 ? text.find(m_separator[0], position) : text.find(m_separator, position);
        // The search runs over the whole string, so a separator found past the token's end counts
        // as none. A trailing separator adds no piece, but two in a row inside the token give an
        // empty one.
        if (separator == std::string::npos || separator >= end) {
            if (position < end)
                tokens.emplace_back(text, position, end - position);
            return;
        }
        tokens.emplace_back(text, position, separator - position);
        position = separator + 1;
    }
}

void Console::resolvePath(const std::string& text, ConsolePath& path)
{
    resolveText(SubStringRef(text, 0, text.size()), path, true);
}

bool Console::isCurrent(const Remembered& remembered, std::uint64_t deviceRevision) const
{
    // Serial 0 marks an empty slot. The stamps are compared for equality, so one raised revision
    // outdates all slots without visiting them.
    return remembered.serial != 0 && remembered.deviceRevision == deviceRevision && remembered.revision == m_revision
        && remembered.session == m_address.session.id;
}

bool Console::resolveText(const SubStringRef& text, ConsolePath& path, bool allowClimbs)
{
    path.setConsole(this);
    // Below the devices root other devices are named, whose changes are not
    // counted here: every such resolution looks its names up.
    const bool remembers = !m_devicesRoot;
    std::uint64_t deviceRevision = 0;
    std::uint64_t hash = 0;
    if (remembers) {
        deviceRevision = m_own->getDevice().getRevision();
        const ConsolePath::Resolution& held = path.getResolution();
        // The cheapest case: the path names the slot it was filled from, and the equal serial
        // shows that the slot has not been refilled since. An equal text then needs neither a hash
        // nor a copy.
        if (held.console == this) {
            const Remembered& remembered = m_remembered[held.slot];
            if (remembered.serial == held.serial && isCurrent(remembered, deviceRevision)
                && text.equals(remembered.text) && (allowClimbs || !remembered.climbs))
                return true;
        }
        hash = hashOf(text.view());
        const std::size_t pair = 2 * (hash % rememberedPairs);
        for (std::size_t slot = pair; slot < pair + 2; ++slot) {
            const Remembered& remembered = m_remembered[slot];
            if (remembered.hash != hash || !isCurrent(remembered, deviceRevision) || !text.equals(remembered.text))
                continue;
            // The same answer the split below would give, with the path still untouched.
            if (remembered.climbs && !allowClimbs)
                return false;
            path.clear();
            path.pushDeviceRoot(m_deviceId);
            // The elements are copied, so the caller's path does not share them with the slot.
            // Passing on the serial lets the next call with this path take the shortcut above.
            copyScope(*remembered.path, path);
            path.setResolution({ this, slot, remembered.serial });
            return true;
        }
    }
    m_pathTokens.clear();
    splitPath(text, m_pathTokens);
    static const std::string parentName = "..";
    const bool climbs = std::any_of(
        m_pathTokens.begin(), m_pathTokens.end(), [](const SubStringRef& token) { return token.equals(parentName); });
    if (climbs && !allowClimbs)
        return false;
    // A name that is not found throws from here, so only complete resolutions are remembered and a
    // failing text is looked up anew each time.
    resolveFromRoot(path);
    if (remembers)
        remember(text, hash, path, deviceRevision, climbs);
    return true;
}

void Console::resolveFromRoot(ConsolePath& path)
{
    path.clear();
    if (m_devicesRoot)
        path.pushDevicesRoot();
    else
        path.pushDeviceRoot(m_deviceId);
    VexString name;
    // Only the first piece can be the root prefix.
    const std::size_t first = !m_pathTokens.empty() && m_pathTokens[0].equals(m_rootPrefix) ? 1 : 0;
    // Each getChild puts the child it finds on the path, where it is the top for the next piece. A
    // ".." is passed on as a name like the others, unlike in changeScope. An empty text leaves the
    // root alone.
    for (std::size_t i = first; i < m_pathTokens.size(); ++i) {
        m_pathTokens[i].copyTo(name);
        path.top()->getChild(name, path);
    }
}

void Console::remember(
    const SubStringRef& text, std::uint64_t hash, ConsolePath& path, std::uint64_t deviceRevision, bool climbs)
{
    // Of the text's pair, a slot that is out of date or empty, else the one
    // filled longer ago.
    const std::size_t pair = 2 * (hash % rememberedPairs);
    // A hash with remainder 5 has slots 10 and 11. If both are current with serials 40 and 37,
    // slot 11 is refilled; if slot 10 is out of date, it is taken whatever slot 11 holds.
    std::size_t slot = pair;
    if (isCurrent(m_remembered[pair], deviceRevision)
        && (!isCurrent(m_remembered[pair + 1], deviceRevision)
            || m_remembered[pair + 1].serial < m_remembered[pair].serial))
        slot = pair + 1;
    Remembered& remembered = m_remembered[slot];
    // Empty until it is whole.
    remembered.serial = 0;
    // Should one of the copies below throw, the zero serial keeps isCurrent from accepting a new
    // text with an old path.
    text.copyTo(remembered.text);
    if (!remembered.path) {
        remembered.path = std::make_unique<ConsolePath>();
        remembered.path->setConsole(this);
    }
    remembered.path->clear();
    remembered.path->pushDeviceRoot(m_deviceId);
    copyScope(path, *remembered.path);
    remembered.deviceRevision = deviceRevision;
    remembered.revision = m_revision;
    remembered.session = m_address.session.id;
    remembered.climbs = climbs;
    remembered.hash = hash;
    // Set last, as this makes the slot valid. Paths filled from its earlier content carry another
    // serial and no longer match.
    remembered.serial = ++lastResolutionSerial;
    path.setResolution({ this, slot, remembered.serial });
}

void Console::changeScope(const std::string& text)
{
    changeScope(SubStringRef(text, 0, text.size()));
}

void Console::changeScope(const SubStringRef& text)
{
    static const std::string parentName = "..";
    m_pathTokens.clear();
    splitPath(text, m_pathTokens);
    VexString name;
    // The pieces act on the scope one by one: from \\a\b, the text ..\c leads to \\a\c. At the
    // root ".." does nothing. When a name is not found, the scope stays where the pieces before it
    // led.
    for (const SubStringRef& token : m_pathTokens) {
        if (token.equals(parentName)) {
            if (m_scope.size() > 1)
                m_scope.pop();
        } else if (token.equals(m_rootPrefix)) {
            m_scope.truncate(1);
        } else {
            token.copyTo(name);
            m_scope.top()->getChild(name, m_scope);
        }
    }
}

std::string Console::printPath(const ConsolePath& path) const
{
    std::string text;
    printPath(path, text);
    return text;
}

void Console::printPath(const ConsolePath& path, std::string& text) const
{
    text = m_rootPrefix;
    // Element 0 is the root and is printed as the prefix, so elements a and b give \\a\b and a
    // root alone gives just the prefix.
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (i > 1)
            text += m_separator;
        text += path.at(i)->getName();
    }
}

void Console::copyScope(const ConsolePath& from, ConsolePath& to)
{
    // The target keeps its own root, so it must be rooted already and of the same kind as the
    // source. The two must be different paths, or this would cut off the elements about to be
    // copied.
    to.truncate(1);
    for (std::size_t i = 1; i < from.size(); ++i)
        from.at(i)->copyTo(to);
}

void Console::saveScope()
{
    // There is one saved scope, so a second save replaces the first.
    copyScope(m_scope, m_savedScope);
    m_scopeSaved = true;
}

void Console::restoreScope()
{
    // The saved elements stay in place. Without an earlier save this leads to the root, where
    // rootScopes put the saved scope.
    copyScope(m_savedScope, m_scope);
    m_scopeSaved = false;
}

void Console::listChildren(std::vector<VexString>& names, std::vector<VexString>& values)
{
    if (m_scope.size() > 0)
        m_scope.top()->listChildren(names, values);
}

void Console::addExtension(ConsoleExtension* extension)
{
    // Adding an extension again detaches it first and moves it to the end, so it is never listed
    // twice.
    removeExtension(extension);
    m_extensions.push_back(extension);
    extension->attach(this);
}

void Console::removeExtension(ConsoleExtension* extension)
{
    if (std::find(m_extensions.begin(), m_extensions.end(), extension) == m_extensions.end())
        return;
    // Taken off the list before detach, so a removal of the same extension from within detach
    // finds nothing and returns.
    m_extensions.remove(extension);
    extension->detach(this);
}

void Console::addExtensions(const std::list<ConsoleExtension*>& extensions)
{
    for (ConsoleExtension* extension : extensions)
        addExtension(extension);
}

void Console::removeExtensions(const std::list<ConsoleExtension*>& extensions)
{
    for (ConsoleExtension* extension : extensions)
        removeExtension(extension);
}

} // namespace TQ2
