#pragma once

#include <QtCore/QByteArray>

#include <istream>
#include <streambuf>

namespace Vorp {

// A binary input stream over an image held in memory. Copies of a QByteArray
// share its bytes, so every update job reads the very bytes whose checksum
// was checked, without a copy each and without reopening a file.
class SharedImageStream : public std::istream
{
public:
    explicit SharedImageStream(const QByteArray& image);

private:
    class Buffer : public std::streambuf
    {
    public:
        explicit Buffer(const QByteArray& image);

    protected:
        pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
        pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

    private:
        QByteArray m_image;
    };

    Buffer m_buffer;
};

} // namespace Vorp
