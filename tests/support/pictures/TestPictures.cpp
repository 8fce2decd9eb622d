/*
 * Makes test pictures in memory: two pattern images, bytes from Qt's encoders, and three
 * hand-built formats. EncodeGif writes a GIF89a of up to four colours with LZW codes that never
 * compress. EncodeCmykJpeg gives TurboJPEG one repeated CMYK pixel. UniformGreyJpeg puts a
 * baseline JPEG's segments together byte by byte, so its size grows only with the number of
 * blocks. WriteLargeJpeg pads a small JPEG with comment segments up to a size. Each failure to
 * encode or write throws.
 */
#include "tests/support/pictures/TestPictures.h"

#include <QBuffer>
#include <QFile>
#include <QList>
#include <stdexcept>
#include <turbojpeg.h>
#include <vector>

namespace picture_test {
namespace {

// Writes the low 16 bits, low byte first, as GIF stores every number: 300 gives 0x2C, then 0x01.
void appendLe16(QByteArray &bytes, int value)
{
    bytes.append(char(value & 0xff));
    bytes.append(char((value >> 8) & 0xff));
}

// GIF's LZW codes, packed from the lowest bit up.
class CodePacker final {
public:
    void put(int code, int width)
    {
        // New bits go above the ones still pending: code 4 of width 3 after 2 pending bits sets
        // bits 2 to 4.
        pending_ |= quint32(code) << pendingBits_;
        pendingBits_ += width;
        // Every full byte leaves from the bottom, so at most 7 bits stay pending and the 32-bit
        // buffer holds codes up to 25 bits wide.
        for (; pendingBits_ >= 8; pendingBits_ -= 8, pending_ >>= 8)
            bytes_.append(char(pending_ & 0xff));
    }
    QByteArray finish()
    {
        // The last partial byte goes out with its unused high bits zero.
        if (pendingBits_ > 0)
            bytes_.append(char(pending_ & 0xff));
        return bytes_;
    }

private:
    QByteArray bytes_;
    quint32 pending_ = 0;
    int pendingBits_ = 0;
};

} // namespace

QImage Quadrants(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // With an odd size the extra row and column go to the lower and right quadrants: a width of 5
    // gives midX 2, so columns 2 to 4 are green or white.
    const int midX = size.width() / 2;
    const int midY = size.height() / 2;
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            if (y < midY)
                line[x] = x < midX ? qRgb(255, 0, 0) : qRgb(0, 255, 0);
            else
                line[x] = x < midX ? qRgb(0, 0, 255) : qRgb(255, 255, 255);
        }
    }
    return image;
}

QImage Gradient(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x * 255 / size.width(), y * 255 / size.height(),
                           (x + y) * 255 / (size.width() + size.height()));
    }
    return image;
}

QByteArray Encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A format Qt cannot write makes save fail, which throws here.
    if (!image.save(&buffer, format, 90))
        throw std::runtime_error(std::string("cannot encode ") + format);
    return bytes;
}

