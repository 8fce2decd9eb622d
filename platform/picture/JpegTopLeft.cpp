#include "platform/picture/JpegTopLeft.h"

#include "platform/picture/PictureError.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace picture {
namespace {

// As TurboJPEG bounds a progressive picture's scans, so a crafted file cannot take minutes.
constexpr int kLargestScanCount = 500;

// Partial blocks at the left and right edges of a cropped row, at most one block of the
// largest sampling factor on each side.
constexpr int kCropSlackPixels = 2 * 4 * DCTSIZE;

constexpr J_COLOR_SPACE kRgb32Layout = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// libjpeg reports errors by a call that must not return: it jumps back to the decode.
struct ErrorExit {
    jpeg_error_mgr manager;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

ErrorExit &errorExitOf(j_common_ptr info) { return *reinterpret_cast<ErrorExit *>(info->err); }

[[noreturn]] void exitOnError(j_common_ptr info)
{
    info->err->format_message(info, errorExitOf(info).message);
    std::longjmp(errorExitOf(info).jump, 1);
}

// A warning (premature end of data, corrupt data) stops the decode: what follows is grey.
void exitOnWarning(j_common_ptr info, int level)
{
    if (level < 0)
        exitOnError(info);
}

void limitScans(j_common_ptr info)
{
    const auto *decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->progressive_mode && decompress->input_scan_number > kLargestScanCount) {
        std::snprintf(errorExitOf(info).message, JMSG_LENGTH_MAX, "more than %d scans", kLargestScanCount);
        std::longjmp(errorExitOf(info).jump, 1);
    }
}

struct Rows {
    uchar *image;
    qsizetype bytesPerLine;
    int width;
    int height;
    JSAMPLE *row;
    std::size_t rowBytes;
};

// Only plain data lives here, as a jump out of libjpeg skips every destructor on its way.
// False, with the reason in `message`, when the decode fails.
bool decodeRows(QByteArrayView jpeg, const Rows &rows, bool cmyk, char *message)
{
    jpeg_decompress_struct info{};
    ErrorExit error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = exitOnError;
    error.manager.emit_message = exitOnWarning;
    error.progress.progress_monitor = limitScans;
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_decompress(&info);
        std::memcpy(message, error.message, JMSG_LENGTH_MAX);
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &error.progress;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(jpeg.data()), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = cmyk ? JCS_CMYK : kRgb32Layout;
    jpeg_start_decompress(&info);
    // The crop starts at the left edge, so the first pixel of each row is the picture's.
    JDIMENSION left = 0;
    JDIMENSION width = JDIMENSION(rows.width);
    if (width < info.output_width)
        jpeg_crop_scanline(&info, &left, &width);
    if (std::size_t(width) * 4 > rows.rowBytes || info.output_height < JDIMENSION(rows.height)) {
        std::snprintf(error.message, JMSG_LENGTH_MAX, "unexpected crop of %u columns", unsigned(width));
        std::longjmp(error.jump, 1);
    }
    JSAMPROW row[1] = {rows.row};
    while (info.output_scanline < JDIMENSION(rows.height)) {
        uchar *line = rows.image + qsizetype(info.output_scanline) * rows.bytesPerLine;
        jpeg_read_scanlines(&info, row, 1);
        std::memcpy(line, rows.row, std::size_t(rows.width) * 4);
    }
    // The rows below are never read.
    jpeg_abort_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QImage DecodeJpegTopLeft(QByteArrayView jpeg, QSize size, bool cmyk, const QString &origin)
{
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        throw PictureError(QStringLiteral("out of memory for a JPEG picture"), origin);
    std::vector<JSAMPLE> row(std::size_t(size.width() + kCropSlackPixels) * 4);
    char message[JMSG_LENGTH_MAX] = {};
    if (!decodeRows(jpeg, {image.bits(), image.bytesPerLine(), size.width(), size.height(), row.data(), row.size()},
                    cmyk, message))
        throw PictureError(QStringLiteral("JPEG error: ") + QString::fromLocal8Bit(message), origin);
    return image;
}

} // namespace picture
