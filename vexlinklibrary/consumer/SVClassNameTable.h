#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace vexlinklibrary {

// Names of the state-variable classes, by class identifier. One table per
// process, immutable once built: create and destroy are counted, so the
// table lives while any consumer does, and a lookup without a table answers
// "not found" instead of failing.
class SVClassNameTable
{
public:
    using Source = std::vector<std::pair<std::uint16_t, std::string>>;

    static void create();
    static void destroy();
    // The current table, or null when none exists.
    static std::shared_ptr<const SVClassNameTable> instance();
    // The class's name, or "not found".
    static std::string name(std::uint16_t classId);

    // The fixed list of identifiers and names, ascending.
    static const Source& source();

    const std::string& lookup(std::uint16_t classId) const;
    std::size_t size() const { return names_.size(); }

private:
    SVClassNameTable();

    std::map<std::uint16_t, std::string> names_;
    std::string defaultName_;
};

// Copies the name of a class into the caller's buffer: at most size − 1
// characters and a terminating zero. Returns the name's length + 1 (what a
// buffer needs), also when buffer is null.
std::uint32_t svClassName(std::uint16_t classId, char* buffer, std::uint32_t size);

} // namespace vexlinklibrary
