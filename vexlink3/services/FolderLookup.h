#pragma once

#include "context/ConnectionContext.h"
#include "queue/CommandQueue.h"
#include "services/IBuildSendMessages.h"
#include "services/PublishService.h"
#include "tree/FolderModel.h"

namespace Vexlink3 {

// The base of every service that answers requests: sends messages (requests
// through the command queue, replies at once, JSON for JSON-RPC peers),
// sends error replies, and resolves request paths with the texts peers see.
class FolderLookup : public IBuildSendMessages, public CommandQueue
{
public:
    FolderLookup(FolderModel* model, IVexlinkLibrary& library, IConnectionContextProvider* provider);
    FolderLookup(IVexlinkLibrary& library, IConnectionContextProvider* provider);
    virtual ~FolderLookup() = default;

    bool Send(ConnectionHandle connection, const Message& message, bool asRequest, const IParser& parser,
        IReportInterface* responder) override;
    std::string WriteMessage(const Message& message, bool asRequest, const IParser& parser) override;
    void SendWritten(ConnectionHandle connection, const WrittenLine& line, bool asRequest) override;
    void SendError(ConnectionHandle connection, const std::string& errorText, const std::string& originalText) override;
    bool SendUnqueued(
        ConnectionHandle connection, const Message& message, bool asRequest, const IParser& parser) override;

    // Resolves the request's Path, copies it into the answer; null with the
    // not-found text in the error reply.
    Attribute* FindElement(Message& answer, ErrorReply& errorReply, const MessageSignalData& data);
    // The folder or parameter that holds the element at the absolute path.
    Attribute* FindParent(ErrorReply& errorReply, const MessageSignalData& data, const std::string& absolutePath);

    FolderModel* GetModel() const { return m_model; }
    IConnectionContextProvider* GetProvider() const { return m_provider; }
    BatchService& GetBatchService() { return m_batch; }

private:
    void SendLine(ConnectionHandle connection, const std::string& line, bool asRequest);

    IConnectionContextProvider* m_provider;
    FolderModel* m_model;
    BatchService m_batch;
};

// Relative or empty paths start at the context's current folder (the root
// without one); the result is normalised.
std::string MakeAbsolutePath(const std::string* path, const ConnectionContext& context);
Attribute* ResultToElement(
    LookupResult result, ErrorReply& errorReply, Parameter* parameter, Attribute* attribute, Folder* folder);

} // namespace Vexlink3
