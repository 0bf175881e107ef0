/*
 * Two identifier-plus-value records, one holding a 16-bit number and one a text, that a list can
 * hold and copy through BaseValueGroup. Neither overrides writeInto, so ValueGroupsImpl::write
 * gets null from it and falls back to their write.
 */
#pragma once

#include "codec/DataTypes.h"
#include "values/ValueGroup.h"

namespace vexlinklibrary {

// A state variable's value in the 16-bit percent form.
class SVIDValue : public BaseValueGroup
{
public:
    SVIDValue() = default;
    SVIDValue(std::uint16_t identifier, std::uint16_t v)
        : BaseValueGroup(identifier)
        , value(v)
    { }

    void write(ByteBuffer& buffer) const override;
    void read(const ByteBuffer& buffer, std::uint32_t& position) override;
    std::uint32_t size() const override { return 4; }
    // Copies the whole derived object behind a base pointer, so a copied list keeps the value and
    // not just the identifier.
    std::unique_ptr<BaseValueGroup> clone() const override { return std::make_unique<SVIDValue>(*this); }

    std::uint16_t value = 0;
};

// A state variable's value as text.
class SVIDValueString : public BaseValueGroup
{
public:
    SVIDValueString() = default;
    explicit SVIDValueString(std::uint16_t identifier, const STRING& text = STRING())
        : BaseValueGroup(identifier)
        , value(text)
    { }

    void write(ByteBuffer& buffer) const override;
    void read(const ByteBuffer& buffer, std::uint32_t& position) override;
    // Two bytes for the identifier; the rest varies with the text.
    std::uint32_t size() const override { return 2 + value.wireLength(); }
    std::unique_ptr<BaseValueGroup> clone() const override { return std::make_unique<SVIDValueString>(*this); }

    STRING value;
};

} // namespace vexlinklibrary
