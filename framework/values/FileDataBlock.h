#pragma once

#include "values/DataBlock.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace TQ2 {

class FileDataBlockProvider;

// A block kept as one file. A writable block writes a temporary file beside
// the target and renames it over the target when deleted, so an interrupted
// transfer leaves the old block whole. A file that cannot be opened makes
// an unusable block: size 0, reads throw "End of block", writes are dropped.
class FileDataBlock : public DataBlock
{
public:
    FileDataBlock(FileDataBlockProvider* provider, const std::string& name, const std::string& path, bool writable);
    ~FileDataBlock() override;

    std::uint32_t size() override;
    // Returns 0 at the end of the file.
    std::uint32_t read(void* destination, std::uint32_t count) override;
    void write(const void* source, std::uint32_t count) override;
    void flush() override;

private:
    bool usable() const { return m_file.good() || m_file.is_open(); }

    FileDataBlockProvider* m_provider;
    std::string m_name;
    std::string m_path;
    std::string m_temporaryPath;
    std::fstream m_file;
    bool m_writable;
};

} // namespace TQ2
