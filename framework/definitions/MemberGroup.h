#pragma once

#include "definitions/StartDelta.h"
#include "definitions/StructureMember.h"

namespace TQ2 {

// Repeats its members once per channel, band, slot or loop pass, each
// repetition with its own ids, indexes and names.
class MemberGroup : public StructureMember
{
public:
    enum GroupKind : std::uint32_t
    {
        PerChannel = 0,
        PerBand = 1,
        PerSlot = 2,
        Loop = 3
    };

    // More repetitions than this are refused: SV ids would collide anyway.
    static constexpr std::uint32_t maxCount = 65536;

    MemberGroup() = default;
    // The count comes from the expression at every build.
    MemberGroup(std::uint32_t groupKind, std::uint32_t groupId, const VexString& name, const VexString& countExpression,
        const StartDelta& svIds, const StartDelta& daIds, const StartDelta& indexX, const StartDelta& indexY);
    MemberGroup(std::uint32_t groupKind, std::uint32_t groupId, const VexString& name, std::uint32_t count,
        const StartDelta& svIds, const StartDelta& daIds, const StartDelta& indexX, const StartDelta& indexY);

    std::uint32_t getKind() const override { return 1; }
    // Any name gives the shown number of the current repetition.
    VexValue getVariable(const VexString& name) override;
    bool hasVariable(const VexString& name) override;
    bool findSVById(std::uint16_t svId, MemberInfo& info) override;
    bool findSVByName(const VexString& name, std::uint32_t& svId) override;
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;

    // Several comma-separated name lists separated by "|"; the count picks one.
    void setEnumerationLists(const VexString& lists);
    void setStartNumber(std::uint32_t number) { m_startNumber = number; }
    void setSpace(const VexString& space) { m_space = space; }
    void setDelimiter(const VexString& delimiter) { m_delimiter = delimiter; }

    std::uint32_t getGroupKind() const { return m_groupKind; }
    std::uint32_t getGroupId() const { return m_groupId; }
    const VexString& getName() const { return m_name; }
    const StartDelta& getSvIdNumbering() const { return m_svIds; }
    const StartDelta& getDaIdNumbering() const { return m_daIds; }
    const StartDelta& getIndexXNumbering() const { return m_indexX; }
    const StartDelta& getIndexYNumbering() const { return m_indexY; }
    std::uint32_t getCount() const { return m_count; }
    const VexString& getCountExpression() const { return m_countExpression; }
    std::uint32_t getCurrentIndex() const { return m_currentIndex; }
    const VexString& getEnumerationLists() const { return m_enumerationLists; }
    bool hasEnumerationLists() const { return m_hasEnumerationLists; }
    std::uint32_t getStartNumber() const { return m_startNumber; }
    const VexString& getSpace() const { return m_space; }
    const VexString& getDelimiter() const { return m_delimiter; }

private:
    // The names of the repetitions for the current count, or none to keep
    // what the naming state came with.
    bool selectEnumeration(VexString& names) const;

    std::uint32_t m_groupKind = PerChannel;
    std::uint32_t m_groupId = 0;
    VexString m_name = "Chan";
    StartDelta m_svIds;
    StartDelta m_daIds;
    StartDelta m_indexX;
    StartDelta m_indexY;
    std::uint32_t m_count = 0;
    VexString m_countExpression;
    std::uint32_t m_currentIndex = 0;
    VexString m_enumerationLists;
    bool m_hasEnumerationLists = false;
    std::uint32_t m_startNumber = 1;
    VexString m_space = "_";
    VexString m_delimiter = "_";
};

} // namespace TQ2
