/*
 * Keeps a table of proxies pointed at one device at a time and passes that device's changes on to
 * them. setDevice() resolves each owning object, hands it to the proxies and, when the device is a
 * different one, replaces the observers; from then on a change travels from the object through its
 * observer to the proxy filed under the variable's id. The other methods read the table, compare
 * its settings with another device or resolve paths through a console. Proxies and devices belong
 * to others, while the observers are created and deleted here.
 */
#include "SVLookup.h"

#include "DeviceSV.h"

#include "objects/Device.h"
#include "objects/Node.h"
#include "objects/VexInterface.h"
#include "objects/VexObject.h"
#include "scripting/Console.h"
#include "scripting/ObjectPathElement.h"
#include "scripting/SvPathElement.h"
#include "statevariables/SVBase.h"
#include "values/Exceptions.h"

#include <array>
#include <typeinfo>
#include <utility>

namespace Vorp {

namespace {

const std::string svComponent = "\\SV\\";

std::size_t lastSeparator(const std::string& path)
{
    return path.find_last_of("/\\");
}

} // namespace

// For "\\Node\Peq" the prefix is "\\Node\Peq\SV\", built once so that file() can compare it and
// cut the name off behind it.
SVLookup::ProcessingObject::ProcessingObject(const std::string& objectPath)
    : m_objectPath(objectPath)
    , m_svPrefix(objectPath + svComponent)
{ }

void SVLookup::ProcessingObject::onSVChange(TQ2::VexObject*, TQ2::SVBase* sv, bool changed, const TQ2::GlobalAddress&)
{
    // A variable nobody filed a proxy for is passed over. The changed flag is handed on as it
    // came, so the proxy also hears of sets that changed nothing.
    const auto found = m_proxies.find(sv->getId());
    if (found != m_proxies.end())
        found->second->onSVChanged(sv, changed);
}

void SVLookup::ProcessingObject::file(const std::string& path, DeviceSV* proxy)
{
    // Only a path of exactly this object's spelling names one of its
    // variables, and only the name as the device spells it: a proxy filed
    // under another spelling hears nothing.
    if (!hasObject() || path.size() < m_svPrefix.size() || path.compare(0, m_svPrefix.size(), m_svPrefix) != 0)
        return;
    const TQ2::VexString name = path.substr(m_svPrefix.size());
    TQ2::VexObject* object = getObject();
    // The id is asked for only once the variable is known to exist. A second proxy for the same
    // variable replaces the first.
    if (object->hasSV(name, TQ2::internalRequester, true))
        m_proxies[object->getSVId(name, TQ2::internalRequester, true)] = proxy;
}

SVLookup::~SVLookup()
{
    // Deletes the observers, which are held by plain pointers; clearing the proxies merely forgets
    // them.
    removeObservers();
    m_proxies.clear();
}

void SVLookup::addSV(DeviceSV* proxy, const char* path)
{
    proxy->initPath(path, lastPathComponent(path).c_str());
    m_proxies[path] = proxy;
    // An object already observed takes the new proxy at once. Binding the proxy to the device is
    // left to setDevice().
    const auto observer = m_observers.find(objectPath(path));
    if (observer != m_observers.end())
        observer->second->file(path, proxy);
}

void SVLookup::setDevice(TQ2::Device* device, bool keepValues)
{
    // One console serves every resolution of this rebinding.
    std::optional<TQ2::Console> console;
    if (device != nullptr)
        console.emplace(&device->getInterface(), false);
    // Without a device the resolver stays null and so does each object, which is how the proxies
    // are told to let go.
    TQ2::Console* resolver = console ? &*console : nullptr;
    // Many variables share an object: each object is looked up once.
    FoundObjects objects;
    for (const auto& [path, proxy] : m_proxies) {
        TQ2::VexObject* object = nullptr;
        if (resolver != nullptr) {
            std::string owner = objectPath(path);
            auto found = objects.find(owner);
            if (found == objects.end()) {
                // A null result is stored as well, so a path that fails is not resolved again for
                // the next proxy. Ten variables of "\\Node\Peq" cost one lookup.
                TQ2::VexObject* resolved = findObject(*resolver, owner);
                found = objects.emplace(std::move(owner), resolved).first;
            }
            object = found->second;
        }
        proxy->setDevice(device, keepValues, resolver, object);
    }
    // For the same device the proxies above have been bound afresh, but the observers already hang
    // on the right objects and stay.
    if (device == m_device)
        return;
    removeObservers();
    if (device != nullptr)
        addObservers(objects);
    m_device = device;
}

void SVLookup::removeObservers()
{
    for (const auto& [path, observer] : m_observers) {
        // Through the object it hangs on: the previous device may be gone,
        // and its objects then have let their observers go already.
        if (observer->hasObject())
            observer->getObject()->removeCallback(observer);
        delete observer;
    }
    m_observers.clear();
}

void SVLookup::addObservers(const FoundObjects& objects)
{
    // In the proxies' order, as each object was first found.
    for (const auto& [path, proxy] : m_proxies) {
        const std::string object = objectPath(path);
        if (m_observers.count(object) != 0)
            continue;
        const auto target = objects.find(object);
        if (target == objects.end() || target->second == nullptr)
            continue;
        // The observer is filed in the table, which owns it, and then attached to its object.
        auto* observer = new ProcessingObject(object);
        m_observers[object] = observer;
        target->second->addCallback(observer);
    }
    // A second pass, because file() works only on an attached observer, and one observer serves
    // the proxies of several paths.
    for (const auto& [path, proxy] : m_proxies) {
        const auto observer = m_observers.find(objectPath(path));
        if (observer != m_observers.end())
            observer->second->file(path, proxy);
    }
}

DeviceSV* SVLookup::deviceSV(const std::string& path) const
{
    const auto found = m_proxies.find(path);
    return found != m_proxies.end() ? found->second : nullptr;
}

std::string SVLookup::valueText(const std::string& path) const
{
    const DeviceSV* proxy = deviceSV(path);
    // A path that is not filed reads as empty text, the same as a proxy whose text is empty.
    return proxy != nullptr ? std::string(proxy->valueText()) : std::string();
}

QStringList SVLookup::settingPaths() const
{
    // Matched anywhere in the path and by exact case, so "Output Meters" rules out each variable
    // of that object.
    static const std::array<QLatin1String, 5> excluded { QLatin1String("Output Meters"), QLatin1String("InputGain"),
        QLatin1String("LanBus"), QLatin1String("WiFiProvisioning"), QLatin1String("LocateSweep") };
    // A variable of no current state (the equaliser's flatten switch) is a
    // command that rewrites other settings: it goes first, so that what is
    // sent after it stays.
    QStringList commands;
    QStringList paths;
    for (const auto& [key, proxy] : m_proxies) {
        const QString path = proxy->path();
        bool setting = true;
        for (const QLatin1String& word : excluded)
            setting = setting && !path.contains(word, Qt::CaseSensitive);
        if (!setting)
            continue;
        // A proxy bound to no variable counts as an ordinary setting, not as a command.
        const TQ2::SVBase* sv = proxy->boundSV();
        (sv != nullptr && !sv->isInCurrent() ? commands : paths).append(path);
    }
    return commands + paths;
}

bool SVLookup::sameSettingsIn(TQ2::Device* device) const
{
    for (const QString& path : settingPaths()) {
        const DeviceSV* proxy = deviceSV(path.toStdString());
        const TQ2::SVBase* sv = proxy->boundSV();
        // A command has no current state, so there is nothing to compare.
        if (sv != nullptr && !sv->isInCurrent())
            continue;
        // A short-lived proxy outside the table reads the same variable from the other device. The
        // first text that differs settles the answer; with no settings to compare the result is
        // true.
        DeviceSV reported(proxy->svPath(), proxy->name(), false, nullptr);
        reported.setDevice(device, false);
        if (reported.valueText() != proxy->valueText())
            return false;
    }
    return true;
}

TQ2::VexObject* SVLookup::findObject(TQ2::Device* device, const std::string& objectPath)
{
    if (device == nullptr)
        return nullptr;
    // Opened for this one lookup; a caller with several paths can keep a console and use the other
    // overload.
    TQ2::Console console(&device->getInterface(), false);
    return findObject(console, objectPath);
}

TQ2::LocalSVAddress SVLookup::svAddress(TQ2::Device* device, const std::string& svPath)
{
    if (device == nullptr)
        return {};
    TQ2::Console console(&device->getInterface(), false);
    return findSvAddress(console, svPath).value_or(TQ2::LocalSVAddress());
}

TQ2::VexObject* SVLookup::findObject(TQ2::Console& console, const std::string& objectPath)
{
    try {
        // The path gives an address, and the device's node gives the object at it. A failed cast
        // on the way counts as a path that does not resolve, just like a framework exception.
        const TQ2::ObjectPathElement element(console, objectPath);
        TQ2::Device& device = console.getInterface(console.getDeviceId())->getDevice();
        return device.getNode().getObject(element.getAddress(), TQ2::internalRequester);
    } catch (const TQ2::TQ2Exception&) {
        return nullptr;
    } catch (const std::bad_cast&) {
        return nullptr;
    }
}

std::optional<TQ2::LocalSVAddress> SVLookup::findSvAddress(TQ2::Console& console, const std::string& svPath)
{
    try {
        // Yields the address alone, without fetching the variable. Both kinds of failure become an
        // empty result, which svAddress() turns into the zero address.
        return TQ2::SvPathElement(console, svPath).getAddress();
    } catch (const TQ2::TQ2Exception&) {
        return std::nullopt;
    } catch (const std::bad_cast&) {
        return std::nullopt;
    }
}

std::string SVLookup::lastPathComponent(const std::string& path)
{
    const std::size_t separator = lastSeparator(path);
    // A path ending in a separator gives empty text.
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string SVLookup::parentPath(const std::string& path)
{
    const std::size_t separator = lastSeparator(path);
    // Cuts at the last separator only: "\\Node" gives "\", and a path without one gives empty
    // text.
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

std::string SVLookup::objectPath(const std::string& svPath)
{
    // For "\\Node\Peq\SV\Bypass" the parent is "\\Node\Peq\SV"; its last component is "SV", so one
    // more step up gives the object. "\\Node\Peq\Bypass" stops at the first step. The component
    // must be spelt "SV" exactly.
    const std::string parent = parentPath(svPath);
    return lastPathComponent(parent) == "SV" ? parentPath(parent) : parent;
}

} // namespace Vorp
