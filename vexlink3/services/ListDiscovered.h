#pragma once

#include "capi/CApiRecords.h"
#include "services/FolderLookup.h"

namespace Vexlink3 {

class IListDiscoveredService
{
public:
    virtual void SendListDiscovered(ConnectionHandle connection) = 0;

protected:
    ~IListDiscoveredService() = default;
};

// Answers List Discovered: every connected peer, and the version-2 nodes the
// embedding program reports through its plain callbacks, in discovery form.
class ListDiscovered : public ISignalObserver<MessageSignalData>, public IListDiscoveredService, public FolderLookup
{
public:
    using ListNodes = void (*)(std::uint32_t* count, CApiNodeInfo** nodes);
    using FreeMemory = void (*)(void* memory);

    ListDiscovered(FolderModel* model, IVexlinkLibrary& library, IConnectionContextProvider* provider,
        ListNodes listNodes, FreeMemory freeMemory);
    ListDiscovered(
        IVexlinkLibrary& library, IConnectionContextProvider* provider, ListNodes listNodes, FreeMemory freeMemory);
    virtual ~ListDiscovered() = default;

    void OnSignal(MessageSignalData& data) override;
    void SendListDiscovered(ConnectionHandle connection) override;

private:
    ListNodes m_listNodes;
    FreeMemory m_freeMemory;
};

} // namespace Vexlink3
