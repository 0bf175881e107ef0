/*
 * Keeps the nodes that belong to each recall number, in one table for master recalls and another
 * for scene recalls. The public setters and getters only choose the table and leave the work to
 * the shared set and get, so the same number can stand in both tables independently.
 */
#include "statevariables/RecallTable.h"

#include <set>

namespace TQ2 {

void RecallTable::clear()
{
    m_masterRecalls.clear();
    m_sceneRecalls.clear();
}

void RecallTable::set(Table& table, std::uint16_t recall, const std::vector<std::uint16_t>& nodes)
{
    // Erasing first makes this a replacement, so an empty node list removes the recall.
    table.erase(recall);
    // A multimap inserts equal keys at the end of their range, so order holds.
    for (std::uint16_t node : nodes)
        table.emplace(recall, node);
}

void RecallTable::get(const Table& table, std::uint16_t recall, std::vector<std::uint16_t>& nodes)
{
    // The caller's list is emptied first, so an unknown recall gives an empty result.
    nodes.clear();
    auto [first, last] = table.equal_range(recall);
    for (auto it = first; it != last; ++it)
        nodes.push_back(it->second);
}

void RecallTable::setMasterRecall(std::uint16_t recall, const std::vector<std::uint16_t>& nodes)
{
    set(m_masterRecalls, recall, nodes);
}

void RecallTable::setSceneRecall(std::uint16_t recall, const std::vector<std::uint16_t>& nodes)
{
    set(m_sceneRecalls, recall, nodes);
}

void RecallTable::getMasterRecallNodes(std::uint16_t recall, std::vector<std::uint16_t>& nodes) const
{
    get(m_masterRecalls, recall, nodes);
}

void RecallTable::getSceneRecallNodes(std::uint16_t recall, std::vector<std::uint16_t>& nodes) const
{
    get(m_sceneRecalls, recall, nodes);
}

void RecallTable::getRecallNodes(std::vector<std::uint16_t>& nodes) const
{
    // The set sorts the nodes and drops duplicates across both tables: master nodes 5 and 2 with
    // scene nodes 2 and 9 give 2, 5, 9.
    std::set<std::uint16_t> all;
    for (const auto& entry : m_masterRecalls)
        all.insert(entry.second);
    for (const auto& entry : m_sceneRecalls)
        all.insert(entry.second);
    nodes.assign(all.begin(), all.end());
}

} // namespace TQ2
