/*
 * Builds one device's folder tree and resolves paths in it. Each method here takes the recursive
 * tree lock first, so a thread that already holds it through GetMutex can still call in. Lookups
 * turn the given path into an absolute, normalised one and let the root folder resolve it.
 */
#include "tree/FolderModel.h"

#include "tree/TreePath.h"

namespace Vexlink3 {

FolderModel::FolderModel(const std::string& rootName, const std::string& rootValue, IStorageElementFactory* factory)
    : m_root(nullptr, rootName, rootValue.c_str(), factory, true)
{
    m_root.SetValueData(nullptr, 0);
}

void FolderModel::SetChangeSink(IAttributeChangeSink* sink)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Kept as well as passed to the root, because AddFolderPath hands it to each folder it inserts
    // later.
    m_sink = sink;
    m_root.SetChangeSink(sink);
}

void FolderModel::AddFolderPath(const std::string& name, const std::string& valueText, Folder* folder)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Folder& parent = folder != nullptr ? *folder : m_root;
    // An existing folder wins: its value text stays as it is and the new one is ignored.
    if (parent.FindChild(name) != nullptr)
        return;
    // The template has no sink: its end is not a change of the tree.
    Folder source(nullptr, name, valueText.c_str(), parent.GetStorageFactory(), true);
    source.SetValueData(nullptr, 0);
    parent.InsertFolder(source, nullptr).SetChangeSink(m_sink);
}

Folder* FolderModel::FindFolder(const std::string& name, Folder* folder)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return (folder != nullptr ? *folder : m_root).FindChild(name);
}

LookupResult FolderModel::LookupObjects(const std::string* path, IConnectionContextProvider* provider,
    ConnectionHandle connection, std::string& resolvedPath, Parameter*& parameter, Attribute*& attribute,
    Folder*& folder)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::string absolute = path != nullptr ? *path : std::string();
    if (absolute.empty() || absolute.front() != '/') {
        // Relative to the connection's folder; a connection without one (a
        // datagram on a device) starts at the root like every connection.
        Folder* current = nullptr;
        if (provider != nullptr)
            current = provider->GetConnectionContext(connection).currentFolder;
        absolute = (current != nullptr ? current->GetPath() : std::string("/")) + absolute;
    }
    // From current folder "/Node/Sub/", the path "../Gain" becomes "/Node/Sub/../Gain" and then
    // "/Node/Gain/"; a null or empty path means the current folder itself.
    resolvedPath = NormalizePath(absolute);
    return m_root.Resolve(resolvedPath, folder, parameter, attribute);
}

} // namespace Vexlink3
