/*
 * Serves reads and seeks straight from a byte array: the whole image is the buffer's get area, so
 * reading only moves a pointer, and the end of that area is the end of the file.
 */
#include "SharedImageStream.h"

namespace Vorp {

SharedImageStream::Buffer::Buffer(const QByteArray& image)
    : m_image(image)
{
    // The stream only reads: the get area never writes through this pointer.
    char* begin = const_cast<char*>(m_image.constData());
    setg(begin, begin, begin + m_image.size());
}

SharedImageStream::Buffer::pos_type SharedImageStream::Buffer::seekoff(
    off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which)
{
    if ((which & std::ios_base::in) == 0)
        return pos_type(off_type(-1));
    off_type base = 0;
    if (direction == std::ios_base::cur)
        base = gptr() - eback();
    else if (direction == std::ios_base::end)
        base = egptr() - eback();
    const off_type target = base + offset;
    // The end itself is a valid target: in a 600-byte image 600 succeeds, so the length can be
    // measured, and 601 fails.
    if (target < 0 || target > egptr() - eback())
        return pos_type(off_type(-1));
    setg(eback(), eback() + target, egptr());
    return pos_type(target);
}

SharedImageStream::Buffer::pos_type SharedImageStream::Buffer::seekpos(pos_type position, std::ios_base::openmode which)
{
    return seekoff(off_type(position), std::ios_base::beg, which);
}

SharedImageStream::SharedImageStream(const QByteArray& image)
    : std::istream(nullptr)
    , m_buffer(image)
{
    // The istream base is built before m_buffer, so it starts without a buffer; attaching one here
    // also clears the bad state that left.
    rdbuf(&m_buffer);
}

} // namespace Vorp
