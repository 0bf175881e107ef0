/*
 * Plays the device side of the protocol. Start creates the library with this object in several of
 * its roles, then BuildTree fills the folders under /Node. Changes to tree values are put to
 * ApproveChange, while Locate, Mute, Meters, Sync and firmware requests arrive in Answer through
 * the signals that the constructor and Attach connect. Current values live in the library's tree
 * under the model's mutex; m_tree keeps the names and start values. The loudspeaker's own changes
 * go through Store, and SetOwnValue also sends them to connected peers.
 */
#include "SimulatedLoudspeaker.h"

#include "wire/MessageWriter.h"
#include "wire/Messages.h"

#include <json/json.h>

namespace SimSpeaker {

using namespace Vexlink3;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

} // namespace

// Folders are writable by default; the trailing false on Info keeps Serial out of m_modelled, so
// ApproveChange refuses to change it.
ModelledTree DefaultTree()
{
    return {
        { "Output Gain", { { "Channel_1_Gain", "0.0" }, { "Channel_2_Gain", "0.0" } } },
        { "Output Mute", { { "Channel_1_Mute", "Off" }, { "Channel_2_Mute", "Off" } } },
        { "Input Gain", { { "XLR_In1_Gain", "0.0" }, { "XLR_In2_Gain", "0.0" }, { "RCA_In_Gain", "0.0" } } },
        { "Settings", { { "Name", "Simulated loudspeaker" } } },
        { "Info", { { "Serial", "SIM-0001" } }, false },
    };
}

// Level and clip flag alternate, one pair per channel, so "-30.0" and "0" at indexes 4 and 5
// belong to the RCA input.
std::vector<std::string> DefaultMeters()
{
    return { "-20.0", "0", "-21.5", "0", "-30.0", "0", "-6.0", "0" };
}

// Answers what reaches the loudspeaker's own signals and the device-state
// requests it plays along with.
class SimulatedLoudspeaker::Handler final : public ISignalObserver<MessageSignalData>
{
public:
    explicit Handler(SimulatedLoudspeaker& owner)
        : m_owner(owner)
    { }
    // One handler serves every signal, as Answer tells requests apart by message name and not by
    // the signal they came on.
    void OnSignal(MessageSignalData& data) override { m_owner.Answer(data); }

private:
    SimulatedLoudspeaker& m_owner;
};

// Members are initialised in the order the class declares them: m_flatten reads m_tree, which must
// stay declared before it. The tree argument has been moved from by then and cannot stand in for
// it.
SimulatedLoudspeaker::SimulatedLoudspeaker(Identity identity, ModelledTree tree, std::vector<std::string> meters)
    : m_identity(std::move(identity))
    , m_tree(std::move(tree))
    , m_meters(std::move(meters))
    , m_flatten(m_tree)
    , m_handler(std::make_unique<Handler>(*this))
{
    // The map items point at this object's own signals, so the signals must outlive any use of the
    // map.
    m_map.Add(MessageSignalMapItem("Meters", &m_metersSignal, &CreateMessage<GetMeters>));
    m_map.Add(MessageSignalMapItem("Sync", &m_syncSignal, &CreateMessage<JSONSync>));
    m_map.Add(MessageSignalMapItem("EnterFirmwareUpdateMode", &m_firmwareSignal, &CreateMessage<FirmwareUpdateMode>));
    for (Signal<MessageSignalData>* signal : { &m_metersSignal, &m_syncSignal, &m_firmwareSignal })
        m_connections.push_back(signal->Connect(m_handler.get()));
}

SimulatedLoudspeaker::~SimulatedLoudspeaker()
{
    // The library goes first, while the handler and the signals it delivers to still exist; only
    // then are the connections cut.
    Stop();
    for (const SignalConnection& connection : m_connections)
        connection.Disconnect();
}

std::array<std::uint8_t, 16> SimulatedLoudspeaker::GetGuid()
{
    ConnectionGuid guid;
    ConnectionGuid::Parse(m_identity.guid, guid);
    return guid.ToBytes();
}

bool SimulatedLoudspeaker::Start(
    std::uint32_t address, std::uint16_t port, std::uint32_t mask, CVexlink3DLL::Options options)
{
    m_library = std::make_unique<CVexlink3DLL>(
        this, std::vector<ICommandInterface*>(), nullptr, nullptr, this, this, std::move(options));
    m_library->AddNetwork(address, port, mask);
    if (!m_library->Start(false, nullptr, nullptr, this))
        return false;
    BuildTree();
    return true;
}

