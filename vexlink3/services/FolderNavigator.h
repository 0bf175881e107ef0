/*
 * Links the console's folder commands to signals and send methods, and offers a modification
 * service that forwards changes to a storage object. For incoming commands, GiveMessageMap passes
 * the name and signal pairs to a combiner, and observers subscribe through the getters. Outgoing
 * commands share one private helper that bypasses the queue. The console variant replaces only the
 * three change handlers and inherits the rest.
 */
#pragma once

#include "dispatch/ICombineMessageSignalMaps.h"
#include "dispatch/MessageSignalMap.h"
#include "services/FolderModificationService.h"
#include "transport/IVexlinkLibrary.h"

namespace Vexlink3 {

class IFolderNavigatorService
{
public:
    virtual void SendNavigateFolder(ConnectionHandle connection, const std::string& path) = 0;
    virtual void SendListFolder(ConnectionHandle connection, const std::string& path) = 0;
    virtual void SendRecurseFolder(ConnectionHandle connection, const std::string& path) = 0;

protected:
    ~IFolderNavigatorService() = default;
};

class IFolderNavigatorSignals
{
public:
    virtual Signal<MessageSignalData>* GetListFolderSignal() = 0;
    virtual Signal<MessageSignalData>* GetRecurseFolderSignal() = 0;
    virtual Signal<MessageSignalData>* GetNavigateFolderSignal() = 0;

protected:
    ~IFolderNavigatorSignals() = default;
};

// Registers "cd", "ls" and "rls" for their observers (the device runner)
// and sends them; being console commands they never wait in the queue.
class FolderNavigator : public IFolderNavigatorService,
                        public IFolderNavigatorSignals,
                        public IGiveMessageMapToMessageReceiver
{
public:
    explicit FolderNavigator(IVexlinkLibrary& library);
    virtual ~FolderNavigator() = default;

    void SendNavigateFolder(ConnectionHandle connection, const std::string& path) override;
    void SendListFolder(ConnectionHandle connection, const std::string& path) override;
    void SendRecurseFolder(ConnectionHandle connection, const std::string& path) override;
    Signal<MessageSignalData>* GetListFolderSignal() override { return &m_list; }
    Signal<MessageSignalData>* GetRecurseFolderSignal() override { return &m_recurse; }
    Signal<MessageSignalData>* GetNavigateFolderSignal() override { return &m_navigate; }
    void GiveMessageMap(ICombineMessageSignalMaps& combiner) override;

private:
    // Takes the message by mutable reference because it fills in Path before writing it.
    void SendNow(ConnectionHandle connection, Message& message, const std::string& path);

    // The map holds the addresses of these signals, so they are declared before it, and the
    // navigator must outlive any receiver that was given its items.
    Signal<MessageSignalData> m_list;
    Signal<MessageSignalData> m_recurse;
    Signal<MessageSignalData> m_navigate;
    MessageSignalMap m_map;
    IVexlinkLibrary& m_library;
};

// The client's variant of the folder modification service: tree requests
// that reach it go to the embedding program, which answers as it likes.
class ConsoleModificationService : public FolderModificationService
{
public:
    ConsoleModificationService(IVexlinkLibrary& library, IConnectionContextProvider* provider,
        ISignalObserver<MessageSignalData>* replyObserver, IModifyStorage* storage)
        : FolderModificationService(library, provider, replyObserver)
        , m_storage(storage)
    { }

    void ModifyValue(MessageSignalData& data) override
    {
        // Without a storage the request ends here: nothing is changed and this method sends no
        // reply. The same holds for adding and removing.
        if (m_storage != nullptr)
            m_storage->ModifyValue(data);
    }
    void AddElement(MessageSignalData& data) override
    {
        if (m_storage != nullptr)
            m_storage->AddElement(data);
    }
    void RemoveElement(MessageSignalData& data) override
    {
        if (m_storage != nullptr)
            m_storage->RemoveElement(data);
    }

private:
    // Not owned, and set only after the base constructor has finished; the storage must outlive
    // this service.
    IModifyStorage* m_storage;
};

} // namespace Vexlink3
