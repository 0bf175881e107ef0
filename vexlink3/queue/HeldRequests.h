#pragma once

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vexlink3 {

// The requests held for one connection, in order, with the merge rules:
// repeated identical "Get" (with a path) and "Meters" lines collapse to the
// first, and a "Set" replaces, at its place, the held lines whose path field
// equals its own. A count of lines per path field and the place of the last
// merge let a fader's stream of Sets merge without walking the queue.
class HeldRequests
{
public:
    // False when the line does not merge; it is then not added.
    bool TryMerge(const std::string& line);
    void Append(const std::string& line);
    std::string PopFront();
    bool Empty() const { return m_lines.empty(); }
    std::size_t Size() const { return m_lines.size(); }
    // The bytes of the held lines.
    std::size_t Bytes() const { return m_bytes; }
    void Clear();
    std::vector<std::string> Lines() const { return std::vector<std::string>(m_lines.begin(), m_lines.end()); }

private:
    using Iterator = std::list<std::string>::iterator;

    // The first field after the name, with its place.
    struct PathField
    {
        std::size_t place = 0;
        std::string_view text;
        bool operator==(const PathField& other) const { return place == other.place && text == other.text; }
    };
    static PathField FieldOf(std::string_view line);
    static std::string KeyOf(const PathField& field);
    void Erase(Iterator it);
    void Replace(std::string& held, const std::string& line);
    bool MergeIdentical(const std::string& line);
    bool MergeSet(const std::string& line);

    std::list<std::string> m_lines;
    std::size_t m_bytes = 0;
    std::unordered_map<std::string, int> m_pathCounts;
    // The line of the last Set merge and the count of its path field.
    bool m_lastValid = false;
    Iterator m_last;
    int* m_lastCount = nullptr;
};

} // namespace Vexlink3
