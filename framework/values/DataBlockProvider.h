#pragma once

#include "values/DataBlock.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace TQ2 {

class DataBlockListener;

// A small store of named byte blocks. Blocks from create, open and listing
// belong to the caller.
class DataBlockProvider
{
public:
    DataBlockProvider() = default;
    DataBlockProvider(const DataBlockProvider&) = delete;
    DataBlockProvider& operator=(const DataBlockProvider&) = delete;
    virtual ~DataBlockProvider() = default;

    // A new writable block, or none.
    virtual DataBlock* create(const std::string& name) = 0;
    // A block for reading, or none.
    virtual DataBlock* open(const std::string& name) = 0;
    virtual void remove(const std::string& name) = 0;
    virtual void rename(const std::string& oldName, const std::string& newName) = 0;
    virtual bool exists(const std::string& name) = 0;
    virtual void list(std::list<std::string>& names) = 0;
    virtual bool isMemoryBased() { return false; }
    // A read-only block holding every listed name followed by a line feed.
    virtual DataBlock* listing();

    // A locked provider hands out no blocks and ignores remove and rename.
    bool lock();
    void unlock() { m_locked = false; }
    bool isLocked() const { return m_locked; }

    // Each listener is held once; the one added last hears last.
    void addListener(DataBlockListener* listener);
    void removeListener(DataBlockListener* listener);

    void notifyBlocksChanged();
    void notifyBlockChanged(const std::string& name);
    void notifyBlockRenamed(const std::string& oldName, const std::string& newName);
    void notifyBlockRemoved(const std::string& name);

    // False, with out unchanged, for a missing, unopenable or empty block.
    bool readAll(const std::string& name, std::string& out);
    bool writeAll(const std::string& name, const std::string& data);

private:
    std::list<DataBlockListener*> listenersNow() const;

    bool m_locked = false;
    // Each listing gets a buffer of its own, so an earlier listing block
    // still open stays valid.
    std::shared_ptr<std::vector<std::uint8_t>> m_listingBuffer;
    std::list<DataBlockListener*> m_listeners;
};

} // namespace TQ2
