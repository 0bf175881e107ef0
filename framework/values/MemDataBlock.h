#pragma once

#include "values/DataBlock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TQ2 {

class DataBlockProvider;

// A block over a byte vector it shares with its provider, so removing,
// renaming or listing again leaves an open block valid. Writing appends
// whatever the read position.
class MemDataBlock : public DataBlock
{
public:
    // provider is the one told of a change when a writable block is deleted;
    // none for a listing.
    MemDataBlock(DataBlockProvider* provider, const std::string& name, std::shared_ptr<std::vector<std::uint8_t>> data,
        bool writable);
    ~MemDataBlock() override;

    std::uint32_t size() override;
    // Throws "End of block" when nothing is taken, a count of 0 included.
    std::uint32_t read(void* destination, std::uint32_t count) override;
    void write(const void* source, std::uint32_t count) override;
    void flush() override { }
    // Throws "End of block" beyond the size; the size itself is allowed.
    virtual void seek(std::uint32_t position);

private:
    std::uint32_t m_position = 0;
    DataBlockProvider* m_provider;
    std::string m_name;
    std::shared_ptr<std::vector<std::uint8_t>> m_data;
    bool m_writable;
};

} // namespace TQ2
