/*
 * Repeats a set of members and works out the ids, indexes and names of each repetition. A build
 * settles the count, prepares a private copy of the naming state, then expands the members once
 * per index. The two lookups run the same numbering backwards, from an id or a full name to a
 * repetition and a member. They compare against the stored count, so a group whose count comes
 * from an expression must be built, or read with its count, before they can find anything.
 */
#include "definitions/MemberGroup.h"

#include "scripting/ScriptManager.h"
#include "values/NumericView.h"
#include "values/StreamOperators.h"
#include "values/TQ2Exception.h"
#include "values/ValueText.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace TQ2 {

namespace {

// Names of the slots by count, for a per-slot group given no lists.
const char* defaultSlotNames(std::uint32_t count)
{
    // The position is the slot count: 2 gives "L,R", and 9 or more gives null, so no names. For
    // one slot the list "," is not empty but its first item is, which leaves a single slot without
    // a suffix.
    static const char* const names[]
        = { ",", ",", "L,R", "L,R,Sub", "Front L,Front R,Back L,Back R", "Front L,Front R,Back L,Back R,Sub",
              "Front L,Front R,Center,Back L,Back R,Sub", "Front L,Front R,Front Center,Back L,Back R,Back Center,Sub",
              "Front L,Front R,Front Center,Side L,Side R,Back L,Back R,Sub" };
    return count < sizeof(names) / sizeof(names[0]) ? names[count] : nullptr;
}

// A signed decimal number at the start of text, within 32 bits.
bool readNumber(const char* text, std::int64_t& number)
{
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    // No digits leaves end at text. Characters after the number are accepted, so "3 Gain" reads as
    // 3.
    if (end == text || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return false;
    number = value;
    return true;
}

} // namespace

MemberGroup::MemberGroup(std::uint32_t groupKind, std::uint32_t groupId, const VexString& name,
    const VexString& countExpression, const StartDelta& svIds, const StartDelta& daIds, const StartDelta& indexX,
    const StartDelta& indexY)
    : m_groupKind(groupKind)
    , m_groupId(groupId)
    , m_name(name)
    , m_svIds(svIds)
    , m_daIds(daIds)
    , m_indexX(indexX)
    , m_indexY(indexY)
    , m_countExpression(countExpression)
{ }

MemberGroup::MemberGroup(std::uint32_t groupKind, std::uint32_t groupId, const VexString& name, std::uint32_t count,
    const StartDelta& svIds, const StartDelta& daIds, const StartDelta& indexX, const StartDelta& indexY)
    : MemberGroup(groupKind, groupId, name, VexString(), svIds, daIds, indexX, indexY)
{
    // The expression stays empty, so a build keeps this count instead of evaluating one.
    m_count = count;
}

void MemberGroup::setEnumerationLists(const VexString& lists)
{
    m_enumerationLists = lists;
    // Kept apart from the text so that an empty list still counts as given and replaces the
    // default slot names.
    m_hasEnumerationLists = true;
}

VexValue MemberGroup::getVariable(const VexString&)
{
    // With start number 1, the third repetition (index 2) gives 3.
    return VexValue(static_cast<double>(m_currentIndex + m_startNumber));
}

bool MemberGroup::hasVariable(const VexString& name)
{
    return name == m_name;
}

bool MemberGroup::selectEnumeration(VexString& names) const
{
    if (m_hasEnumerationLists) {
        names.clear();
        if (m_count == 0)
            return true;
        // The count-th list, or the last when there are fewer.
        std::size_t begin = 0;
        // For "A|A,B|A,B,C" a count of 2 skips one bar and takes "A,B"; a count of 5 runs out of
        // bars and stays on "A,B,C".
        for (std::uint32_t i = 1; i < m_count; ++i) {
            const std::size_t bar = m_enumerationLists.find('|', begin);
            if (bar == VexString::npos)
                break;
            begin = bar + 1;
        }
        // Without a further bar the length becomes huge, and substr cuts it at the end of the
        // text.
        names = m_enumerationLists.substr(begin, m_enumerationLists.find('|', begin) - begin);
        return true;
    }
    if (m_groupKind == PerSlot) {
        if (const char* slotNames = defaultSlotNames(m_count)) {
            names = slotNames;
            return true;
        }
    }
    return false;
}

void MemberGroup::instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
    std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate)
{
    if (!evaluateCondition(reevaluate))
        return;
    if (!m_countExpression.empty()) {
        // The group passes itself along with the expression. The result is stored, because the
        // lookups and the default slot names depend on it.
        const double count = ScriptManager::getInstance().evaluateNumber(m_countExpression, this, 0.0);
        m_count = doubleToInteger<std::uint32_t>(count, true);
    }
    // Checked before the loop, so a count of 65537 throws before a member is built, while 65536
    // still passes.
    if (m_count > maxCount)
        throw TQ2Exception("Repetition count out of range: " + toString(m_count));

    MemberInfo copy(info);
    copy.setGroupName(m_groupKind, m_name);
    copy.setGroupSpace(m_groupKind, m_space);
    copy.setGroupDelimiter(m_groupKind, m_delimiter);
    VexString names;
    // Names, spaces and lists must be in place before the loop, since setGroupNumber composes its
    // text from them at once.
    if (selectEnumeration(names))
        copy.setGroupEnums(m_groupKind, names);

    // Expansion members change these for later children and repetitions.
    InstanceOffsets offsets { svIdOffset, daIdOffset, xOffset, yOffset };
    for (std::uint32_t index = 0; index < m_count; ++index) {
        m_currentIndex = index;
        copy.setGroupNumber(m_groupKind, index, m_startNumber);
        // Ids starting at 10 with a step of 5 give 10, 15 and 20 for the first three repetitions.
        const InstanceOffsets numbering { static_cast<std::int32_t>(m_svIds.start + index * m_svIds.step),
            static_cast<std::int32_t>(m_daIds.start + index * m_daIds.step),
            static_cast<std::int32_t>(m_indexX.start + index * m_indexX.step),
            static_cast<std::int32_t>(m_indexY.start + index * m_indexY.step) };
        expandChildren(builder, offsets, numbering, copy);
    }
    m_currentIndex = m_count;
}

