/*
 * Implements what the block stores have in common on top of their own create, open, exists and
 * list: a text listing, a lock flag, listener rounds and whole-block reads and writes. The lock is
 * only recorded here; the methods below do not test it, so a derived store has to honour it.
 */
#include "values/DataBlockProvider.h"

#include "values/DataBlockListener.h"
#include "values/MemDataBlock.h"

#include <memory>

namespace TQ2 {

DataBlock* DataBlockProvider::listing()
{
    std::list<std::string> names;
    list(names);
    auto buffer = std::make_shared<std::vector<std::uint8_t>>();
    for (const std::string& name : names) {
        buffer->insert(buffer->end(), name.begin(), name.end());
        // Names "a" and "b" give the four bytes "a\nb\n"; no names give an empty block.
        buffer->push_back('\n');
    }
    m_listingBuffer = buffer;
    return new MemDataBlock(nullptr, std::string(), buffer, false);
}

bool DataBlockProvider::lock()
{
    // The lock does not count: a second call answers false, and a single unlock releases it.
    if (m_locked)
        return false;
    m_locked = true;
    return true;
}

void DataBlockProvider::addListener(DataBlockListener* listener)
{
    // Removing first keeps the listener single and moves one already held to the end.
    removeListener(listener);
    m_listeners.push_back(listener);
}

void DataBlockProvider::removeListener(DataBlockListener* listener)
{
    m_listeners.remove(listener);
}

// A copy, so a listener may add or remove listeners while it is told.
std::list<DataBlockListener*> DataBlockProvider::listenersNow() const
{
    return m_listeners;
}

void DataBlockProvider::notifyBlocksChanged()
{
    // The copy still holds a listener removed during the round, so that one is told once more and
    // must stay alive until the round ends.
    for (DataBlockListener* listener : listenersNow())
        listener->blocksChanged();
}

void DataBlockProvider::notifyBlockChanged(const std::string& name)
{
    for (DataBlockListener* listener : listenersNow())
        listener->blockChanged(name);
}

void DataBlockProvider::notifyBlockRenamed(const std::string& oldName, const std::string& newName)
{
    for (DataBlockListener* listener : listenersNow())
        listener->blockRenamed(oldName, newName);
}

void DataBlockProvider::notifyBlockRemoved(const std::string& name)
{
    for (DataBlockListener* listener : listenersNow())
        listener->blockRemoved(name);
}

bool DataBlockProvider::readAll(const std::string& name, std::string& out)
{
    if (!exists(name))
        return false;
    std::unique_ptr<DataBlock> block(open(name));
    if (!block)
        return false;
    const std::uint32_t size = block->size();
    if (size == 0)
        return false;
    out.resize(size);
    // Cuts the text to what was really copied: a size of 10 with 6 bytes read leaves 6 characters.
    out.resize(block->read(&out[0], size));
    return true;
}

bool DataBlockProvider::writeAll(const std::string& name, const std::string& data)
{
    std::unique_ptr<DataBlock> block(create(name));
    if (!block)
        return false;
    // Deleting the block on return is what reports the change; true means only that a block was
    // created.
    block->write(data.data(), static_cast<std::uint32_t>(data.size()));
    return true;
}

} // namespace TQ2
