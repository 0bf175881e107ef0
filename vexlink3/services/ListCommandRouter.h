#pragma once

#include "dispatch/ICombineMessageSignalMaps.h"
#include "dispatch/IReportInterface.h"
#include "dispatch/MessageSignalMap.h"
#include "services/FolderLookup.h"

namespace Vexlink3 {

class IListCommandRouterSignals
{
public:
    virtual Signal<MessageSignalData>* GetListSignal() = 0;

protected:
    ~IListCommandRouterSignals() = default;
};

// Owns the message name "List": turns each List request into the typed
// message of its option and hands it to the service answering that option.
class ListCommandRouter : public ISignalObserver<MessageSignalData>,
                          public IReportInterface,
                          public IListCommandRouterSignals,
                          public IGiveMessageMapToMessageReceiver,
                          public FolderLookup
{
public:
    // The device side: with a tree and a publishers observer.
    ListCommandRouter(FolderModel* model, IVexlinkLibrary& library, IConnectionContextProvider* provider,
        ISignalObserver<MessageSignalData>* aliasesObserver, ISignalObserver<MessageSignalData>* discoveredObserver,
        ISignalObserver<MessageSignalData>* publishersObserver, ISignalObserver<MessageSignalData>* presetsObserver,
        ISignalObserver<MessageSignalData>* replyObserver);
    // The client side: no publishers.
    ListCommandRouter(IVexlinkLibrary& library, IConnectionContextProvider* provider,
        ISignalObserver<MessageSignalData>* aliasesObserver, ISignalObserver<MessageSignalData>* discoveredObserver,
        ISignalObserver<MessageSignalData>* presetsObserver, ISignalObserver<MessageSignalData>* replyObserver);
    virtual ~ListCommandRouter();

    void OnSignal(MessageSignalData& data) override;
    void* GetInterface(const std::string& name) override;
    void GiveMessageMap(ICombineMessageSignalMaps& combiner) override;
    Signal<MessageSignalData>* GetListSignal() override { return &m_list; }

private:
    Signal<MessageSignalData> m_list;
    MessageSignalMap m_map;
    SignalConnection m_connection;
    ISignalObserver<MessageSignalData>* m_aliasesObserver;
    ISignalObserver<MessageSignalData>* m_discoveredObserver;
    ISignalObserver<MessageSignalData>* m_publishersObserver;
    ISignalObserver<MessageSignalData>* m_presetsObserver;
    ISignalObserver<MessageSignalData>* m_replyObserver;
};

} // namespace Vexlink3