void SimulatedLoudspeaker::Stop()
{
    // Destroying the library is what stops it. A second call, as when the destructor follows an
    // explicit Stop, finds an empty pointer and does nothing.
    m_library.reset();
}

void SimulatedLoudspeaker::BuildTree()
{
    RunFolderNavigator* runner = m_library->GetDeviceRunner();
    if (runner == nullptr)
        return;
    FolderModel& model = *runner->GetFolderModel();
    std::lock_guard<std::recursive_mutex> tree(model.GetMutex());
    model.AddFolderPath("Node", "", nullptr);
    Folder* node = model.FindFolder("Node", nullptr);
    for (const ModelledFolder& modelled : m_tree) {
        model.AddFolderPath(modelled.name, "", node);
        Folder* folder = node->FindChild(modelled.name);
        for (const auto& parameter : modelled.parameters) {
            Parameter source(nullptr, nullptr, parameter.first.c_str(), parameter.second.c_str(), nullptr, true);
            // The source is a local without a sink, so the model's sink is set on the parameter
            // that the insertion returns, the one in the tree.
            folder->InsertParameter(source, nullptr).SetChangeSink(model.GetChangeSink());
            // Keys are lower case without a closing slash: Channel_1_Gain in Output Gain becomes
            // "/node/output gain/channel_1_gain". ApproveChange must bring its paths to the same
            // form.
            if (modelled.writable)
                m_modelled.insert(ToLowerClassic("/Node/" + modelled.name + "/" + parameter.first));
        }
    }
}

bool SimulatedLoudspeaker::ApproveChange(Attribute& element, const std::string&, const std::string& newText)
{
    // Only what the loudspeaker models as settable may change; the rest
    // answers the value it holds.
    std::string path = ToLowerClassic(element.GetPath());
    // Element paths may end in a slash, which the keys in m_modelled lack. The size test keeps a
    // bare "/" from becoming empty.
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (m_modelled.count(path) == 0)
        return false;
    // Values the library stores are not reported after they change, so the
    // switch acts as it is approved.
    if (m_flatten.IsSwitch(path))
        SwitchFlatten(newText);
    return true;
}

void SimulatedLoudspeaker::SwitchFlatten(const std::string& text)
{
    EqualiserFlatten::Values changes;
    {
        // Held only while the changes are worked out. The mutex is not recursive, and storing a
        // band below may ask ApproveChange again, so the loop runs after its release.
        std::lock_guard<std::mutex> lock(m_flattenMutex);
        changes = m_flatten.Switched(text, [this](const std::string& path) { return GetValue(path); });
    }
    // Each band as the loudspeaker's own change, so every peer hears of it.
    for (const auto& change : changes)
        SetOwnValue(change.first, change.second);
}

// Empty when there is no library, no runner or no such parameter, so the result alone does not
// tell a missing parameter from an empty value.
std::string SimulatedLoudspeaker::GetValue(const std::string& path)
{
    RunFolderNavigator* runner = m_library ? m_library->GetDeviceRunner() : nullptr;
    if (runner == nullptr)
        return std::string();
    FolderModel& model = *runner->GetFolderModel();
    std::lock_guard<std::recursive_mutex> tree(model.GetMutex());
    Folder* folder = nullptr;
    Parameter* parameter = nullptr;
    Attribute* attribute = nullptr;
    if (model.GetRootFolder().Resolve(path, folder, parameter, attribute) != ParameterFound)
        return std::string();
    return parameter->GetValueText(nullptr);
}

std::optional<std::string> SimulatedLoudspeaker::Store(const std::string& path, const std::string& value)
{
    RunFolderNavigator* runner = m_library ? m_library->GetDeviceRunner() : nullptr;
    if (runner == nullptr)
        return std::nullopt;
    FolderModel& model = *runner->GetFolderModel();
    std::lock_guard<std::recursive_mutex> tree(model.GetMutex());
    Folder* folder = nullptr;
    Parameter* parameter = nullptr;
    Attribute* attribute = nullptr;
    if (model.GetRootFolder().Resolve(path, folder, parameter, attribute) != ParameterFound)
        return std::nullopt;
    parameter->SetValueText(value.c_str(), nullptr, true);
    // Read back under the same lock, so callers see what the tree kept, which need not be the text
    // they passed.
    return parameter->GetValueText(nullptr);
}

// True only when the tree ends up holding exactly the given text.
bool SimulatedLoudspeaker::StoreValue(const std::string& path, const std::string& value)
{
    const std::optional<std::string> text = Store(path, value);
    return text && *text == value;
}

