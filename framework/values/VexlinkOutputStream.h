#pragma once

#include "values/VexStream.h"

#include <ostream>

namespace TQ2 {

// Prints every value written to it as one line, for tracing what an object
// writes. Reading from it yields nothing meaningful.
class VexlinkOutputStream : public VexStream
{
public:
    explicit VexlinkOutputStream(std::ostream& out)
        : m_out(out)
    { }
    ~VexlinkOutputStream() override = default;

    void writeByte(signed char v) override;
    void writeUByte(unsigned char v) override;
    void writeWord(short v) override;
    void writeUWord(unsigned short v) override;
    void writeLong(int v) override;
    void writeULong(unsigned v) override;
    void writeLong64(long long v) override;
    void writeULong64(unsigned long long v) override;
    void writeFloat32(float v) override;
    void writeFloat64(double v) override;
    void writeString(const VexString& text) override;
    void writeBlock(const VexBlock& block) override;

private:
    template <typename T> void printLine(const char* label, const T& value);

    std::ostream& m_out;
};

} // namespace TQ2
