#pragma once

#include "EqualiserFlatten.h"
#include "ModelledTree.h"
#include "entry/CVexlink3DLL.h"

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace SimSpeaker {

// Who the loudspeaker says it is.
struct Identity
{
    std::string classname = "VKTKWD-SIM";
    std::string name = "Simulated loudspeaker";
    std::string node = "101";
    std::string firmwareVersion = "1.0.0";
    std::string guid = "5e1f0000-0000-4000-8000-000000000101";
};

// Five folders of a loudspeaker's shape: gains, mutes, settings, info.
ModelledTree DefaultTree();
// The eight meter values: levels and clip flags of the two XLR inputs, the
// RCA input and the amplifier.
std::vector<std::string> DefaultMeters();

// A loudspeaker for the application to find and drive: a device-side
// library with a loudspeaker-shaped tree under /Node, answering discovery as
// a wanted class, Get/Set on the modelled paths, Locate and Mute, Meters,
// Sync and the firmware-update request, flattening and restoring its
// equaliser's bands, and telling its peers of its own changes at once.
class SimulatedLoudspeaker : public Vexlink3::IAppDiscoInfoProvider,
                             public Vexlink3::IAttributeChangeSink,
                             public Vexlink3::IGiveMessageMapToMessageReceiver,
                             public Vexlink3::AppProducerConsumer
{
public:
    explicit SimulatedLoudspeaker(Identity identity = Identity(), ModelledTree tree = DefaultTree(),
        std::vector<std::string> meters = DefaultMeters());
    ~SimulatedLoudspeaker() override;

    // Address and mask in host order. False when the library did not start.
    bool Start(std::uint32_t address, std::uint16_t port, std::uint32_t mask,
        Vexlink3::CVexlink3DLL::Options options = Vexlink3::CVexlink3DLL::Options());
    // Says Goodbye to every peer and stops.
    void Stop();

    // The loudspeaker changes a value itself (a knob on its back): the tree
    // changes and every peer gets the new value as a Set reply.
    bool SetOwnValue(const std::string& path, const std::string& value);
    // Changes a value without telling anyone: it shows in the next Get or Sync.
    bool StoreValue(const std::string& path, const std::string& value);
    std::string GetValue(const std::string& path);
    // Compact JSON of every modelled value: {"Node":{"<folder>":{"<name>":"<value>"}}}.
    std::string SyncDocument();
    // The values a Meters request is answered with, in their order.
    std::vector<std::string> MeterValues() const;
    // What the next Meters request is answered with (any thread).
    void SetMeterValues(std::vector<std::string> values);
    Vexlink3::CVexlink3DLL* GetLibrary() { return m_library.get(); }

    std::string GetClassname() override { return m_identity.classname; }
    std::string GetName() override { return m_identity.name; }
    std::string GetNode() override { return m_identity.node; }
    std::string GetDeviceState() override { return "Running"; }
    std::array<std::uint8_t, 16> GetGuid() override;
    std::string GetFirmwareVersion() override { return m_identity.firmwareVersion; }

    bool ApproveChange(Vexlink3::Attribute& element, const std::string& name, const std::string& newText) override;
    int OnValueChanged(Vexlink3::Attribute&, const std::string&, const std::string&, bool) override { return 0; }
    void OnAdded(Vexlink3::Attribute&) override { }
    void OnRemoved(Vexlink3::Attribute&) override { }
    void OnDestroyed(Vexlink3::Attribute&) override { }

    void GiveMessageMap(Vexlink3::ICombineMessageSignalMaps& combiner) override;

    // A loudspeaker connects to nobody: it is found.
    bool IsWantedClass(const std::string*, const Vexlink3::ConnectionGuid&, Vexlink3::MessageSignalData&) override
    {
        return false;
    }
    void Attach() override;
    void Detach() override;

private:
    class Handler;

    void BuildTree();
    void Answer(Vexlink3::MessageSignalData& data);
    // Flattens or restores the equaliser's bands for the switch's new text.
    void SwitchFlatten(const std::string& text);
    // The value text after storing it; nothing when the path names no parameter.
    std::optional<std::string> Store(const std::string& path, const std::string& value);

    Identity m_identity;
    ModelledTree m_tree;
    mutable std::mutex m_metersMutex; // guards m_meters
    std::vector<std::string> m_meters;
    std::set<std::string> m_modelled;
    std::mutex m_flattenMutex; // guards m_flatten's kept bands
    EqualiserFlatten m_flatten;
    std::unique_ptr<Handler> m_handler;
    Vexlink3::MessageSignalMap m_map;
    Vexlink3::Signal<Vexlink3::MessageSignalData> m_metersSignal;
    Vexlink3::Signal<Vexlink3::MessageSignalData> m_syncSignal;
    Vexlink3::Signal<Vexlink3::MessageSignalData> m_firmwareSignal;
    std::vector<Vexlink3::SignalConnection> m_connections;
    std::unique_ptr<Vexlink3::CVexlink3DLL> m_library;
};

} // namespace SimSpeaker
