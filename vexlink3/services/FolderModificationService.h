/*
 * Carries requests on the device tree in both directions: the Send methods write them to a peer,
 * while a signal for each kind of incoming request lets observers react. Signals are handed out as
 * pointers to members, so they are valid only while the service lives. The three change handlers
 * are virtual, which lets a subclass pass changes elsewhere and keep the rest. Alongside, the
 * service keeps a record of Gets sent without Format, and a small nested observer feeds that
 * record with opened and closed connections.
 */
#pragma once

#include "dispatch/ICombineMessageSignalMaps.h"
#include "dispatch/MessageSignalMap.h"
#include "owner/IVexlinkLibraryOwner.h"
#include "services/FolderLookup.h"
#include "services/GetsWithoutFormat.h"

#include <map>

namespace Vexlink3 {

// Sends the tree requests to a peer.
class IFolderModificationService
{
public:
    // Kind: 0 Attribute, 1 Parameter, 2 Sensor, 3 Object.
    virtual void SendAdd(ConnectionHandle connection, int kind, const std::string& path, const std::string& value,
        const std::string* format)
        = 0;
    virtual void SendRemove(ConnectionHandle connection, const std::string& path) = 0;
    // Being a pointer, format can be null, which an empty string could not express: a Get without
    // Format is read differently when its reply arrives.
    virtual void SendGet(ConnectionHandle connection, const std::string& path, const std::string* format) = 0;
    virtual void SendSet(
        ConnectionHandle connection, const std::string& path, const std::string& value, const std::string* format)
        = 0;
    virtual void SendMultiGet(ConnectionHandle connection, const std::string& path) = 0;
    virtual void SendRecursiveMultiGet(ConnectionHandle connection, const std::string& path) = 0;
    virtual void SendTextBlock(ConnectionHandle connection, const std::string& text) = 0;
    virtual void SendBinaryBlock(ConnectionHandle connection, const std::vector<std::uint8_t>& bytes) = 0;

protected:
    // Protected and not virtual, so nobody can delete a service through this interface; whoever
    // owns it must hold the concrete class.
    ~IFolderModificationService() = default;
};

// Gives observers access to the signals without showing them the class behind. The pointers stay
// the property of the implementer and must not be deleted.
class IFolderModificationServiceSignals
{
public:
    virtual Signal<MessageSignalData>* GetGetSignal() = 0;
    virtual Signal<MessageSignalData>* GetSetSignal() = 0;
    virtual Signal<MessageSignalData>* GetMultiGetSignal() = 0;
    virtual Signal<MessageSignalData>* GetRecursiveMultiGetSignal() = 0;
    virtual Signal<MessageSignalData>* GetAddSignal() = 0;
    virtual Signal<MessageSignalData>* GetRemoveSignal() = 0;
    virtual Signal<MessageSignalData>* GetRawTextSignal() = 0;
    virtual Signal<MessageSignalData>* GetBinaryDataSignal() = 0;

protected:
    ~IFolderModificationServiceSignals() = default;
};

// Where requests that change the tree are handled (the tree here; the
// embedding program in the client's console variant).
class IModifyStorage
{
public:
    // The data is passed by mutable reference, so an implementer can write into it as well as read
    // the request.
    virtual void ModifyValue(MessageSignalData& data) = 0;
    virtual void AddElement(MessageSignalData& data) = 0;
    virtual void RemoveElement(MessageSignalData& data) = 0;

protected:
    ~IModifyStorage() = default;
};

// Answers Get, Set, MGet, RMGet, Add and Remove against the device's tree and
// receives text and binary blocks. Handlers hold the tree lock while they work.
class FolderModificationService : public IFolderModificationService,
                                  public ISignalObserver<MessageSignalData>,
                                  public IFolderModificationServiceSignals,
                                  public IRawTextSink,
                                  public IRawBinarySink,
                                  public IReportInterface,
                                  public IGiveMessageMapToMessageReceiver,
                                  public IModifyStorage,
                                  public FolderLookup
{
public:
    FolderModificationService(FolderModel* model, IVexlinkLibrary& library, IConnectionContextProvider* provider,
        ISignalObserver<MessageSignalData>* replyObserver);
    // Takes no model, for a variant that has no tree of its own; ConsoleModificationService builds
    // its base this way.
    FolderModificationService(IVexlinkLibrary& library, IConnectionContextProvider* provider,
        ISignalObserver<MessageSignalData>* replyObserver);
    ~FolderModificationService() override;

    void SendAdd(ConnectionHandle connection, int kind, const std::string& path, const std::string& value,
        const std::string* format) override;
    void SendRemove(ConnectionHandle connection, const std::string& path) override;
    void SendGet(ConnectionHandle connection, const std::string& path, const std::string* format) override;
    // The Gets sent without Format that wait for their reply.
    const GetsWithoutFormat& GetGetsWithoutFormat() const { return m_getsWithoutFormat; }
    void SendSet(ConnectionHandle connection, const std::string& path, const std::string& value,
        const std::string* format) override;
    void SendMultiGet(ConnectionHandle connection, const std::string& path) override;
    void SendRecursiveMultiGet(ConnectionHandle connection, const std::string& path) override;
    void SendTextBlock(ConnectionHandle connection, const std::string& text) override;
    void SendBinaryBlock(ConnectionHandle connection, const std::vector<std::uint8_t>& bytes) override;

    void GiveMessageMap(ICombineMessageSignalMaps& combiner) override;
    void OnSignal(MessageSignalData& data) override;

    Signal<MessageSignalData>* GetGetSignal() override { return &m_get; }
    Signal<MessageSignalData>* GetSetSignal() override { return &m_set; }
    Signal<MessageSignalData>* GetMultiGetSignal() override { return &m_multiGet; }
    Signal<MessageSignalData>* GetRecursiveMultiGetSignal() override { return &m_recursiveMultiGet; }
    Signal<MessageSignalData>* GetAddSignal() override { return &m_add; }
    Signal<MessageSignalData>* GetRemoveSignal() override { return &m_remove; }
    // Observers outside get m_rawText and m_binaryData; m_textBlock and m_binaryBlock have no
    // getter here.
    Signal<MessageSignalData>* GetRawTextSignal() override { return &m_rawText; }
    Signal<MessageSignalData>* GetBinaryDataSignal() override { return &m_binaryData; }

    void OnRawText(ConnectionHandle connection, const std::string& text) override;
    void OnRawBinary(ConnectionHandle connection, const std::vector<std::uint8_t>& bytes) override;
    // With several base classes, a pointer to each interface can have a different address. The
    // void pointer must therefore be cast back to exactly the type it was made from, or calls land
    // in the wrong base.
    void* GetInterface(const std::string& name) override;

    // This and the next two can be replaced by a subclass, but a call made while this class is
    // still being constructed runs the version here, not the override.
    void ModifyValue(MessageSignalData& data) override;
    void AddElement(MessageSignalData& data) override;
    void RemoveElement(MessageSignalData& data) override;

private:
    void Register();
    bool CheckPath(const MessageSignalData& data);
    void SendErrorReply(const MessageSignalData& data, ErrorReply& error);
    void Reply(const MessageSignalData& data, const Message& answer);
    // One method serves plain and recursive listings, told apart by the flag; batch comes by
    // reference, so nested calls can share one.
    void ListElement(
        const MessageSignalData& data, Message& answer, const Attribute& element, bool recursive, Batch& batch);
    void FillEntry(Message& answer, const Attribute& element, bool recursive);
    // Serves both kinds of block, so the flag must match the kind of message that data holds.
    void ReceiveBlock(MessageSignalData& data, bool text);
    void SendRequest(ConnectionHandle connection, Message& message);
    // Connections whose folder lay inside a removed one go to its parent.
    void MoveCurrentFolders(const Attribute& removed, Folder* parent);

    // Members are built in this order and destroyed in reverse, so the signals exist before m_map
    // and m_connections and outlast both. Keep new signals above them.
    Signal<MessageSignalData> m_get;
    Signal<MessageSignalData> m_set;
    Signal<MessageSignalData> m_multiGet;
    Signal<MessageSignalData> m_recursiveMultiGet;
    Signal<MessageSignalData> m_add;
    Signal<MessageSignalData> m_remove;
    Signal<MessageSignalData> m_textBlock;
    Signal<MessageSignalData> m_binaryBlock;
    Signal<MessageSignalData> m_rawText;
    Signal<MessageSignalData> m_binaryData;
    MessageSignalMap m_map;
    // A raw pointer, which does not keep the observer alive.
    ISignalObserver<MessageSignalData>* m_replyObserver;
    std::vector<SignalConnection> m_connections;
    // Keyed by connection, here and in m_binaries, so content held for one peer cannot mix with
    // another's.
    std::map<ConnectionHandle, std::string> m_texts;
    std::map<ConnectionHandle, std::vector<std::uint8_t>> m_binaries;

    // Tells the Gets which connections are open.
    class ConnectionEnds : public ISignalObserver<ConnectionResult>
    {
    public:
        explicit ConnectionEnds(GetsWithoutFormat& gets)
            : m_gets(gets)
        { }
        // An open must arrive before the first Get is noted, since Note ignores connections it
        // does not know as open. Forget erases by key, so an end reported for an unknown
        // connection changes nothing.
        void OnSignal(ConnectionResult& result) override
        {
            if (result.connected)
                m_gets.Opened(result.connection);
            else
                m_gets.Forget(result.connection);
        }

    private:
        GetsWithoutFormat& m_gets;
    };
    // Outside callers see this through a const reference, which leaves them Held() alone.
    GetsWithoutFormat m_getsWithoutFormat;
    ConnectionEnds m_connectionEnds { m_getsWithoutFormat };
    // Declared after the observer and the record it uses, so it is destroyed before both; moving
    // it up would reverse that.
    SignalConnection m_connectionEndsConnection;
};

} // namespace Vexlink3
