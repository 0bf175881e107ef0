/*
 * Composes the full names of members from the groups around them. Setters fill one slot per kind,
 * and setGroupNumber turns the current index into ready text, so names, spaces and lists must be
 * set before it. composeName then joins those texts with the member's own name, and
 * expandReference does the same for a name written in a reference. Both decide which groups take
 * part and leave the joining to assemble.
 */
#include "definitions/MemberInfo.h"

#include "values/TQ2Exception.h"
#include "values/ValueText.h"

#include <algorithm>

namespace TQ2 {

namespace {

constexpr std::uint32_t loopKind = 3;
constexpr std::uint32_t memberKind = 4;
// Longer list items are cut to this many characters.
constexpr std::size_t maxItemLength = 199;

// The index-th item of a comma-separated list, blanks kept; empty past the end.
VexString listItem(const VexString& list, std::uint32_t index)
{
    std::size_t begin = 0;
    // For "L,R" index 1 moves begin to 2 and yields "R"; index 2 finds no second comma and yields
    // nothing.
    for (std::uint32_t i = 0; i < index; ++i) {
        begin = list.find(',', begin);
        if (begin == VexString::npos)
            return {};
        ++begin;
    }
    const std::size_t end = list.find(',', begin);
    const std::size_t length = (end == VexString::npos ? list.size() : end) - begin;
    return VexString(list.substr(begin, std::min(length, maxItemLength)));
}

} // namespace

MemberInfo::MemberInfo()
{
    // These blanks hold until a group sets its own separators.
    m_spaces.fill(VexString(" "));
    m_delimiters.fill(VexString(" "));
}

std::size_t MemberInfo::slot(std::uint32_t kind)
{
    // Kinds index fixed arrays, so this check has to come before the access.
    if (kind >= slotCount)
        throw TQ2Exception("Unknown group type in structure");
    return kind;
}

void MemberInfo::setGroupName(std::uint32_t kind, const VexString& name)
{
    m_names[slot(kind)] = name;
}

void MemberInfo::setGroupSpace(std::uint32_t kind, const VexString& space)
{
    m_spaces[slot(kind)] = space;
}

void MemberInfo::setGroupDelimiter(std::uint32_t kind, const VexString& delimiter)
{
    m_delimiters[slot(kind)] = delimiter;
}

void MemberInfo::setGroupEnums(std::uint32_t kind, const VexString& enums)
{
    m_enums[slot(kind)] = enums;
}

void MemberInfo::setGroupNumber(std::uint32_t kind, std::uint32_t index, std::uint32_t startNumber)
{
    const std::size_t k = slot(kind);
    m_numbers[k] = index;
    const std::uint32_t shown = index + startNumber;
    // Index 1 of "L,R" gives "R". Without a list, index 0 with start 1 gives "Chan_1" for name
    // "Chan" and space "_", and just "1" for a loop.
    if (!m_enums[k].empty())
        m_numberTexts[k] = listItem(m_enums[k], index);
    else if (k == loopKind)
        m_numberTexts[k] = toString(shown);
    else
        m_numberTexts[k] = m_names[k] + m_spaces[k] + toString(shown);
}

std::uint32_t MemberInfo::getGroupNumber(std::uint32_t kind) const
{
    return m_numbers[slot(kind)];
}

VexString MemberInfo::getGroupName(std::uint32_t kind) const
{
    return m_names[slot(kind)];
}

// Enumerated and loop numbers follow the name, the others precede it.
bool MemberInfo::isSuffix(std::size_t k) const
{
    return !m_enums[k].empty() || k == loopKind;
}

// Written straight into out, which must not be base: names are composed for
// every member built, so no piece goes through a string of its own.
void MemberInfo::assemble(VexString& out, const std::array<bool, slotCount>& decorated, std::string_view base) const
{
    out.clear();
    // Loops are suffixes in any case, so this pass stops before them. "Chan_1" with delimiter "_"
    // and base "Gain" becomes "Chan_1_Gain".
    for (std::size_t k = 0; k < loopKind; ++k) {
        if (decorated[k] && !isSuffix(k)) {
            out += m_numberTexts[k];
            out += m_delimiters[k];
        }
    }
    out += base;
    // Runs from loop down to channel, so a loop number stands nearest the base. Testing before the
    // decrement lets the unsigned counter end after 0.
    for (std::size_t k = memberKind; k-- > 0;) {
        // An enumerated group past the end of its list adds nothing.
        if (decorated[k] && isSuffix(k) && !(!m_enums[k].empty() && m_numberTexts[k].empty())) {
            out += m_spaces[k];
            out += m_numberTexts[k];
        }
    }
}

void MemberInfo::composeName(VexString& out) const
{
    std::array<bool, slotCount> decorated {};
    for (std::size_t k = 0; k < memberKind; ++k)
        decorated[k] = !m_names[k].empty();
    // assemble clears out first, which would erase the base if both were the same string.
    if (&out == &m_names[memberKind]) {
        VexString composed;
        assemble(composed, decorated, m_names[memberKind]);
        out = std::move(composed);
        return;
    }
    assemble(out, decorated, m_names[memberKind]);
}

void MemberInfo::expandReference(VexString& out, const VexString& reference) const
{
    static const char* const qualifiers[memberKind] = { "channel::", "band::", "slot::", "number::" };
    std::array<bool, slotCount> decorated {};
    // The last mark ends the qualifiers, so "channel::band::Gain" has the base "Gain". The order
    // of qualifiers does not change the result, and "::Gain" picks no group at all.
    const std::size_t mark = reference.rfind("::");
    std::string_view base(reference);
    for (std::size_t k = 0; k < memberKind; ++k) {
        if (mark == VexString::npos)
            decorated[k] = !m_names[k].empty();
        else
            decorated[k] = reference.find(qualifiers[k]) != VexString::npos;
    }
    if (mark != VexString::npos)
        base.remove_prefix(mark + 2);
    // base points into reference, so building in a separate string lets out and reference be the
    // same object.
    VexString expanded;
    assemble(expanded, decorated, base);
    out = std::move(expanded);
}

} // namespace TQ2
