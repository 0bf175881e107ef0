/*
 * Builds byte blocks from text or raw memory and compares them through the byte string they hold,
 * while printing goes through toString.
 */
#include "values/VexBlock.h"

#include "values/ValueText.h"

namespace TQ2 {

VexBlock::VexBlock(const std::string& text)
    : bytes(reinterpret_cast<const unsigned char*>(text.data()), text.size())
{ }

// The text ends at the first zero byte, whereas the std::string form keeps zeros.
VexBlock::VexBlock(const char* text)
    : VexBlock(std::string(text))
{ }

VexBlock::VexBlock(const unsigned char* data, unsigned short length)
    : bytes(data, length)
{ }

// The base constructor takes a 16-bit length, which would turn 70000 into 4464, so the bytes are
// assigned here with the full length.
VexBigBlock::VexBigBlock(const unsigned char* data, unsigned int length)
{
    bytes.assign(data, length);
}

bool operator==(const VexBlock& a, const VexBlock& b)
{
    return a.bytes == b.bytes;
}

bool operator!=(const VexBlock& a, const VexBlock& b)
{
    return a.bytes != b.bytes;
}

bool operator<(const VexBlock& a, const VexBlock& b)
{
    return a.bytes < b.bytes;
}

bool operator>(const VexBlock& a, const VexBlock& b)
{
    return b.bytes < a.bytes;
}

std::ostream& operator<<(std::ostream& out, const VexBlock& block)
{
    return out << toString(block);
}

} // namespace TQ2
