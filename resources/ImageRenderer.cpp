// Build-time tool: renders every SVG source below a folder into the PNG of the
// same relative path, at the size the SVG declares, and writes the discovery
// animation, a turning ring of dots, as a GIF (Qt reads GIF but cannot write
// it). Usage: quillon-render-images SOURCE_DIR OUTPUT_DIR
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Returns true only once the PNG is written. Failures are reported here, so the caller need only
// remember that there was one.
bool renderSvg(const QString& source, const QString& target)
{
    QSvgRenderer renderer(source);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "quillon-render-images: %s is not a valid SVG\n", qPrintable(source));
        return false;
    }
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without the fill they would show wherever the SVG paints
    // nothing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    // Saving does not create missing folders.
    QDir().mkpath(QFileInfo(target).path());
    if (!image.save(target, "PNG")) {
        std::fprintf(stderr, "quillon-render-images: cannot write %s\n", qPrintable(target));
        return false;
    }
    return true;
}

// A GIF of 8-bit colour indices written as literal 9-bit codes: a clear code
// every 250 codes resets the decoder's table before it would widen the codes,
// so no compression is needed.
class GifWriter
{
public:
    // The header promises 256 colours, so a shorter palette is padded with black: six colours
    // leave 250 padded entries. The table has no alpha; transparency comes from each frame's
    // control block.
    GifWriter(int width, int height, const std::vector<QRgb>& palette)
        : m_width(width)
        , m_height(height)
    {
        m_bytes.append("GIF89a", 6);
        word(width);
        word(height);
        byte(0xf7); // global colour table of 256 entries
        byte(0);
        byte(0);
        for (int i = 0; i < 256; ++i) {
            const QRgb c = i < int(palette.size()) ? palette[std::size_t(i)] : 0;
            byte(qRed(c));
            byte(qGreen(c));
            byte(qBlue(c));
        }
        // Loop for ever.
        m_bytes.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    }

    // Appends one full-size image. The indices must hold width times height entries, row by row
    // from the top, and all frames must be added before finish.
    void frame(const std::vector<std::uint8_t>& indices, int delayCentiseconds)
    {
        // Graphic control: restore to background, index 0 transparent.
        byte(0x21);
        byte(0xf9);
        byte(4);
        // Disposal method 2 shifted left by two gives 8, and the transparency flag adds 1.
        byte(0x09);
        word(delayCentiseconds);
        byte(0);
        byte(0);
        byte(0x2c);
        word(0);
        word(0);
        word(m_width);
        word(m_height);
        byte(0);
        // The minimum code size of 8 fixes the clear code at 256, the end code at 257 and the
        // first code width at 9 bits.
        byte(8);
        const int clear = 256;
        const int end = 257;
        std::vector<int> codes;
        int sinceClear = 0;
        for (std::uint8_t index : indices) {
            // A decoder adds one table entry per code after the first, starting at 258. 250
            // indices thus fill at most 258 to 506, short of the 512 that would widen the codes to
            // 10 bits.
            if (sinceClear == 0)
                codes.push_back(clear);
            codes.push_back(index);
            sinceClear = (sinceClear + 1) % 250;
        }
        codes.push_back(end);
        QByteArray packed;
        std::uint32_t buffer = 0;
        int bits = 0;
        for (int code : codes) {
            // Codes are packed from the lowest bit up. A first clear code, 256, gives the byte
            // 0x00 and leaves a single 1 bit, which becomes the lowest bit of the next byte. At
            // most 7 bits wait here, so the buffer never holds more than 16.
            buffer |= std::uint32_t(code) << bits;
            bits += 9;
            while (bits >= 8) {
                packed.append(char(buffer & 0xff));
                buffer >>= 8;
                bits -= 8;
            }
        }
        // A 96 by 96 frame has 9216 indices, 37 clear codes and an end code: 9254 codes or 83286
        // bits. That is 10410 whole bytes and 6 bits, which this last byte carries.
        if (bits > 0)
            packed.append(char(buffer & 0xff));
        // Image data travels in blocks with a one-byte length, hence the limit of 255; 10411 bytes
        // make 40 full blocks and one of 211.
        for (int at = 0; at < packed.size(); at += 255) {
            const int n = qMin(255, packed.size() - at);
            byte(n);
            m_bytes.append(packed.constData() + at, n);
        }
        // An empty block ends the image data.
        byte(0);
    }

