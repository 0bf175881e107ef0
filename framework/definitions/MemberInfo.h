#pragma once

#include "values/VexString.h"

#include <array>
#include <cstdint>

namespace TQ2 {

// The naming state handed down the instantiation walk: one slot per group
// kind (channel, band, slot, loop, the member's own name).
class MemberInfo
{
public:
    static constexpr std::size_t slotCount = 5;

    MemberInfo();
    virtual ~MemberInfo() = default;

    void setGroupName(std::uint32_t kind, const VexString& name);
    void setGroupSpace(std::uint32_t kind, const VexString& space);
    void setGroupDelimiter(std::uint32_t kind, const VexString& delimiter);
    void setGroupEnums(std::uint32_t kind, const VexString& enums);
    void setGroupNumber(std::uint32_t kind, std::uint32_t index, std::uint32_t startNumber);
    std::uint32_t getGroupNumber(std::uint32_t kind) const;
    VexString getGroupName(std::uint32_t kind) const;
    std::uint32_t getChannelNumber() const { return getGroupNumber(0); }
    std::uint32_t getBandNumber() const { return getGroupNumber(1); }
    std::uint32_t getSlotNumber() const { return getGroupNumber(2); }
    std::uint32_t getLoopNumber() const { return getGroupNumber(3); }
    std::uint32_t getMemberNumber() const { return getGroupNumber(4); }

    void composeName(VexString& out) const;
    void expandReference(VexString& out, const VexString& reference) const;

private:
    std::array<VexString, slotCount> m_names;
    std::array<VexString, slotCount> m_numberTexts;
    std::array<std::uint32_t, slotCount> m_numbers {};
    std::array<VexString, slotCount> m_enums;
    std::array<VexString, slotCount> m_spaces;
    std::array<VexString, slotCount> m_delimiters;
};

} // namespace TQ2
