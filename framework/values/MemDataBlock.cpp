/*
 * Implements a block over a shared byte vector: reads advance a position of their own, while
 * writes go to the end. The vector must not be null, since the methods use it unchecked. The
 * destructor tells the provider of a change, so the provider must outlive a writable block.
 */
#include "values/MemDataBlock.h"

#include "values/DataBlockProvider.h"
#include "values/TQ2Exception.h"

#include <algorithm>
#include <cstring>

namespace TQ2 {

namespace {

const char* const endOfBlock = "End of block";

} // namespace

MemDataBlock::MemDataBlock(DataBlockProvider* provider, const std::string& name,
    std::shared_ptr<std::vector<std::uint8_t>> data, bool writable)
    : m_provider(provider)
    , m_name(name)
    , m_data(std::move(data))
    , m_writable(writable)
{ }

MemDataBlock::~MemDataBlock()
{
    if (m_writable && m_provider != nullptr)
        m_provider->notifyBlockChanged(m_name);
}

std::uint32_t MemDataBlock::size()
{
    return static_cast<std::uint32_t>(m_data->size());
}

std::uint32_t MemDataBlock::read(void* destination, std::uint32_t count)
{
    const std::uint32_t size = this->size();
    // Comparing first keeps the unsigned subtraction from wrapping. With size 10 and position 8, a
    // request for 8 takes 2, and the next read throws.
    const std::uint32_t taken = m_position < size ? std::min(count, size - m_position) : 0;
    if (taken == 0)
        throw TQ2Exception(endOfBlock);
    std::memcpy(destination, m_data->data() + m_position, taken);
    m_position += taken;
    return taken;
}

void MemDataBlock::write(const void* source, std::uint32_t count)
{
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    // The source must not lie inside this same vector, as insert may move the storage it points
    // to.
    m_data->insert(m_data->end(), bytes, bytes + count);
}

void MemDataBlock::seek(std::uint32_t position)
{
    if (position > size())
        throw TQ2Exception(endOfBlock);
    m_position = position;
}

} // namespace TQ2
