/*
 * Maps block names to files in one directory and hands out a FileDataBlock for each opened or
 * created name. Names are checked before they become paths, and the operations that open or change
 * files also stop at a locked provider. The caller receives a block made with new, and for a
 * writable one the change is announced when it is deleted.
 */
#include "values/FileDataBlockProvider.h"

#include "values/FileDataBlock.h"

#include <cstdio>
#include <fstream>

namespace TQ2 {

namespace {

constexpr std::size_t longestName = 255;

} // namespace

FileDataBlockProvider::FileDataBlockProvider(const std::string& directory)
    : m_directory(directory)
{ }

bool FileDataBlockProvider::isAcceptedName(const std::string& name)
{
    if (name.empty() || name.size() > longestName || name == "." || name == "..")
        return false;
    for (const char c : name) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // count as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

std::string FileDataBlockProvider::pathOf(const std::string& name) const
{
    // The empty test must come first, as back() on an empty string is undefined. With no directory
    // the name stands alone, relative to the working directory.
    if (m_directory.empty() || m_directory.back() == '/' || m_directory.back() == '\\')
        return m_directory + name;
    return m_directory + '/' + name;
}

DataBlock* FileDataBlockProvider::create(const std::string& name)
{
    if (isLocked() || !isAcceptedName(name))
        return nullptr;
    // "*" passes the name check, so a locked provider has already refused it here.
    if (name == "*")
        return listing();
    return new FileDataBlock(this, name, pathOf(name), true);
}

DataBlock* FileDataBlockProvider::open(const std::string& name)
{
    if (isLocked() || !isAcceptedName(name))
        return nullptr;
    return new FileDataBlock(this, name, pathOf(name), false);
}

void FileDataBlockProvider::remove(const std::string& name)
{
    if (isLocked() || !isAcceptedName(name))
        return;
    std::remove(pathOf(name).c_str());
    notifyBlockRemoved(name);
}

void FileDataBlockProvider::rename(const std::string& oldName, const std::string& newName)
{
    if (isLocked() || !isAcceptedName(oldName) || !isAcceptedName(newName))
        return;
    std::rename(pathOf(oldName).c_str(), pathOf(newName).c_str());
    notifyBlockRenamed(oldName, newName);
}

bool FileDataBlockProvider::exists(const std::string& name)
{
    if (!isAcceptedName(name))
        return false;
    // Judged by opening for reading, so a file that may not be read counts as absent; the lock
    // plays no part.
    return std::ifstream(pathOf(name), std::ios::in | std::ios::binary).is_open();
}

void FileDataBlockProvider::list(std::list<std::string>& names)
{
    names.clear();
}

} // namespace TQ2
