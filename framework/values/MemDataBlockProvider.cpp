/*
 * Keeps a map from names to shared byte vectors and wraps an entry in a MemDataBlock on request.
 * Since map and blocks share ownership, changing the map never frees bytes that an open block
 * still uses. Creating, opening, removing and renaming stop at a locked provider; setBlock, exists
 * and list do not ask.
 */
#include "values/MemDataBlockProvider.h"

#include "values/MemDataBlock.h"
#include "values/TQ2Exception.h"

namespace TQ2 {

void MemDataBlockProvider::setBlock(const std::string& name, std::vector<std::uint8_t>* data)
{
    // The shared pointer will delete data, so it must come from new and not be freed by the
    // caller.
    m_blocks[name].reset(data);
}

DataBlock* MemDataBlockProvider::create(const std::string& name)
{
    if (isLocked() || name.empty())
        return nullptr;
    auto data = std::make_shared<std::vector<std::uint8_t>>();
    // The name exists from here on, but the change is announced only when the returned block is
    // deleted.
    m_blocks[name] = data;
    return new MemDataBlock(this, name, data, true);
}

DataBlock* MemDataBlockProvider::open(const std::string& name)
{
    if (isLocked() || name.empty())
        return nullptr;
    if (name == "*")
        return listing();
    const auto found = m_blocks.find(name);
    if (found == m_blocks.end())
        throw TQ2Exception("Resource not found");
    return new MemDataBlock(this, name, found->second, false);
}

void MemDataBlockProvider::remove(const std::string& name)
{
    if (isLocked() || m_blocks.erase(name) == 0)
        return;
    notifyBlockRemoved(name);
}

void MemDataBlockProvider::rename(const std::string& oldName, const std::string& newName)
{
    if (isLocked())
        return;
    const auto found = m_blocks.find(oldName);
    // Renaming a block to its own name ends here too, without a notification.
    if (found == m_blocks.end() || m_blocks.count(newName) != 0)
        return;
    // Taken out before the erase, which destroys the entry and makes the iterator invalid.
    auto data = std::move(found->second);
    m_blocks.erase(found);
    m_blocks.emplace(newName, std::move(data));
    notifyBlockRenamed(oldName, newName);
}

bool MemDataBlockProvider::exists(const std::string& name)
{
    return m_blocks.count(name) != 0;
}

void MemDataBlockProvider::list(std::list<std::string>& names)
{
    names.clear();
    for (const auto& entry : m_blocks)
        names.push_back(entry.first);
}

} // namespace TQ2
