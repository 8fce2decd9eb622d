/*
 * Checks how Picture reads JPEG, GIF and BMP data: the format chosen from a file name, the size
 * taken from the header alone, whole, scaled and top-left decodes, piecewise JPEG reading through
 * a ReadAt callback, CMYK colour, and the PictureError raised for damaged, mislabelled or
 * unsupported input. The helpers build encoded test pictures with the picture_test encoders.
 * Decodes are compared either at quadrant centres with a per-channel tolerance or as a mean
 * channel difference over whole images. Each test builds its own pictures, so no state passes
 * between tests.
 */
#include "platform/picture/Picture.h"
#include "platform/picture/PictureError.h"
#include "platform/picture/PictureHeader.h"
#include "tests/support/pictures/TestPictures.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

using picture::Picture;
using picture::PictureError;
using picture::PictureFormat;
using namespace picture_test;

namespace {

// Formats a size for SCOPED_TRACE labels, e.g. 160 by 120 gives "160 x 120".
QString describe(QSize size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

// Compares red, green and blue separately and ignores alpha. With tolerance 6, 0xFF0000 and
// 0xFA0505 match, since each channel differs by 5.
bool near(QRgb actual, QRgb expected, int tolerance)
{
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance
        && std::abs(qGreen(actual) - qGreen(expected)) <= tolerance
        && std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

// Mean absolute difference over all channels of two pictures of one size.
double meanDifference(const QImage &a, const QImage &b)
{
    // Both images go to RGB32 so grey, indexed and CMYK decodes share one pixel layout. The loops
    // walk a's size, so b must be at least as large.
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto *l = reinterpret_cast<const QRgb *>(left.constScanLine(y));
        const auto *r = reinterpret_cast<const QRgb *>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x)
            sum += std::abs(qRed(l[x]) - qRed(r[x])) + std::abs(qGreen(l[x]) - qGreen(r[x]))
                 + std::abs(qBlue(l[x]) - qBlue(r[x]));
    }
    // The sum covers three channels per pixel, so the result is an average per-channel difference
    // on the 0 to 255 scale. For example, two 2 by 1 images differing by 6 in one channel of one
    // pixel give 6 / 6 = 1.0.
    return sum / (3.0 * left.width() * left.height());
}

QByteArray encodeJpeg(const QImage &image) { return Encode(image, "JPG"); }

// Reads `bytes` at offsets, adding up what it reads.
picture::ReadAt readerOf(QByteArray bytes, qint64 &read)
{
    // bytes is captured by copy, so the reader keeps its data after the caller's array is gone.
    // read is captured by reference, so the caller's counter must outlive the reader.
    return [bytes, &read](qint64 offset, char *into, qint64 count) {
        // Gives back at most what lies past offset. With 100 bytes, offset 90 and count 20, it
        // copies 10; an offset past the end clamps to 0 bytes.
        const qint64 got = std::clamp<qint64>(bytes.size() - offset, 0, count);
        std::memcpy(into, bytes.constData() + offset, size_t(got));
        read += got;
        return got;
    };
}
QByteArray encodeBmp(const QImage &image) { return Encode(image, "BMP"); }

// Sets the height in the baseline frame header to 0.
QByteArray withZeroHeight(QByteArray jpeg)
{
    // Expects encodeJpeg's output to hold a baseline frame header. The frame height sits 5 and 6
    // bytes past its marker, after the two length bytes and the precision byte.
    const qsizetype frame = jpeg.indexOf(QByteArray("\xff\xc0", 2));
    jpeg[frame + 5] = 0;
    jpeg[frame + 6] = 0;
    return jpeg;
}

} // namespace