bool MemberGroup::findSVById(std::uint16_t svId, MemberInfo& info)
{
    // With start 100 and step 10, id 123 lies 23 past the start: repetition 2, and the members are
    // asked for id 3. An id below the start wraps round: id 5 with start 10 and step 10 gives
    // index 429496729, which the count check refuses.
    const std::uint32_t distance = svId - m_svIds.start;
    // A step of 0 leaves one repetition, whose ids start at the start.
    const std::uint32_t index = m_svIds.step == 0 ? 0 : distance / m_svIds.step;
    const std::uint32_t remainder = m_svIds.step == 0 ? distance : distance % m_svIds.step;
    m_currentIndex = index;
    if (index >= m_count)
        return false;
    for (const auto& child : getMembers()) {
        if (child->findSVById(static_cast<std::uint16_t>(remainder), info)) {
            // Written once a member has matched, so a failed search adds nothing about this group
            // to info.
            info.setGroupName(m_groupKind, m_name);
            info.setGroupNumber(m_groupKind, index, 1);
            return true;
        }
    }
    return false;
}

bool MemberGroup::findSVByName(const VexString& name, std::uint32_t& svId)
{
    const std::size_t found = name.find(m_name);
    if (found == VexString::npos)
        return false;
    // One character (whatever it is) separates the group's name and number.
    const std::size_t numberAt = found + m_name.size() + 1;
    std::int64_t number = 0;
    // A name that ends with the group's name puts numberAt one past its size, where the text must
    // not be read.
    if (numberAt > name.size() || !readNumber(name.c_str() + numberAt, number))
        return false;
    // A number below the start number wraps to a huge index, so the one comparison with the count
    // refuses both ends.
    const std::uint32_t index = static_cast<std::uint32_t>(number) - m_startNumber;
    if (m_count <= index)
        return false;
    for (const auto& child : getMembers()) {
        // A separate variable keeps the caller's svId unchanged when no member matches.
        std::uint32_t childId = 0;
        if (child->findSVByName(name, childId)) {
            // With start 10, step 5, index 2 and member id 1 the result is 21.
            svId = childId + m_svIds.start + m_svIds.step * index;
            return true;
        }
    }
    return false;
}

void MemberGroup::writeToStream(VexStream& stream)
{
    StructureMember::writeToStream(stream);
    stream << m_groupKind << m_groupId << m_name;
    m_svIds.write(stream);
    m_daIds.write(stream);
    m_indexX.write(stream);
    m_indexY.write(stream);
    // The current index is left out, since it is working state of a build or lookup.
    stream << m_count << m_countExpression << m_enumerationLists << m_hasEnumerationLists << m_startNumber << m_space
           << m_delimiter;
}

void MemberGroup::readFromStream(VexStream& stream)
{
    StructureMember::readFromStream(stream);
    stream >> m_groupKind >> m_groupId >> m_name;
    m_svIds.read(stream);
    m_daIds.read(stream);
    m_indexX.read(stream);
    m_indexY.read(stream);
    stream >> m_count >> m_countExpression >> m_enumerationLists >> m_hasEnumerationLists >> m_startNumber;
    // Otherwise both keep their present values, which are "_" in a new group.
    if (stream.getProperty(0) > 1)
        stream >> m_space >> m_delimiter;
}

} // namespace TQ2
