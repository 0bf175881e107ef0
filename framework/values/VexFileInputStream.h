#pragma once

#include "values/VexStream.h"
#include "values/VexStreamProperties.h"

#include <fstream>

namespace TQ2 {

// Reads a binary file that begins with a property header.
class VexFileInputStream : public VexStream
{
public:
    // Prints the reason and throws VexStreamReadException when the file does
    // not open; a bad header throws as VexStreamProperties::read does.
    explicit VexFileInputStream(const char* path);
    ~VexFileInputStream() override = default;

    void read(void* buffer, unsigned length) override;
    void write(const void* buffer, unsigned length) override;
    int getProperty(int key) override;

private:
    std::ifstream m_file;
    VexStreamProperties m_properties;
};

} // namespace TQ2
