#pragma once

#include "values/VexMemoryStream.h"
#include "values/VexStreamProperties.h"

namespace TQ2 {

// A memory stream that begins with a property header and answers its
// properties from it.
class VexMemoryPropertyStream : public VexMemoryStream
{
public:
    // Writes the header at once.
    VexMemoryPropertyStream(const VexStreamProperties& properties, unsigned capacity);
    // Reads the header from the start of a copy of the bytes.
    VexMemoryPropertyStream(const char* data, unsigned length);
    ~VexMemoryPropertyStream() override = default;

    int getProperty(int key) override;

private:
    VexStreamProperties m_properties;
};

// A stored -1 counts as absent, so the plain stream's answer applies.
int answerProperty(const VexStreamProperties& properties, int key);

} // namespace TQ2
