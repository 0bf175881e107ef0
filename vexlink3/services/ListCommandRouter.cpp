/*
 * Routes messages named "List". The constructor ties that name to m_list and connects the router
 * to the same signal, and GiveMessageMap passes the tie on to a combiner. OnSignal then sends
 * replies to the reply observer and rebuilds each request as the class of its option before
 * calling that option's observer. The observers are plain pointers that the router does not
 * delete, so they must live as long as it can be signalled.
 */
#include "services/ListCommandRouter.h"

#include "wire/Conversions.h"

namespace Vexlink3 {

ListCommandRouter::ListCommandRouter(FolderModel* model, IVexlinkLibrary& library, IConnectionContextProvider* provider,
    ISignalObserver<MessageSignalData>* aliasesObserver, ISignalObserver<MessageSignalData>* discoveredObserver,
    ISignalObserver<MessageSignalData>* publishersObserver, ISignalObserver<MessageSignalData>* presetsObserver,
    ISignalObserver<MessageSignalData>* replyObserver)
    : FolderLookup(model, library, provider)
    , m_aliasesObserver(aliasesObserver)
    , m_discoveredObserver(discoveredObserver)
    , m_publishersObserver(publishersObserver)
    , m_presetsObserver(presetsObserver)
    , m_replyObserver(replyObserver)
{
    m_map.Add(MessageSignalMapItem("List", &m_list, &CreateMessage<ListCommand>));
    m_connection = m_list.Connect(this);
}

// Passes null for both the tree and the publishers observer, so here "publishers" ends in the
// "Unrecognized list option." error.
ListCommandRouter::ListCommandRouter(IVexlinkLibrary& library, IConnectionContextProvider* provider,
    ISignalObserver<MessageSignalData>* aliasesObserver, ISignalObserver<MessageSignalData>* discoveredObserver,
    ISignalObserver<MessageSignalData>* presetsObserver, ISignalObserver<MessageSignalData>* replyObserver)
    : ListCommandRouter(
        nullptr, library, provider, aliasesObserver, discoveredObserver, nullptr, presetsObserver, replyObserver)
{ }

ListCommandRouter::~ListCommandRouter()
{
    m_connection.Disconnect();
}

void ListCommandRouter::GiveMessageMap(ICombineMessageSignalMaps& combiner)
{
    for (const MessageSignalMapItem& item : m_map.GetItems())
        combiner.AddItem(item);
}

void* ListCommandRouter::GetInterface(const std::string& name)
{
    // The cast fixes which base address goes into the void pointer; with several bases, the caller
    // must cast back to exactly this interface.
    if (name == "IListCommandRouterSignals")
        return static_cast<IListCommandRouterSignals*>(this);
    return nullptr;
}

void ListCommandRouter::OnSignal(MessageSignalData& data)
{
    const Message* received = data.GetMessage();
    if (received == nullptr)
        return;
    if (received->IsReply()) {
        if (m_replyObserver != nullptr) {
            // The override is set only around this call, so that the router stands as responder
            // while the observer handles the reply.
            data.SetResponderOverride(this);
            m_replyObserver->OnSignal(data);
            data.ClearResponderOverride();
        }
        return;
    }
    if (ToLowerClassic(received->GetName()) != "list")
        return;
    const std::string* option = received->GetValue("ListParam");
    if (option == nullptr) {
        SendError(data.GetConnection(), "ListParam missing.", data.GetText());
        return;
    }

    // Lower-cased for the comparison only: "Aliases" matches as "aliases", while the typed message
    // keeps the spelling "Aliases".
    const std::string param = ToLowerClassic(*option);
    Message* typed = nullptr;
    ISignalObserver<MessageSignalData>* observer = nullptr;
    if (param == "aliases") {
        typed = new ListAliases;
        observer = m_aliasesObserver;
    } else if (param == "interfaces") {
        // Shares the observer with "aliases"; the class of the typed message tells the two apart.
        typed = new ListInterfaces;
        observer = m_aliasesObserver;
    } else if (param == "discovered") {
        typed = new ListCommandDiscovered;
        observer = m_discoveredObserver;
    } else if (param == "publishers" && m_publishersObserver != nullptr) {
        typed = new ListPublishers;
        observer = m_publishersObserver;
    } else if (param == "presets") {
        typed = new ListPresets;
        observer = m_presetsObserver;
    } else {
        SendError(data.GetConnection(), "Unrecognized list option.", data.GetText());
        return;
    }
    // Named fields carry over; positional extras have no field to go to.
    typed->SetValue("ListParam", *option);
    received->ForEachValue([typed](std::string_view key, const std::string& value) {
        if (key != "ListParam")
            typed->SetValue(key, value);
    });
    // Replaces the message only after the copying, since received and option both point into the
    // old one. Neither may be used below this line.
    data.SetMessage(typed);
    // A runner that leaves an option's observer out has nobody to answer it.
    if (observer != nullptr)
        observer->OnSignal(data);
}

} // namespace Vexlink3
