#pragma once

#include "values/DataBlockProvider.h"

#include <string>

namespace TQ2 {

// Keeps each block as a file in one directory. A block name is one flat
// file name: a name that could reach outside the directory (empty, "." or
// "..", holding '/', '\\' or a control character, or longer than 255 bytes)
// is treated as a locked provider treats every name.
class FileDataBlockProvider : public DataBlockProvider
{
public:
    explicit FileDataBlockProvider(const std::string& directory);

    // The directory joined to name with one '/'.
    std::string pathOf(const std::string& name) const;

    // "*" gives the (empty) listing.
    DataBlock* create(const std::string& name) override;
    // A missing file gives a block of size 0.
    DataBlock* open(const std::string& name) override;
    // The listeners hear of a removal or renaming even when the file system
    // refused it.
    void remove(const std::string& name) override;
    void rename(const std::string& oldName, const std::string& newName) override;
    bool exists(const std::string& name) override;
    // A file provider lists no blocks.
    void list(std::list<std::string>& names) override;

    static bool isAcceptedName(const std::string& name);

private:
    std::string m_directory;
};

} // namespace TQ2
