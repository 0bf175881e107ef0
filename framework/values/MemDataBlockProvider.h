#pragma once

#include "values/DataBlockProvider.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TQ2 {

// Keeps its blocks in memory, sorted by name as plain byte strings.
class MemDataBlockProvider : public DataBlockProvider
{
public:
    // Takes ownership of data and replaces a block of the same name; blocks
    // open on the old one keep reading it.
    void setBlock(const std::string& name, std::vector<std::uint8_t>* data);

    // Creating over an existing name starts a new, empty vector: readers of
    // the old content keep it.
    DataBlock* create(const std::string& name) override;
    // "*" gives the listing; an unknown name throws "Resource not found".
    DataBlock* open(const std::string& name) override;
    void remove(const std::string& name) override;
    // Only onto a free name.
    void rename(const std::string& oldName, const std::string& newName) override;
    bool exists(const std::string& name) override;
    void list(std::list<std::string>& names) override;
    bool isMemoryBased() override { return true; }

private:
    std::map<std::string, std::shared_ptr<std::vector<std::uint8_t>>> m_blocks;
};

} // namespace TQ2
