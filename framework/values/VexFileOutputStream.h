#pragma once

#include "values/VexStream.h"
#include "values/VexStreamProperties.h"

#include <fstream>
#include <string>

namespace TQ2 {

// Writes a binary file that begins with a property header. The bytes go to a
// temporary file beside the target, which replaces the target only on close
// (or destruction), so a crash mid-save leaves the old file whole.
class VexFileOutputStream : public VexStream
{
public:
    // Prints the reason and throws VexStreamWriteException when the file
    // cannot be created.
    VexFileOutputStream(const char* path, const VexStreamProperties& properties);
    ~VexFileOutputStream() override;

    void read(void* buffer, unsigned length) override;
    void write(const void* buffer, unsigned length) override;
    void flush() override;
    int getProperty(int key) override;
    // Failures are printed, not reported: the target keeps its old content.
    virtual void close();

private:
    std::string m_path;
    std::string m_temporaryPath;
    std::ofstream m_file;
    VexStreamProperties m_properties;
    bool m_failed = false;
    bool m_closed = false;
};

} // namespace TQ2
