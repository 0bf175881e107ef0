/*
 * Parses dotted decimal text by collecting the parts first and combining them only once there are
 * four.
 */
#include "nodes/Ipv4Text.h"

#include <cstdlib>
#include <vector>

namespace vexlinklibrary {

bool parseIpv4Text(const std::string& text, std::uint32_t& address)
{
    std::vector<std::string> parts;
    std::string part;
    // The added dot flushes the last part.
    for (char c : text + '.') {
        if (c != '.') {
            part.push_back(c);
        } else if (!part.empty()) {
            parts.push_back(part);
            part.clear();
        }
    }
    if (parts.size() != 4)
        return false;
    std::uint32_t value = 0;
    // The first part ends in the top byte; 300 becomes 44.
    for (const std::string& p : parts)
        value = (value << 8) | (std::strtoul(p.c_str(), nullptr, 10) & 0xFF);
    address = value;
    return true;
}

} // namespace vexlinklibrary
