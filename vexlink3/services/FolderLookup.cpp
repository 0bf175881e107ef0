/*
 * Turns messages into lines, sends them, and resolves request paths in the folder model. Send
 * writes the message, converts the line for JSON peers and checks it for line breaks for others;
 * SendLine then queues a request or sends a reply directly. FindElement and FindParent look paths
 * up through the model and share ResultToElement, which turns a failed lookup into the text of an
 * error reply. Both return raw pointers into the tree, so the caller must keep the tree locked
 * while it uses them.
 */
#include "services/FolderLookup.h"

#include "jsonmode/IJSONMessageInfo.h"
#include "tree/TreePath.h"
#include "wire/MessageWriter.h"
#include "wire/TokenWriter.h"

namespace Vexlink3 {

FolderLookup::FolderLookup(FolderModel* model, IVexlinkLibrary& library, IConnectionContextProvider* provider)
    : CommandQueue(library)
    , m_provider(provider)
    , m_model(model)
    , m_batch(provider, *this, model)
{ }

// Without a model, FindElement and FindParent report "Folder not found." instead of searching.
FolderLookup::FolderLookup(IVexlinkLibrary& library, IConnectionContextProvider* provider)
    : FolderLookup(nullptr, library, provider)
{ }

std::string FolderLookup::WriteMessage(const Message& message, bool asRequest, const IParser& parser)
{
    const TokenWriter tokens(parser);
    return MessageWriter(tokens).Write(message, asRequest ? MessageWriter::Request : MessageWriter::Reply);
}

void FolderLookup::SendLine(ConnectionHandle connection, const std::string& line, bool asRequest)
{
    if (asRequest) {
        SendOrQueue(connection, line + "\n");
        return;
    }
    std::vector<std::uint8_t> bytes;
    // Room for the line feed is reserved first, so adding it needs no second allocation.
    bytes.reserve(line.size() + 1);
    bytes.assign(line.begin(), line.end());
    bytes.push_back('\n');
    GetLibrary().Send(connection, bytes);
}

// The line was written earlier; its bytes are used as they are, with no JSON conversion or line
// break check here.
void FolderLookup::SendWritten(ConnectionHandle connection, const WrittenLine& line, bool asRequest)
{
    if (asRequest)
        SendOrQueue(connection, line);
    else
        GetLibrary().Send(connection, line.bytes);
}

// False means that a line break stopped the message. A request then just fails, while a reply is
// replaced by an error reply, so the peer still gets an answer.
bool FolderLookup::Send(ConnectionHandle connection, const Message& message, bool asRequest, const IParser& parser,
    IReportInterface* responder)
{
    std::string line = WriteMessage(message, asRequest, parser);
    if (responder != nullptr) {
        auto* converter = static_cast<IJSONModeConverter*>(responder->GetInterface("IJSONModeConverter"));
        IJSONMessageInfo* info = nullptr;
        if (converter != nullptr && converter->GetJSONMessageInfo(connection, info)) {
            // JSON escapes what a caret line could not carry.
            SendLine(connection, converter->ToJSON(line, *info), asRequest);
            return true;
        }
    }
    // A line break or NUL in the written line can only come from a field.
    const std::string error = CanTravelInLine(line) ? std::string() : FindLineBreak(message);
    if (!error.empty()) {
        if (!asRequest)
            SendError(connection, error, message.GetName());
        return false;
    }
    SendLine(connection, line, asRequest);
    return true;
}

// Bypasses the queue, for lines that nobody answers and whose order matters; a line break in a
// field gives false and sends no error.
bool FolderLookup::SendUnqueued(
    ConnectionHandle connection, const Message& message, bool asRequest, const IParser& parser)
{
    if (!FindLineBreak(message).empty())
        return false;
    GetLibrary().Send(connection, StringToBuffer(WriteMessage(message, asRequest, parser), true));
    return true;
}

void FolderLookup::SendError(ConnectionHandle connection, const std::string& errorText, const std::string& originalText)
{
    ErrorReply reply;
    Message& message = reply;
    message.SetValue("ErrorMessage", errorText);
    message.SetValue("OriginalMessage", originalText);
    GetLibrary().Send(connection, StringToBuffer(WriteErrorReply(reply), true));
}

// The result code decides which of the three pointers counts; the other two are ignored. The
// quotes are part of the error text.
Attribute* ResultToElement(
    LookupResult result, ErrorReply& errorReply, Parameter* parameter, Attribute* attribute, Folder* folder)
{
    Message& error = errorReply;
    switch (result) {
    case FolderFound:
        return folder;
    case FolderNotFound:
        error.SetValue("ErrorMessage", "\"Folder not found.\"");
        return nullptr;
    case ParameterFound:
        return parameter;
    case ParameterNotFound:
        error.SetValue("ErrorMessage", "\"Parameter not found.\"");
        return nullptr;
    case AttributeFound:
        return attribute;
    case AttributeNotFound:
        error.SetValue("ErrorMessage", "\"Attribute not found.\"");
        return nullptr;
    }
    return nullptr;
}

Attribute* FolderLookup::FindElement(Message& answer, ErrorReply& errorReply, const MessageSignalData& data)
{
    if (m_model == nullptr) {
        static_cast<Message&>(errorReply).SetValue("ErrorMessage", "\"Folder not found.\"");
        return nullptr;
    }
    const std::string* path = data.GetMessage()->GetValue("Path");
    std::string resolved;
    Parameter* parameter = nullptr;
    Attribute* attribute = nullptr;
    Folder* folder = nullptr;
    const LookupResult result
        = m_model->LookupObjects(path, m_provider, data.GetConnection(), resolved, parameter, attribute, folder);
    // The requested path goes back as it was sent, not in resolved form, and also when the lookup
    // failed.
    answer.SetValue("Path", path != nullptr ? *path : std::string());
    return ResultToElement(result, errorReply, parameter, attribute, folder);
}

Attribute* FolderLookup::FindParent(
    ErrorReply& errorReply, const MessageSignalData& data, const std::string& absolutePath)
{
    if (m_model == nullptr) {
        static_cast<Message&>(errorReply).SetValue("ErrorMessage", "\"Folder not found.\"");
        return nullptr;
    }
    // For "/a/b/c" the segments a, b and c lose c, and the path joined from a and b is looked up.
    std::vector<std::string> segments = SplitPath(absolutePath);
    if (!segments.empty())
        segments.pop_back();
    const std::string parentPath = JoinPath(segments);
    std::string resolved;
    Parameter* parameter = nullptr;
    Attribute* attribute = nullptr;
    Folder* folder = nullptr;
    const LookupResult result
        = m_model->LookupObjects(&parentPath, m_provider, data.GetConnection(), resolved, parameter, attribute, folder);
    Attribute* element = ResultToElement(result, errorReply, parameter, attribute, folder);
    // A plain attribute cannot hold other elements, so it gives null.
    if (element == folder || element == parameter)
        return element;
    return nullptr;
}

std::string MakeAbsolutePath(const std::string* path, const ConnectionContext& context)
{
    std::string absolute = path != nullptr ? *path : std::string();
    // With no current folder, "x/y" becomes "/x/y" and an empty path becomes "/". A current
    // folder's path is put in front without adding a separator.
    if (absolute.empty() || absolute.front() != '/')
        absolute = (context.currentFolder != nullptr ? context.currentFolder->GetPath() : std::string("/")) + absolute;
    return NormalizePath(absolute);
}

} // namespace Vexlink3
