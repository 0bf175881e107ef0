#pragma once

#include "dispatch/MessageProducer.h"
#include "jsonmode/BlockReceivers.h"
#include "jsonmode/JSONProtocol.h"
#include "owner/IVexlinkLibraryOwner.h"
#include "queue/CommandQueue.h"
#include "wire/CommandLineParser.h"
#include "wire/StringProtocol.h"

#include <map>
#include <memory>

namespace Vexlink3 {

// Between the transport and the messages: frames every packet into lines,
// collects blocks and JSON documents per connection, dispatches each line
// through the library's one combined message map, answers unknown messages
// and closes connections on "Goodbye".
class VexlinkLibraryOwner : public IVexlinkLibraryOwner,
                            public ISignalObserver<Packet>,
                            public ISignalObserver<MessageSignalData>,
                            public ISignalObserver<ConnectionResult>,
                            public IQueryConnection,
                            public StringProtocol
{
public:
    VexlinkLibraryOwner(ISignalObserver<MessageSignalData>* replyObserver, CommandQueue* commandQueue);
    virtual ~VexlinkLibraryOwner();

    Signal<MessageSignalData>* GetUnrecognizedSignal() override { return &m_unrecognized; }
    Signal<MessageSignalData>* GetErrorSignal() override { return &m_error; }
    Signal<MessageSignalData>* GetRebootSignal() override { return &m_reboot; }
    Signal<MessageSignalData>* GetSetIPSignal() override { return &m_setIP; }
    Signal<MessageSignalData>* GetBatchSignal() override { return &m_batch; }
    Signal<MessageSignalData>* GetDiscoSignal() override { return &m_disco; }
    Signal<MessageSignalData>* GetGoodbyeSignal() override { return &m_goodbye; }

    bool Attach(const NetworkInfo& networkInfo, IVexlinkLibrary* library, int transportMask) override;
    void Release() override;
    // Detaches without stopping the library or deleting the owner.
    void Detach();

    bool AddItem(const MessageSignalMapItem& item) override;
    void RemoveItem(const std::string& name) override;
    void SetRawTextSink(IRawTextSink* sink) override { m_rawTextSink = sink; }
    void SetRawBinarySink(IRawBinarySink* sink) override { m_rawBinarySink = sink; }
    void SetReplyObserver(const std::string& name, ISignalObserver<MessageSignalData>* observer) override;
    IBatchSignals* GetBatchSignals() override { return this; }
    bool IsLineMode(ConnectionHandle connection) override;
    bool IsBinaryPending(ConnectionHandle connection) override;
    void* GetInterface(const std::string& name) override;
    void Respond(const ReplyContext& context) override;
    void HandleLine(ConnectionHandle connection, bool arrivedOverTcp, const std::string& line) override;
    void HandleBinary(ConnectionHandle connection, std::string_view bytes) override;
    bool GetJSONMessageInfo(ConnectionHandle connection, IJSONMessageInfo*& info) override;
    std::string ToJSON(const std::string& line, const IJSONMessageInfo& info) override;
    void OnSignal(Packet& packet) override;
    void OnSignal(MessageSignalData& data) override;
    void OnSignal(ConnectionResult& result) override;
    void SendDiscoRequest(ConnectionHandle connection, const std::vector<int>& keys) override;
    void SendGoodbye(ConnectionHandle connection, int reason) override;

    const MessageSignalMap& GetMessageMap() const { return m_map; }

protected:
    bool OfferJson(Packet& packet, bool rawText) override;
    void ReceiveRawText(Packet& packet) override;
    bool KeepsFramingLines(ConnectionHandle connection) override;

private:
    // Hands the packet to a binary block or the framing.
    void Frame(Packet& packet);
    // Drops the blocks a datagram left unfinished, logging the first of a run.
    void DropDatagramBlocks(ConnectionHandle connection);
    void Dispatch(ConnectionHandle connection, bool arrivedOverTcp, const std::string& line);
    void CompleteTextBlock(const std::shared_ptr<TextBlockReceiver>& receiver, bool arrivedOverTcp);
    void DeliverDocument(ConnectionHandle connection, bool arrivedOverTcp, const std::string& document);
    void Forget(ConnectionHandle connection);
    void SendNow(ConnectionHandle connection, const std::string& line);

    IVexlinkLibrary* m_library = nullptr;
    CommandQueue* m_commandQueue;
    ISignalObserver<MessageSignalData>* m_replyObserver;
    MessageSignalMap m_map;
    MessageProducer m_producer;
    IRawTextSink* m_rawTextSink = nullptr;
    IRawBinarySink* m_rawBinarySink = nullptr;
    // Per connection, io thread only: blocks and JSON documents being received.
    std::map<ConnectionHandle, std::shared_ptr<TextBlockReceiver>> m_textBlocks;
    std::map<ConnectionHandle, BinaryBlockReceiver> m_binaryBlocks;
    std::map<ConnectionHandle, JSONProtocol> m_documents;
    bool m_datagramBlockLogged = false; // since a datagram last left no block behind
    // Posted clean-ups run only while the owner lives.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);

    Signal<MessageSignalData> m_batch;
    Signal<MessageSignalData> m_unrecognized;
    Signal<MessageSignalData> m_error;
    Signal<MessageSignalData> m_reboot;
    Signal<MessageSignalData> m_setIP;
    Signal<MessageSignalData> m_disco;
    Signal<MessageSignalData> m_goodbye;
    std::vector<SignalConnection> m_connections;
    SignalConnection m_packetConnection;
    SignalConnection m_connectionConnection;
};

} // namespace Vexlink3
