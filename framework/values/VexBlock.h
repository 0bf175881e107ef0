#pragma once

#include <ostream>
#include <string>

namespace TQ2 {

using ByteString = std::basic_string<unsigned char>;

// A byte sequence; on streams its length travels in 16 bits.
class VexBlock
{
public:
    VexBlock() = default;
    explicit VexBlock(const std::string& text);
    explicit VexBlock(const char* text);
    VexBlock(const unsigned char* data, unsigned short length);
    VexBlock(const VexBlock&) = default;
    VexBlock(VexBlock&&) = default;
    VexBlock& operator=(const VexBlock&) = default;
    VexBlock& operator=(VexBlock&&) = default;
    virtual ~VexBlock() = default;

    ByteString bytes;
};

// A byte sequence whose length travels in 32 bits.
class VexBigBlock : public VexBlock
{
public:
    VexBigBlock() = default;
    VexBigBlock(const unsigned char* data, unsigned int length);
    VexBigBlock(const VexBigBlock&) = default;
    VexBigBlock(VexBigBlock&&) = default;
    VexBigBlock& operator=(const VexBigBlock&) = default;
    VexBigBlock& operator=(VexBigBlock&&) = default;
    ~VexBigBlock() override = default;
};

// Equal length and bytes; the order is by unsigned byte, a prefix first.
bool operator==(const VexBlock& a, const VexBlock& b);
bool operator!=(const VexBlock& a, const VexBlock& b);
bool operator<(const VexBlock& a, const VexBlock& b);
bool operator>(const VexBlock& a, const VexBlock& b);

// The block text: each byte in decimal, one blank apart.
std::ostream& operator<<(std::ostream& out, const VexBlock& block);

} // namespace TQ2