    QByteArray finish()
    {
        // The trailer is added to the stored bytes, so call this once, after the last frame.
        byte(0x3b);
        return m_bytes;
    }

private:
    void byte(int value) { m_bytes.append(char(value & 0xff)); }
    void word(int value)
    {
        // Low byte first, as GIF expects: 96 becomes 0x60 0x00.
        byte(value);
        byte(value >> 8);
    }

    int m_width;
    int m_height;
    QByteArray m_bytes;
};

bool writeDiscoveryAnimation(const QString& target)
{
    const int size = 96;
    const int dots = 12;
    // Transparent, then the palette's light blue fading towards the background.
    const std::vector<QRgb> palette = { qRgb(0, 0, 0), qRgb(0x4d, 0xc9, 0xff), qRgb(0x3b, 0x9f, 0xcc),
        qRgb(0x2e, 0x7d, 0xa1), qRgb(0x27, 0x65, 0x80), qRgb(0x1b, 0x46, 0x59) };
    GifWriter gif(size, size, palette);
    for (int frame = 0; frame < dots; ++frame) {
        QImage image(size, size, QImage::Format_Indexed8);
        QVector<QRgb> table;
        for (QRgb c : palette)
            table.append(c);
        image.setColorTable(table);
        image.fill(0);
        for (int dot = 0; dot < dots; ++dot) {
            // Counts the frames since this dot led the ring. Adding dots keeps the remainder from
            // going negative: in frame 0, dot 11 gives (0 - 11 + 12) % 12 = 1, so it trails the
            // leader by one step.
            const int age = (frame - dot + dots) % dots;
            // Ages 0 to 3 take palette entries 1 to 4, and older dots stay at 5, so no dot
            // disappears.
            const int colour = age < 4 ? 1 + age : 5;
            // The quarter turn back puts dot 0 at the top; as y grows downwards, the ring turns
            // clockwise.
            const double angle = 2 * M_PI * dot / dots - M_PI / 2;
            // The ring's radius is 36.48, so even the larger leading dot stays within the 48
            // pixels from centre to edge.
            const double cx = size / 2.0 + std::cos(angle) * size * 0.38;
            const double cy = size / 2.0 + std::sin(angle) * size * 0.38;
            const double radius = age == 0 ? 6.0 : 5.0;
            // Scans the square around the dot and sets the pixels whose centre, hence the 0.5,
            // lies inside the circle.
            for (int y = int(cy - radius); y <= int(cy + radius); ++y) {
                for (int x = int(cx - radius); x <= int(cx + radius); ++x) {
                    if (x >= 0 && y >= 0 && x < size && y < size
                        && (x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= radius * radius)
                        image.setPixel(x, y, uint(colour));
                }
            }
        }
        std::vector<std::uint8_t> indices;
        indices.reserve(std::size_t(size * size));
        for (int y = 0; y < size; ++y) {
            // Copied line by line, because QImage may pad its lines to a multiple of four bytes.
            const uchar* line = image.constScanLine(y);
            indices.insert(indices.end(), line, line + size);
        }
        // Twelve frames of 8 hundredths of a second make a turn of 0.96 seconds.
        gif.frame(indices, 8);
    }
    QDir().mkpath(QFileInfo(target).path());
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(gif.finish()) < 0) {
        std::fprintf(stderr, "quillon-render-images: cannot write %s\n", qPrintable(target));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object for drawing text, which an SVG may contain.
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: quillon-render-images SOURCE_DIR OUTPUT_DIR\n");
        return 2;
    }
    const QDir sources(QString::fromLocal8Bit(argv[1]));
    const QString output = QString::fromLocal8Bit(argv[2]);
    bool ok = true;
    QDirIterator it(sources.path(), { QStringLiteral("*.svg") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        QString relative = sources.relativeFilePath(source);
        // Drops ".svg", so "Icons/a.svg" is written as "Icons/a.png".
        relative.chop(4);
        // The call stands left of && so that one bad image does not keep the rest from being
        // rendered.
        ok = renderSvg(source, output + QLatin1Char('/') + relative + QStringLiteral(".png")) && ok;
    }
    ok = writeDiscoveryAnimation(output + QStringLiteral("/Icons/DiscoveryAnimation.gif")) && ok;
    return ok ? 0 : 1;
}
