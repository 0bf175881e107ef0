#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace TQ2 {

// Which nodes take part in each master recall and each scene recall of a
// design; within one recall number the nodes keep the order they were set in.
class RecallTable
{
public:
    void clear();
    void setMasterRecall(std::uint16_t recall, const std::vector<std::uint16_t>& nodes);
    void setSceneRecall(std::uint16_t recall, const std::vector<std::uint16_t>& nodes);
    void getMasterRecallNodes(std::uint16_t recall, std::vector<std::uint16_t>& nodes) const;
    void getSceneRecallNodes(std::uint16_t recall, std::vector<std::uint16_t>& nodes) const;
    // Every node of either table once, ascending.
    void getRecallNodes(std::vector<std::uint16_t>& nodes) const;

private:
    using Table = std::multimap<std::uint16_t, std::uint16_t>;

    static void set(Table& table, std::uint16_t recall, const std::vector<std::uint16_t>& nodes);
    static void get(const Table& table, std::uint16_t recall, std::vector<std::uint16_t>& nodes);

    Table m_masterRecalls;
    Table m_sceneRecalls;
};

} // namespace TQ2
