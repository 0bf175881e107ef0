#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace vexlinklibrary {

// One-byte type codes of the values that travel with their type.
enum DataTypeCode : std::uint8_t
{
    typeChar = 0,
    typeUnsignedChar = 1,
    typeShort = 2,
    typeUnsignedShort = 3,
    typeInt = 4,
    typeUnsignedInt = 5,
    typeFloat = 6,
    typeDouble = 7,
    typeBlock = 8,
    typeString = 9,
    typeLongLong = 10,
    typeUnsignedLongLong = 11,
    typeBigBlock = 12,
};

// Largest counts that fit the 16-bit count fields.
constexpr std::uint32_t maxBlockBytes = 0xFFFF;
// The STRING count covers the units and the terminator: 2 * units + 2 <= 65535.
constexpr std::uint32_t maxStringUnits = 32766;

// A byte string with a 16-bit count on the wire.
class BLOCK
{
public:
    BLOCK() = default;
    BLOCK(const BLOCK&) = default;
    BLOCK& operator=(const BLOCK&) = default;
    virtual ~BLOCK() = default;

    // Stores a copy; the 65535-byte limit is checked when written.
    virtual void setData(const std::vector<std::uint8_t>& bytes);
    virtual std::uint32_t size() const;
    virtual std::uint32_t wireLength() const;

    const std::vector<std::uint8_t>& data() const { return bytes_; }

protected:
    std::vector<std::uint8_t> bytes_;
};

// A byte string with a 32-bit count; never measured through the BLOCK interface.
class BIGBLOCK : public BLOCK
{
public:
    BIGBLOCK() = default;
    BIGBLOCK(const BIGBLOCK&) = default;
    BIGBLOCK& operator=(const BIGBLOCK&) = default;

    void setData(const std::vector<std::uint8_t>& bytes) override;
    std::uint32_t size() const override;
    std::uint32_t wireLength() const override;

    std::uint32_t bigSize() const { return static_cast<std::uint32_t>(bytes_.size()); }
    std::uint64_t bigWireLength() const { return std::uint64_t(bigSize()) + 4; }
};

// Text held as UTF-8; travels as counted big-endian UTF-16.
class STRING : public std::string
{
public:
    STRING() = default;
    STRING(const char* text);
    STRING(const std::string& text);
    STRING(std::string&& text);
    STRING(const char16_t* text);
    STRING(const std::u16string& text);

    void toLower();
    void toUpper();
    // Bytes on the wire: 2 * units + 4 (32-bit, so an over-long text is noticed).
    std::uint32_t wireLength() const;
    // UTF-16 units the text converts to.
    std::uint32_t unitCount() const;
};

} // namespace vexlinklibrary
