#pragma once

#include "objects/ObjectCallback.h"
#include "values/LocalSVAddress.h"

#include <QtCore/QStringList>

#include <map>
#include <optional>
#include <string>

namespace TQ2 {
class Console;
class Device;
class VexObject;
} // namespace TQ2

namespace Vorp {

class DeviceSV;

// The per-loudspeaker table through which a loudspeaker model and its
// equaliser bind their proxies to whichever framework device stands for the
// loudspeaker now. Proxies are filed by state-variable path
// ("\\Node\Peq\SV\Bypass"); one observer per processing object hands every
// change inside the device to the proxy filed under its path.
class SVLookup
{
public:
    // Attached to one processing object of the bound device.
    class ProcessingObject : public TQ2::ObjectCallback
    {
    public:
        explicit ProcessingObject(const std::string& objectPath);

        void onSVChange(
            TQ2::VexObject* origin, TQ2::SVBase* sv, bool changed, const TQ2::GlobalAddress& requester) override;
        const std::string& objectPath() const { return m_objectPath; }
        // Hands this object's changes of the variable path names to proxy;
        // a path of another object, or spelt otherwise, is ignored. Only
        // once attached to its object.
        void file(const std::string& path, DeviceSV* proxy);

    private:
        std::string m_objectPath;
        // The object path and "\SV\".
        std::string m_svPrefix;
        // The proxies of this object's variables by the variable's id, so a
        // change finds its proxy without a name or a path.
        std::map<std::uint16_t, DeviceSV*> m_proxies;
    };

    SVLookup() = default;
    SVLookup(const SVLookup&) = delete;
    SVLookup& operator=(const SVLookup&) = delete;
    // Every observer detaches from its object as it goes.
    ~SVLookup();

    // The proxies are not owned; a second one under a path replaces the first.
    void addSV(DeviceSV* proxy, const char* path);
    // Rebinds every proxy, then moves the observers to the new device.
    void setDevice(TQ2::Device* device, bool keepValues);
    TQ2::Device* device() const { return m_device; }

    DeviceSV* deviceSV(const std::string& path) const;
    std::string valueText(const std::string& path) const;
    // The filed paths a loudspeaker's settings are made of: no meters, input
    // gains, LanBus, Wi-Fi or locate values; the commands among them first.
    QStringList settingPaths() const;
    // Whether device holds each setting (but the commands among them) at the
    // text the bound device holds: a unit back reports what the system has.
    bool sameSettingsIn(TQ2::Device* device) const;
    std::size_t observerCount() const { return m_observers.size(); }

    // Null, or the zero address, when the path does not resolve.
    static TQ2::VexObject* findObject(TQ2::Device* device, const std::string& objectPath);
    static TQ2::LocalSVAddress svAddress(TQ2::Device* device, const std::string& svPath);
    // The same through a console already open on the device.
    static TQ2::VexObject* findObject(TQ2::Console& console, const std::string& objectPath);
    static std::optional<TQ2::LocalSVAddress> findSvAddress(TQ2::Console& console, const std::string& svPath);

    // The text after the last "/" or "\", or the whole text.
    static std::string lastPathComponent(const std::string& path);
    // The text before the last "/" or "\".
    static std::string parentPath(const std::string& path);
    // "\\Node\Peq\SV\Bypass" gives "\\Node\Peq"; a path without an "SV"
    // component gives its parent.
    static std::string objectPath(const std::string& svPath);

private:
    // Found objects by object path; null for a path that does not resolve.
    using FoundObjects = std::map<std::string, TQ2::VexObject*>;

    void removeObservers();
    void addObservers(const FoundObjects& objects);

    TQ2::Device* m_device = nullptr;
    std::map<std::string, DeviceSV*> m_proxies;
    std::map<std::string, ProcessingObject*> m_observers;
};

} // namespace Vorp
