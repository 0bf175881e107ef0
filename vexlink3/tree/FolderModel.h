#pragma once

#include "context/ConnectionContext.h"
#include "tree/Folder.h"

#include <mutex>

namespace Vexlink3 {

class ILookupObjects
{
public:
    // Resolves a path (relative ones from the connection's current folder);
    // resolvedPath receives the normalised absolute form.
    virtual LookupResult LookupObjects(const std::string* path, IConnectionContextProvider* provider,
        ConnectionHandle connection, std::string& resolvedPath, Parameter*& parameter, Attribute*& attribute,
        Folder*& folder)
        = 0;

protected:
    ~ILookupObjects() = default;
};

// The tree of one device. The embedding program changes it from its own
// threads while the io thread looks up and publishes: every access holds the
// tree lock (GetMutex), which is taken before any service's own lock.
class FolderModel final : public ILookupObjects
{
public:
    FolderModel(const std::string& rootName, const std::string& rootValue, IStorageElementFactory* factory);

    void SetChangeSink(IAttributeChangeSink* sink);
    IAttributeChangeSink* GetChangeSink() const { return m_sink; }
    // Adds a sub-folder (of the root when folder is null) unless one of the name exists.
    void AddFolderPath(const std::string& name, const std::string& valueText, Folder* folder);
    Folder* FindFolder(const std::string& name, Folder* folder);
    Folder& GetRootFolder() { return m_root; }
    std::recursive_mutex& GetMutex() { return m_mutex; }

    LookupResult LookupObjects(const std::string* path, IConnectionContextProvider* provider,
        ConnectionHandle connection, std::string& resolvedPath, Parameter*& parameter, Attribute*& attribute,
        Folder*& folder) override;

private:
    std::recursive_mutex m_mutex;
    IAttributeChangeSink* m_sink = nullptr;
    Folder m_root;
};

} // namespace Vexlink3
