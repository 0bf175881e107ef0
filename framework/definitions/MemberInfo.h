#pragma once

#include "values/VexString.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace TQ2 {

// The naming state handed down the instantiation walk: one slot per group
// kind (channel, band, slot, loop, the member's own name).
class MemberInfo
{
public:
    static constexpr std::size_t slotCount = 5;

    MemberInfo();
    MemberInfo(const MemberInfo&) = default;
    MemberInfo& operator=(const MemberInfo&) = default;
    virtual ~MemberInfo() = default;

    // Every setter and getter refuses a kind above 4 with
    // "Unknown group type in structure".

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

    // The member's full name: numbered prefixes, the name of slot 4, then the
    // enumerated and loop suffixes.
    void composeName(VexString& out) const;
    // The full name of a referenced member: "channel::", "band::", "slot::"
    // and "number::" pick the groups that take part; without "::" every named
    // group does.
    void expandReference(VexString& out, const VexString& reference) const;

private:
    static std::size_t slot(std::uint32_t kind);
    bool isSuffix(std::size_t kind) const;
    void assemble(VexString& out, const std::array<bool, slotCount>& decorated, std::string_view base) const;

    std::array<VexString, slotCount> m_names;
    std::array<VexString, slotCount> m_numberTexts;
    std::array<std::uint32_t, slotCount> m_numbers {};
    std::array<VexString, slotCount> m_enums;
    std::array<VexString, slotCount> m_spaces;
    std::array<VexString, slotCount> m_delimiters;
};

} // namespace TQ2
