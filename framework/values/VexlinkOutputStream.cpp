/*
 * Turns each typed write into a text line of label and value on an output stream it only borrows.
 * The write methods differ in label and cast, and printLine does the formatting and the flush.
 */
#include "values/VexlinkOutputStream.h"

#include "values/VexStringStreams.h"

namespace TQ2 {

template <typename T> void VexlinkOutputStream::printLine(const char* label, const T& value)
{
    // Numbers in the default form, but never in the caller's locale.
    VexStringOStream line;
    // Formatted apart from m_out, so flags set there, such as hex, do not change the digits.
    line << label << value;
    m_out << line.str() << std::endl;
}

void VexlinkOutputStream::writeByte(signed char v)
{
    // Widened because a signed char would print as a character: 65 gives "VexByte 65", not
    // "VexByte A".
    printLine("VexByte ", static_cast<int>(v));
}
void VexlinkOutputStream::writeUByte(unsigned char v)
{
    printLine("VexUByte ", static_cast<unsigned>(v));
}
void VexlinkOutputStream::writeWord(short v)
{
    printLine("VexWord ", v);
}
void VexlinkOutputStream::writeUWord(unsigned short v)
{
    printLine("VexUWord ", v);
}
void VexlinkOutputStream::writeLong(int v)
{
    printLine("VexLong ", v);
}
void VexlinkOutputStream::writeULong(unsigned v)
{
    printLine("VexULong ", v);
}
void VexlinkOutputStream::writeLong64(long long v)
{
    printLine("VexLong64 ", v);
}
void VexlinkOutputStream::writeULong64(unsigned long long v)
{
    printLine("VexULong64 ", v);
}
void VexlinkOutputStream::writeFloat32(float v)
{
    printLine("VexFloat32 ", v);
}
void VexlinkOutputStream::writeFloat64(double v)
{
    printLine("VexFloat64 ", v);
}
void VexlinkOutputStream::writeString(const VexString& text)
{
    printLine("VexString ", text);
}

void VexlinkOutputStream::writeBlock(const VexBlock& block)
{
    VexStringOStream count;
    // Only the size is shown: three bytes print as "VexBlock 3bytes".
    count << block.bytes.size() << "bytes";
    printLine("VexBlock ", count.str());
}

} // namespace TQ2
