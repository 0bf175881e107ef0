/*
 * Pairs each console command with its signal and message factory, and writes outgoing commands
 * straight to the library. The public send methods differ only in the message type they create;
 * SendNow does the shared work.
 */
#include "services/FolderNavigator.h"

#include "wire/MessageWriter.h"

namespace Vexlink3 {

FolderNavigator::FolderNavigator(IVexlinkLibrary& library)
    : m_library(library)
{
    m_map.Add(MessageSignalMapItem("cd", &m_navigate, &CreateMessage<NavigateFolder>));
    m_map.Add(MessageSignalMapItem("ls", &m_list, &CreateMessage<ListFolder>));
    m_map.Add(MessageSignalMapItem("rls", &m_recurse, &CreateMessage<RecurseFolder>));
}

void FolderNavigator::GiveMessageMap(ICombineMessageSignalMaps& combiner)
{
    for (const MessageSignalMapItem& item : m_map.GetItems())
        combiner.AddItem(item);
}

void FolderNavigator::SendNow(ConnectionHandle connection, Message& message, const std::string& path)
{
    message.SetValue("Path", path);
    // Checked once Path is set, so the path is covered too. A request must stay on one line, so a
    // message with a line break is dropped, and the void return leaves the caller untold.
    if (!FindLineBreak(message).empty())
        return;
    m_library.Send(connection, StringToBuffer(WriteRequest(message), true));
}

void FolderNavigator::SendNavigateFolder(ConnectionHandle connection, const std::string& path)
{
    NavigateFolder message;
    SendNow(connection, message, path);
}

void FolderNavigator::SendListFolder(ConnectionHandle connection, const std::string& path)
{
    ListFolder message;
    SendNow(connection, message, path);
}

void FolderNavigator::SendRecurseFolder(ConnectionHandle connection, const std::string& path)
{
    RecurseFolder message;
    SendNow(connection, message, path);
}

} // namespace Vexlink3
