#pragma once

#include <string>

namespace TQ2 {

// Hears about every change of a DataBlockProvider's blocks.
class DataBlockListener
{
public:
    virtual ~DataBlockListener() = default;

    virtual void blocksChanged() = 0;
    virtual void blockChanged(const std::string& name) = 0;
    virtual void blockRenamed(const std::string& oldName, const std::string& newName) = 0;
    virtual void blockRemoved(const std::string& name) = 0;
};

} // namespace TQ2
