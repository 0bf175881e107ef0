/*
 * Keeps one class-name table for the process and answers name queries from it. The first create
 * builds the table and the last destroy drops it, both under the mutex. Readers take a shared
 * pointer under the same mutex and search without it, because the map does not change after
 * construction.
 */
#include "consumer/SVClassNameTable.h"

#include <algorithm>
#include <cstring>

namespace vexlinklibrary {

namespace {
std::mutex tableMutex; // guards the table pointer and its user count
std::shared_ptr<const SVClassNameTable> table;
int users = 0;
} // namespace

SVClassNameTable::SVClassNameTable()
    : defaultName_("not found")
{
    for (const auto& [classId, text] : source())
        names_.emplace(classId, text);
}

void SVClassNameTable::create()
{
    std::lock_guard<std::mutex> lock(tableMutex);
    if (users++ == 0)
        table = std::shared_ptr<const SVClassNameTable>(new SVClassNameTable());
}

void SVClassNameTable::destroy()
{
    std::lock_guard<std::mutex> lock(tableMutex);
    // A destroy without a matching create leaves the count at 0 instead of driving it negative.
    if (users > 0 && --users == 0)
        table.reset();
}

std::shared_ptr<const SVClassNameTable> SVClassNameTable::instance()
{
    std::lock_guard<std::mutex> lock(tableMutex);
    return table;
}

const std::string& SVClassNameTable::lookup(std::uint16_t classId) const
{
    const auto found = names_.find(classId);
    return found == names_.end() ? defaultName_ : found->second;
}

std::string SVClassNameTable::name(std::uint16_t classId)
{
    const auto current = instance();
    return current ? current->lookup(classId) : std::string("not found");
}

std::uint32_t svClassName(std::uint16_t classId, char* buffer, std::uint32_t size)
{
    const std::string text = SVClassNameTable::name(classId);
    const auto needed = static_cast<std::uint32_t>(text.size() + 1);
    if (buffer == nullptr || size == 0)
        return needed;
    // One byte is kept for the terminator: with size 4, "not found" is cut to "not" and the return
    // value is still 10.
    const std::size_t copied = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
    return needed;
}

} // namespace vexlinklibrary
