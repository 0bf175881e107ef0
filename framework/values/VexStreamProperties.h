#pragma once

#include <map>

namespace TQ2 {

class VexStream;

// The versioned header at the start of a stream: key 0 the version, key 1 the
// string encoding.
class VexStreamProperties
{
public:
    VexStreamProperties() = default;
    VexStreamProperties(const VexStreamProperties&) = default;
    VexStreamProperties& operator=(const VexStreamProperties&) = default;
    virtual ~VexStreamProperties() = default;

    // -1 when the key is absent.
    int get(int key) const;
    void set(int key, int value) { m_properties[key] = value; }

    // Always writes the current version.
    void write(VexStream& stream);
    // Throws VexStreamVersionException for a missing or too new version.
    void read(VexStream& stream);

private:
    std::map<int, int> m_properties;
};

} // namespace TQ2
