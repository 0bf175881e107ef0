/*
 * Keeps waiting request lines in a list and lets a new line take the place of held ones instead of
 * lengthening it. When TryMerge returns false the line is not held yet and goes in through Append;
 * lines leave through PopFront or Clear. The byte total and the path counts must change together
 * with the list, which is why removals of single lines go through Erase. Nothing here locks, so
 * callers must serialize access.
 */
#include "queue/HeldRequests.h"

namespace Vexlink3 {

// Stopping at the line break lets "Get^P\n" and "Set^P^1\n" both give place 3 and text "P". The
// text is a view into the line, so it is good only while that line is unchanged.
HeldRequests::PathField HeldRequests::FieldOf(std::string_view line)
{
    const std::size_t first = line.find('^');
    if (first == std::string_view::npos)
        return PathField();
    std::size_t end = first + 1;
    while (end < line.size() && line[end] != '^' && line[end] != '\n')
        ++end;
    return PathField { first, line.substr(first + 1, end - first - 1) };
}

std::string HeldRequests::KeyOf(const PathField& field)
{
    // The place is part of the key: "Set^P" and "SetIP^P" differ.
    return std::to_string(field.place) + '^' + std::string(field.text);
}

void HeldRequests::Append(const std::string& line)
{
    m_lines.push_back(line);
    m_bytes += line.size();
    const PathField field = FieldOf(line);
    if (!field.text.empty())
        ++m_pathCounts[KeyOf(field)];
}

void HeldRequests::Erase(Iterator it)
{
    const PathField field = FieldOf(*it);
    if (!field.text.empty()) {
        // Removing a line of the remembered path may take its count out of the map and leave
        // m_lastCount dangling, so the shortcut is given up first.
        if (m_lastValid && FieldOf(*m_last) == field)
            m_lastValid = false;
        auto count = m_pathCounts.find(KeyOf(field));
        if (count != m_pathCounts.end() && --count->second == 0)
            m_pathCounts.erase(count);
    }
    if (m_lastValid && m_last == it)
        m_lastValid = false;
    m_bytes -= it->size();
    m_lines.erase(it);
}

void HeldRequests::Clear()
{
    m_lines.clear();
    m_bytes = 0;
    m_pathCounts.clear();
    m_lastValid = false;
}

// The path counts stay as they are, because MergeSet passes a line with the same path field.
void HeldRequests::Replace(std::string& held, const std::string& line)
{
    m_bytes = m_bytes - held.size() + line.size();
    held = line;
}

// The list must not be empty.
std::string HeldRequests::PopFront()
{
    std::string line = m_lines.front();
    Erase(m_lines.begin());
    return line;
}

bool HeldRequests::MergeIdentical(const std::string& line)
{
    bool found = false;
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        if (*it != line) {
            ++it;
        } else if (!found) {
            found = true;
            ++it;
        } else {
            Erase(it++);
        }
    }
    return found;
}

bool HeldRequests::MergeSet(const std::string& line)
{
    const PathField field = FieldOf(line);
    // The fader case: the one held line of this path is the last one merged.
    if (m_lastValid && *m_lastCount == 1 && FieldOf(*m_last) == field) {
        Replace(*m_last, line);
        return true;
    }
    auto count = m_pathCounts.find(KeyOf(field));
    if (count == m_pathCounts.end())
        return false;
    int* lineCount = &count->second;
    bool found = false;
    Iterator kept;
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        if (!(FieldOf(*it) == field)) {
            ++it;
        } else if (!found) {
            Replace(*it, line);
            kept = it;
            found = true;
            ++it;
        } else {
            // The kept line is still counted, so the count stays above zero and lineCount remains
            // valid.
            Erase(it++);
        }
    }
    if (found) {
        m_last = kept;
        m_lastCount = lineCount;
        m_lastValid = true;
    }
    return found;
}

bool HeldRequests::TryMerge(const std::string& line)
{
    if (m_lines.empty() || line.size() < 3)
        return false;
    if (line.compare(0, 6, "Meters") == 0 || (line.compare(0, 3, "Get") == 0 && line.find('^') != std::string::npos))
        return MergeIdentical(line);
    if (line.compare(0, 3, "Set") != 0)
        return false;
    // A Set needs a path field followed by a further field.
    const std::size_t first = line.find('^');
    const std::size_t second = first == std::string::npos ? first : line.find('^', first + 1);
    // "Set^P" has no further field and "Set^^1" has an empty path, so neither merges.
    if (second == std::string::npos || second == first + 1)
        return false;
    return MergeSet(line);
}

} // namespace Vexlink3