QByteArray EncodeGif(const QImage &image)
{
    QList<QRgb> palette;
    QByteArray indexes;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Colours get their indexes in the order they are first met, row by row from the top.
            const QRgb colour = image.pixel(x, y);
            qsizetype index = palette.indexOf(colour);
            if (index < 0) {
                index = palette.size();
                palette.append(colour);
            }
            indexes.append(char(index));
        }
    }
    if (palette.size() > 4)
        throw std::invalid_argument("a test GIF has at most four colours");
    // Pads to exactly four entries, because the header declares a four-colour table.
    palette.resize(4, qRgb(0, 0, 0));

    QByteArray gif("GIF89a");
    appendLe16(gif, image.width());
    appendLe16(gif, image.height());
    gif.append(char(0x91)); // a global table of 4 colours
    // Background colour index 0 and pixel aspect 0.
    gif.append(2, '\0');
    for (QRgb colour : palette) {
        gif.append(char(qRed(colour)));
        gif.append(char(qGreen(colour)));
        gif.append(char(qBlue(colour)));
    }
    // The image descriptor: position 0,0, the full size, no local table and no interlace.
    gif.append(',');
    appendLe16(gif, 0);
    appendLe16(gif, 0);
    appendLe16(gif, image.width());
    appendLe16(gif, image.height());
    gif.append('\0');

    // A clear code before every second pixel keeps the table below 8 entries, so every
    // code stays 3 bits wide and no real compression is needed.
    constexpr int kMinimumCodeSize = 2;
    constexpr int kClear = 4;
    constexpr int kEnd = 5;
    // A minimum code size of 2 makes the clear code 4 and the end code 5, and the first codes 3
    // bits wide.
    gif.append(char(kMinimumCodeSize));
    CodePacker codes;
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        // Three pixels a, b, c give clear a b clear c end: 6 codes, 18 bits, 3 bytes.
        if (i % 2 == 0)
            codes.put(kClear, 3);
        codes.put(indexes[i], 3);
    }
    codes.put(kEnd, 3);
    const QByteArray data = codes.finish();
    // The data goes out in sub-blocks of at most 255 bytes, each led by its length; the zero byte
    // after the loop ends the image and ';' ends the file.
    for (qsizetype pos = 0; pos < data.size(); pos += 255) {
        const QByteArray block = data.mid(pos, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    gif.append('\0');
    gif.append(';');
    return gif;
}

QByteArray EncodeCmykJpeg(QSize size, std::array<uchar, 4> ink)
{
    std::vector<uchar> pixels;
    // Four bytes per pixel, C M Y K, the same for every pixel.
    for (int i = 0; i < size.width() * size.height(); ++i)
        pixels.insert(pixels.end(), ink.begin(), ink.end());
    tjhandle handle = tjInitCompress();
    unsigned char *jpeg = nullptr;
    unsigned long jpegSize = 0;
    // A pitch of 0 lets TurboJPEG take the width times 4 as the row length; 4:4:4 sampling keeps
    // full colour resolution at quality 95.
    const int status = tjCompress2(handle, pixels.data(), size.width(), 0, size.height(),
                                   TJPF_CMYK, &jpeg, &jpegSize, TJSAMP_444, 95, 0);
    // The output is copied and freed, and the handle destroyed, before the status is checked, so
    // they are released when encoding fails too.
    QByteArray bytes(reinterpret_cast<const char *>(jpeg), qsizetype(jpegSize));
    tjFree(jpeg);
    tjDestroy(handle);
    if (status != 0)
        throw std::runtime_error("cannot encode a CMYK JPEG");
    return bytes;
}

QByteArray UniformGreyJpeg(QSize size)
{
    const auto segment = [](char marker, const QByteArray &body) {
        // The length counts its own two bytes but not the marker: the 65-byte quantisation body
        // gives 67.
        const int length = int(body.size()) + 2;
        return QByteArray("\xff") + marker + char(length >> 8) + char(length & 0xff) + body;
    };
    // One code of one bit: the DC difference 0, and the end of a block.
    const QByteArray oneCode = QByteArray("\x01", 1) + QByteArray(15, '\0') + QByteArray(1, '\0');
    // Frame header: 8-bit precision, height and width high byte first, then one component with id
    // 1, sampling 1x1 and quantisation table 0.
    QByteArray frame("\x08", 1);
    for (int value : {size.height(), size.width()})
        frame += QByteArray(1, char(value >> 8)) + char(value & 0xff);
    frame += QByteArray("\x01\x01\x11\x00", 4);
    // Blocks are 8x8, rounded up: 10000 x 10000 gives 1250 x 1250 = 1562500 blocks, 3125000 bits,
    // 390625 scan bytes.
    const qint64 blocks = qint64((size.width() + 7) / 8) * ((size.height() + 7) / 8);
    // Two zero bits a block; the last byte is filled with one bits.
    QByteArray scan((blocks * 2 + 7) / 8, '\0');
    // With 3 blocks, 6 bits are used, so the last byte is 0x03. No scan byte can be 0xff, which is
    // why no byte stuffing is needed.
    if (const int used = int(blocks * 2 % 8); used != 0)
        scan.back() = char(0xff >> used);
    // SOI, table 0 of all ones, the frame, DC table 0 and AC table 0 (0x10 puts the class in the
    // high nibble), a scan header for component 1 over coefficients 0 to 63, the scan, and EOI.
    return QByteArray("\xff\xd8", 2) + segment('\xdb', QByteArray(1, '\0') + QByteArray(64, '\x01')) +
           segment('\xc0', frame) + segment('\xc4', QByteArray(1, '\x00') + oneCode) +
           segment('\xc4', QByteArray(1, '\x10') + oneCode) +
           segment('\xda', QByteArray("\x01\x01\x00\x00\x3f\x00", 6)) + scan + QByteArray("\xff\xd9", 2);
}

void WriteLargeJpeg(const QString &path, qint64 size)
{
    const QByteArray picture = Encode(Quadrants({64, 48}), "JPG");
    // The largest comment body: the 16-bit length counts itself, so 0xffff - 2 = 65533 bytes
    // follow the marker and length.
    constexpr int kComment = 0xffff - 2;
    const QByteArray comment = QByteArray("\xff\xfe\xff\xff", 4) + QByteArray(kComment, 'c');
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(picture.left(2)) != 2)
        throw std::runtime_error("cannot write " + path.toStdString());
    // Comments go right after the SOI marker, and each is added only while the rest of the picture
    // still fits. The file can therefore end up to one comment short of size, and a size below the
    // picture's own length gets no comment at all.
    for (qint64 written = 2; written + comment.size() + picture.size() <= size; written += comment.size())
        if (file.write(comment) != comment.size())
            throw std::runtime_error("cannot write " + path.toStdString());
    if (file.write(picture.mid(2)) != picture.size() - 2)
        throw std::runtime_error("cannot write " + path.toStdString());
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure, just like an open error.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace picture_test