TEST(Picture, BytesRoundTripWithTheirSizeAndColoursInTheFormatTheirNameGives)
{
    struct Case {
        const char *name;
        QByteArray (*encode)(const QImage &);
        QSize size;
        PictureFormat format;
        int tolerance;
    } cases[] = {
        // JPEG sizes keep every quadrant's centre inside a 16-pixel block of one colour.
        {"photo.jpg", encodeJpeg, {64, 48}, PictureFormat::Jpeg, 6},
        {"PHOTO.JPG", encodeJpeg, {96, 64}, PictureFormat::Jpeg, 6},
        {"写真.Jpeg", encodeJpeg, {64, 96}, PictureFormat::Jpeg, 6},
        {"anim.gif", EncodeGif, {31, 20}, PictureFormat::Gif, 0},
        {"ICON.GIF", EncodeGif, {599, 200}, PictureFormat::Gif, 0},
        {"scan.bmp", encodeBmp, {33, 17}, PictureFormat::Bmp, 0},
        {"Scan.BMP", encodeBmp, {600, 200}, PictureFormat::Bmp, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage source = Quadrants(c.size);
        const QByteArray bytes = c.encode(source);
        const QString name = QString::fromUtf8(c.name);

        // FormatOfPath takes the format from the extension whatever its case, including after a
        // non-ASCII stem, so all seven names map to the format listed.
        const Picture picture = Picture::FromBytes(bytes, picture::FormatOfPath(name), name);
        EXPECT_EQ(picture.Format(), c.format);
        EXPECT_EQ(picture.Width(), c.size.width());
        EXPECT_EQ(picture.Height(), c.size.height());
        const QImage decoded = picture.Decode();
        ASSERT_EQ(decoded.size(), c.size);
        // Picks each quadrant's centre. For 64 by 48 the quarters are 16 and 12, giving the points
        // (16,12), (48,12), (16,36) and (48,36).
        const int quarterX = c.size.width() / 4;
        const int quarterY = c.size.height() / 4;
        for (QPoint centre : {QPoint(quarterX, quarterY), QPoint(3 * quarterX, quarterY),
                              QPoint(quarterX, 3 * quarterY), QPoint(3 * quarterX, 3 * quarterY)}) {
            EXPECT_TRUE(near(decoded.pixel(centre), source.pixel(centre), c.tolerance))
                << "at " << centre.x() << "," << centre.y() << ": " << std::hex
                << decoded.pixel(centre) << " for " << source.pixel(centre);
        }
        // Naming the format directly must decode to exactly the same image as taking it from the
        // path.
        EXPECT_EQ(Picture::FromBlob(bytes, c.format).Decode(), decoded);
    }
}

TEST(Picture, SizeComesFromTheHeaderWithoutDecoding)
{
    // Cut after the header, the pictures still give their size; only decoding fails.
    struct Case {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"cut.jpg", encodeJpeg(Gradient({400, 300})).left(2000)},
        {"cut.gif", EncodeGif(Quadrants({400, 300})).left(2000)},
        {"cut.bmp", encodeBmp(Quadrants({400, 300})).left(2000)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        const Picture picture = Picture::FromBytes(c.bytes, picture::FormatOfPath(name), name);
        // The size is checked before any decode is tried; the 2000 bytes kept reach past the
        // headers but not the full pixel data.
        EXPECT_EQ(picture.Size(), QSize(400, 300));
        EXPECT_THROW(picture.Decode(), PictureError);
        EXPECT_THROW(picture.DecodeScaled({50, 38}), PictureError);
    }
}

TEST(Picture, ScaledDecodeTakesTheSmallestScaleThatCoversTheTarget)
{
    const Picture picture = Picture::FromBlob(encodeJpeg(Gradient({4000, 3000})));
    const QImage full = picture.Decode();
    ASSERT_EQ(full.size(), QSize(4000, 3000));
    // Each minimum gets the smallest of 1/8, 1/4, 1/2 and 1/1 of 4000 by 3000 that reaches it in
    // both width and height. For {501, 1}, 1/8 is 500 wide, which falls short, so 1/4 gives 1000
    // by 750; a target beyond the full size stays at 1/1.
    struct Case {
        QSize minimum;
        QSize expected;
    } cases[] = {
        {{0, 0}, {500, 375}},        {{160, 120}, {500, 375}},     {{500, 375}, {500, 375}},
        {{501, 1}, {1000, 750}},     {{1, 376}, {1000, 750}},      {{1000, 750}, {1000, 750}},
        {{1001, 750}, {2000, 1500}}, {{2000, 1500}, {2000, 1500}}, {{2001, 1}, {4000, 3000}},
        {{8000, 6000}, {4000, 3000}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(describe(c.minimum).toStdString());
        const QImage scaled = picture.DecodeScaled(c.minimum);
        ASSERT_EQ(scaled.size(), c.expected);
        // At full scale the result must equal Decode exactly. Smaller scales are held to within a
        // mean of 2.0 per channel of a smooth Qt downscale to the same size.
        if (c.expected == full.size())
            EXPECT_EQ(scaled, full);
        else
            EXPECT_LT(meanDifference(scaled, full.scaled(c.expected, Qt::IgnoreAspectRatio,
                                                         Qt::SmoothTransformation)),
                      2.0);
    }
    // Scaled sizes round up, as the DCT scaling gives them.
    EXPECT_EQ(Picture::FromBlob(encodeJpeg(Gradient({1001, 751}))).DecodeScaled({126, 94}).size(),
              QSize(126, 94));
}

// A progressive JPEG, which holds every block's coefficients until its last scan.
QByteArray encodeProgressiveJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // Without this the writer produces a baseline file, and the progressive case below would
    // repeat the others.
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    return bytes;
}

TEST(Picture, TopLeftDecodeIsTheCornerOfTheWholeDecode)
{
    // Confirms the writer honours the progressive request before any case relies on it.
    ASSERT_TRUE(encodeProgressiveJpeg(Gradient({64, 64})).contains(QByteArray("\xff\xc2", 2)));
    const QByteArray jpeg = encodeJpeg(Gradient({1000, 700}));
    struct Case {
        const char *what;
        QByteArray bytes;
        PictureFormat format;
        QSize area;
    } cases[] = {
        {"a JPEG's corner", jpeg, PictureFormat::Jpeg, {300, 200}},
        {"at no block's edge", jpeg, PictureFormat::Jpeg, {301, 199}},
        {"a row across the picture", jpeg, PictureFormat::Jpeg, {2000, 9}},
        {"a column down the picture", jpeg, PictureFormat::Jpeg, {1, 2000}},
        {"a JPEG smaller than the area", encodeJpeg(Gradient({100, 80})), PictureFormat::Jpeg, {300, 200}},
        {"a progressive JPEG", encodeProgressiveJpeg(Gradient({500, 300})), PictureFormat::Jpeg, {123, 45}},
        {"a grey JPEG", encodeJpeg(Gradient({300, 200}).convertToFormat(QImage::Format_Grayscale8)),
         PictureFormat::Jpeg, {50, 60}},
        {"a CMYK JPEG", EncodeCmykJpeg({64, 64}, {255, 0, 0, 255}), PictureFormat::Jpeg, {20, 30}},
        {"a BMP", encodeBmp(Quadrants({600, 200})), PictureFormat::Bmp, {400, 150}},
        {"a GIF", EncodeGif(Quadrants({60, 40})), PictureFormat::Gif, {40, 10}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Picture picture = Picture::FromBlob(c.bytes, c.format);
        const QImage whole = picture.Decode();
        // The expected part is the area clipped to the picture. {2000, 9} on 1000 by 700 expects
        // 1000 by 9, and {300, 200} on the 100 by 80 picture expects the whole 100 by 80.
        const QImage expected = whole.copy(QRect(QPoint(0, 0), c.area).intersected(whole.rect()));
        const QImage corner = picture.DecodeTopLeft(c.area);
        ASSERT_EQ(corner.size(), expected.size());
        // Every format, not only JPEG, must match the whole decode's corner to within a mean of
        // 0.5 per channel.
        EXPECT_LT(meanDifference(corner, expected), 0.5);
    }
}

// Only what the panel shows is decoded, so a picture far beyond what memory allows at once still
// shows its corner and its reduction.
TEST(Picture, APictureTooLargeToDecodeWholeShowsItsCornerAndItsReduction)
{
    // Only the size is read at construction, so it is known even though a full decode throws.
    const Picture picture = Picture::FromBlob(UniformGreyJpeg({10000, 10000}));
    EXPECT_EQ(picture.Size(), QSize(10000, 10000));
    EXPECT_THROW(picture.Decode(), PictureError);
    for (const QImage &shown : {picture.DecodeTopLeft({273, 288}), picture.DecodeScaled({273, 288})}) {
        // The two results are told apart by width. The scaled one is 1250 by 1250, since 10000 / 8
        // = 1250 is the smallest scale reaching 273 by 288.
        EXPECT_EQ(shown.size(), shown.width() == 273 ? QSize(273, 288) : QSize(1250, 1250));
        // The bottom-right pixel sits near mid grey, so each result holds picture data out to its
        // far edge.
        EXPECT_NEAR(qGray(shown.pixel(shown.width() - 1, shown.height() - 1)), 128, 2);
    }
}

// A JPEG left where it lies is read a piece at a time, its comments skipped unread, and decodes as
// the same bytes in memory do; a read that fails is the decode's error.
TEST(Picture, AJpegReadWhereItLiesDecodesAsInMemory)
{
    QByteArray jpeg = encodeJpeg(Gradient({640, 480}));
    // Each inserted segment is 4 + 0xfffd = 65537 bytes, so 20 add 1,310,740 bytes right after the
    // first two bytes, ahead of the frame.
    for (int i = 0; i < 20; ++i)
        jpeg.insert(2, QByteArray("\xff\xfe\xff\xff", 4) + QByteArray(0xffff - 2, 'c'));
    qint64 read = 0;
    const Picture picture = Picture::JpegFromReader(readerOf(jpeg, read), "origin");
    EXPECT_EQ(picture.Size(), QSize(640, 480));
    // Fewer than 262,144 bytes are read to learn the size, although the comments alone exceed 1.3
    // MB, so the segments must be skipped by their length.
    EXPECT_LT(read, 256 << 10);
    EXPECT_EQ(picture.Decode(), Picture::FromBlob(jpeg).Decode());
    EXPECT_EQ(picture.DecodeTopLeft({100, 50}), Picture::FromBlob(jpeg).DecodeTopLeft({100, 50}));

    // Reads that start 16 bytes or more past the first occurrence of this marker throw. The header
    // still loads, and only the decode's later reads fail.
    const qint64 headerEnd = jpeg.indexOf(QByteArray("\xff\xda", 2)) + 16;
    const Picture failing = Picture::JpegFromReader(
        [&](qint64 offset, char *into, qint64 count) -> qint64 {
            if (offset >= headerEnd)
                throw std::runtime_error("the disk went away");
            qint64 ignored = 0;
            // Delegates to a fresh in-memory reader; its byte count is thrown away.
            return readerOf(jpeg, ignored)(offset, into, count);
        },
        "origin");
    try {
        failing.Decode();
        ADD_FAILURE() << "decoded";
    } catch (const PictureError &error) {
        // The reader's own message must appear in reason(), so the decode keeps the cause of a
        // failed read.
        EXPECT_TRUE(error.reason().contains("the disk went away")) << error.message().toStdString();
    }
}

TEST(PictureHeader, SizeComesFromTheFirstBytesAlone)
{
    // Application data before the frame, as cameras write, is skipped unread.
    QByteArray tagged = encodeJpeg(Gradient({640, 200}));
    for (int i = 0; i < 3; ++i)
        tagged.insert(2, QByteArray("\xff\xe1\xff\xf0", 4) + QByteArray(0xfff0 - 2, 'e'));
    // The 1 MiB tail after each picture shows the size comes from the start alone, not from
    // reading the whole buffer.
    const QByteArray tail(1 << 20, '\0');
    struct Case {
        const char *what;
        QByteArray bytes;
        PictureFormat format;
        qint64 mostRead;
    } cases[] = {
        {"a JPEG", tagged + tail, PictureFormat::Jpeg, 8 << 10},
        {"a GIF", EncodeGif(Quadrants({640, 200})) + tail, PictureFormat::Gif, 64 << 10},
        {"a BMP", encodeBmp(Quadrants({640, 200})) + tail, PictureFormat::Bmp, 64 << 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        qint64 read = 0;
        // The JPEG's three inserted segments hold about 192 KiB, yet at most 8 KiB may be read, so
        // they too must be skipped by length.
        EXPECT_EQ(picture::SizeFromHeader(c.format, readerOf(c.bytes, read), "origin"), QSize(640, 200));
        EXPECT_LE(read, c.mostRead);
    }
    qint64 read = 0;
    // HTML text is rejected as every format; read is shared here and not checked.
    for (PictureFormat format : {PictureFormat::Jpeg, PictureFormat::Gif, PictureFormat::Bmp})
        EXPECT_THROW(picture::SizeFromHeader(format, readerOf("<html>404</html>", read), "origin"), PictureError);
}

TEST(Picture, CmykJpegsDecodeToTheirColours)
{
    struct Case {
        std::array<uchar, 4> ink;
        QRgb expected;
    } cases[] = {
        {{255, 0, 0, 255}, qRgb(255, 0, 0)},
        {{0, 255, 255, 255}, qRgb(0, 255, 255)},
        {{255, 255, 255, 128}, qRgb(128, 128, 128)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "ink " << int(c.ink[0]) << "," << int(c.ink[1]) << ","
                                        << int(c.ink[2]) << "," << int(c.ink[3]));
        const Picture picture = Picture::FromBlob(EncodeCmykJpeg({32, 32}, c.ink));
        // A 32 by 32 picture scaled toward 4 by 4 decodes at 1/8, so the CMYK conversion is
        // checked on both decode paths, each ending as RGB32.
        for (const QImage &image : {picture.Decode(), picture.DecodeScaled({4, 4})}) {
            EXPECT_EQ(image.format(), QImage::Format_RGB32);
            EXPECT_TRUE(near(image.pixel(image.width() / 2, image.height() / 2), c.expected, 4))
                << std::hex << image.pixel(image.width() / 2, image.height() / 2);
        }
    }
}

TEST(Picture, DamagedOrMislabelledPicturesAreErrors)
{
    const QByteArray jpeg = encodeJpeg(Gradient({96, 64}));
    const QByteArray gif = EncodeGif(Quadrants({96, 64}));
    const QByteArray bmp = encodeBmp(Quadrants({96, 64}));
    const QByteArray png = Encode(Quadrants({96, 64}), "PNG");
    const QByteArray page("<html><body>404 Not Found</body></html>\n");
    struct Case {
        const char *name;
        QByteArray bytes;
        PictureFormat format;
    } cases[] = {
        {"empty.jpg", {}, PictureFormat::Jpeg},
        {"header-cut.jpg", jpeg.left(100), PictureFormat::Jpeg},
        {"half.jpg", jpeg.left(jpeg.size() / 2), PictureFormat::Jpeg},
        {"no-end.jpg", jpeg.chopped(2), PictureFormat::Jpeg},
        {"zero-height.jpg", withZeroHeight(jpeg), PictureFormat::Jpeg},
        {"page.jpg", page, PictureFormat::Jpeg},
        {"png.jpg", png, PictureFormat::Jpeg},
        {"gif.jpg", gif, PictureFormat::Jpeg},
        {"empty.gif", {}, PictureFormat::Gif},
        {"half.gif", gif.left(gif.size() / 2), PictureFormat::Gif},
        {"png.gif", png, PictureFormat::Gif},
        {"page.gif", page, PictureFormat::Gif},
        {"empty.bmp", {}, PictureFormat::Bmp},
        {"half.bmp", bmp.left(bmp.size() / 2), PictureFormat::Bmp},
        {"jpeg.bmp", jpeg, PictureFormat::Bmp},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The damage includes empty data, cuts at several points, the last two bytes removed, a
        // zero height, and content of another kind under a format label. Decode and DecodeScaled
        // must each throw.
        EXPECT_THROW(Picture::FromBlob(c.bytes, c.format).Decode(), PictureError);
        EXPECT_THROW(Picture::FromBlob(c.bytes, c.format).DecodeScaled({12, 8}), PictureError);
    }
}

TEST(Picture, OtherExtensionsAreUnsupported)
{
    for (const char *name : {"photo.png", "photo", "photo.jpg.zip", "photo.jp", "photo.ｊｐｇ",
                             "photo.jpg ", "album.jpg/photo"}) {
        SCOPED_TRACE(name);
        // Rejected names include a PNG extension, none at all, .jpg before another extension, a
        // two-letter stem of jpg, full-width letters, a trailing space, and .jpg on a folder. Each
        // must throw PictureError with a message beginning "unsupported".
        try {
            picture::FormatOfPath(QString::fromUtf8(name));
            ADD_FAILURE() << "a picture format";
        } catch (const PictureError &error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("unsupported")))
                << error.message().toStdString();
        }
    }
}