bool SimulatedLoudspeaker::SetOwnValue(const std::string& path, const std::string& value)
{
    const std::optional<std::string> stored = Store(path, value);
    if (!stored)
        return false;
    // Peers are sent the text the tree holds. If that differs from the requested value, they still
    // get the held one and the result is false.
    const std::string& text = *stored;
    RunFolderNavigator* runner = m_library->GetDeviceRunner();
    // A reply, sent at once: the application applies Set replies and never
    // answers a device's Set request, which would hold its queue.
    SetValue set;
    // Within the class SetValue, that name means the class itself and hides the base's method, so
    // the fields are set through a Message reference.
    Message& message = set;
    message.SetValue("Path", path);
    message.SetValue("Value", text);
    const std::string line = WriteReply(set) + "\n";
    for (const ConnectionContext& context : runner->GetConnectionContexts()) {
        if (context.connection.connected)
            runner->GetLibrary().Send(context.connection.connection, Bytes(line));
    }
    return text == value;
}

std::string SimulatedLoudspeaker::SyncDocument()
{
    Json::Value root(Json::objectValue);
    for (const ModelledFolder& modelled : m_tree) {
        // Only the names come from m_tree; each value is read from the live tree, so changes by
        // peers and by StoreValue show. Values stay JSON strings, as in "0.0".
        for (const auto& parameter : modelled.parameters)
            root["Node"][modelled.name][parameter.first] = GetValue("/Node/" + modelled.name + "/" + parameter.first);
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, root);
}

std::vector<std::string> SimulatedLoudspeaker::MeterValues() const
{
    std::lock_guard<std::mutex> lock(m_metersMutex);
    return m_meters;
}

void SimulatedLoudspeaker::SetMeterValues(std::vector<std::string> values)
{
    std::lock_guard<std::mutex> lock(m_metersMutex);
    m_meters = std::move(values);
}

void SimulatedLoudspeaker::GiveMessageMap(ICombineMessageSignalMaps& combiner)
{
    for (const MessageSignalMapItem& item : m_map.GetItems())
        combiner.AddItem(item);
}

void SimulatedLoudspeaker::Attach()
{
    AppProducerConsumer::Attach();
    // Locate and Mute come on the library's own signals, which are reached through the base class
    // and may be absent; the other three requests use the signals in m_map.
    if (IVexlinkMessageSignals* signals = GetMessageSignals()) {
        m_connections.push_back(signals->GetLocateSignal()->Connect(m_handler.get()));
        m_connections.push_back(signals->GetMuteSignal()->Connect(m_handler.get()));
    }
}

void SimulatedLoudspeaker::Detach()
{
    AppProducerConsumer::Detach();
}

void SimulatedLoudspeaker::Answer(MessageSignalData& data)
{
    const Message* request = data.GetMessage();
    // Replies are dropped, so that a reply is never answered with another one.
    if (request == nullptr || request->IsReply())
        return;
    const std::string name = ToLowerClassic(request->GetName());
    IVexlinkCommandResponse* commands = GetCommandResponse();
    if (name == "locate" || name == "mute") {
        const std::string* value = request->GetValue(name == "locate" ? "LocateState" : "MuteParam");
        const std::string text = value != nullptr ? ToLowerClassic(*value) : std::string();
        if (commands == nullptr)
            return;
        // The two readings differ for unknown words: "yes" switches Locate on but leaves Mute off.
        // A missing parameter reads as empty text and means off for both.
        if (name == "locate")
            commands->SendLocateReply(data.GetConnection(), !text.empty() && text != "0" && text != "off");
        else
            commands->SendMuteReply(data.GetConnection(), text == "on" || text == "1");
        return;
    }
    IReportInterface* responder = data.GetResponder();
    auto* owner = responder != nullptr
        ? static_cast<IVexlinkLibraryOwner*>(responder->GetInterface("IVexlinkLibraryOwner"))
        : nullptr;
    // The remaining requests are answered through the owner interface of whoever delivered them;
    // without it they get no answer.
    if (owner == nullptr)
        return;
    if (name == "meters") {
        GetMeters meters;
        // MeterValues returns a copy, so m_metersMutex is already free while the reply is built
        // and sent.
        for (const std::string& value : MeterValues())
            meters.AppendArgument(value);
        owner->Respond({ data, meters });
    } else if (name == "sync") {
        JSONSync sync;
        static_cast<Message&>(sync).SetValue("JSON", SyncDocument());
        owner->Respond({ data, sync });
    } else if (name == "enterfirmwareupdatemode") {
        owner->Respond({ data, FirmwareUpdateMode() });
    }
}

} // namespace SimSpeaker
