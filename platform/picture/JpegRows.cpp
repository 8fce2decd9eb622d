#include "platform/picture/JpegRows.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>

#include <jpeglib.h>
#include <jerror.h>

namespace picture {
namespace {

// As TurboJPEG bounds a progressive picture's scans, so a crafted file cannot take minutes.
constexpr int kLargestScanCount = 500;

constexpr J_COLOR_SPACE kRgb32Layout = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

constexpr std::size_t kReadPieceBytes = 64 * 1024;
// After a skip the next segment's head is all that is sure to be wanted: comments and
// application data may follow one another for most of a file.
constexpr std::size_t kPieceAfterSkipBytes = 4 * 1024;

static_assert(kJpegMessageBytes == JMSG_LENGTH_MAX);

// Where libjpeg's errors and this file's own go: a message and a jump back to the call.
struct Failure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char *message;
};

[[noreturn]] void failWith(j_common_ptr info, const char *text)
{
    auto *failure = reinterpret_cast<Failure *>(info->err);
    std::snprintf(failure->message, kJpegMessageBytes, "%s", text);
    std::longjmp(failure->jump, 1);
}

[[noreturn]] void exitOnError(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    failWith(info, text);
}

void exitOnWarning(j_common_ptr info, int level)
{
    if (level < 0)
        exitOnError(info);
}

void limitScans(j_common_ptr info)
{
    const auto *decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->progressive_mode && decompress->input_scan_number > kLargestScanCount)
        failWith(info, "too many scans");
}

// Pieces of a JPEG read at offsets. A skip moves past what is not needed without reading it.
struct PieceSource {
    jpeg_source_mgr manager;
    const ReadAt *readAt;
    qint64 next;
    bool skipped;
    JOCTET piece[kReadPieceBytes];
};

void startSource(j_decompress_ptr) {}
void endSource(j_decompress_ptr) {}

boolean fillPiece(j_decompress_ptr info)
{
    auto *source = reinterpret_cast<PieceSource *>(info->src);
    qint64 got = 0;
    // The jump leaves only once the handler has ended, which a jump out of it would skip.
    char reason[kJpegMessageBytes] = {};
    try {
        got = (*source->readAt)(source->next, reinterpret_cast<char *>(source->piece),
                                qint64(source->skipped ? kPieceAfterSkipBytes : kReadPieceBytes));
    } catch (const std::exception &error) {
        std::snprintf(reason, sizeof reason, "%s", error.what());
    }
    if (reason[0] != '\0')
        failWith(reinterpret_cast<j_common_ptr>(info), reason);
    if (got <= 0) {
        // As libjpeg's own sources do at the end of the data: a warning, then an end marker.
        WARNMS(info, JWRN_JPEG_EOF);
        source->piece[0] = 0xff;
        source->piece[1] = JPEG_EOI;
        got = 2;
    }
    source->next += got;
    source->skipped = false;
    source->manager.next_input_byte = source->piece;
    source->manager.bytes_in_buffer = std::size_t(got);
    return TRUE;
}

void skipPieces(j_decompress_ptr info, long count)
{
    auto *source = reinterpret_cast<PieceSource *>(info->src);
    if (count <= 0)
        return;
    if (std::size_t(count) <= source->manager.bytes_in_buffer) {
        source->manager.next_input_byte += count;
        source->manager.bytes_in_buffer -= std::size_t(count);
        return;
    }
    source->next += count - qint64(source->manager.bytes_in_buffer);
    source->manager.bytes_in_buffer = 0;
    source->skipped = true;
}

// Everything one call needs, set up before its jump target; nothing in it owns a resource.
struct Call {
    jpeg_decompress_struct info;
    Failure failure;
    jpeg_progress_mgr progress;
    PieceSource source;
};

void prepare(Call &call, char *message)
{
    call.info.err = jpeg_std_error(&call.failure.manager);
    call.failure.manager.error_exit = exitOnError;
    call.failure.manager.emit_message = exitOnWarning;
    call.failure.message = message;
    call.progress.progress_monitor = limitScans;
}

// Inside the call's jump target.
void open(Call &call, const JpegInput &input)
{
    jpeg_create_decompress(&call.info);
    call.info.progress = &call.progress;
    if (input.readAt) {
        call.source.readAt = input.readAt;
        call.source.next = 0;
        call.source.skipped = false;
        call.source.manager.init_source = startSource;
        call.source.manager.fill_input_buffer = fillPiece;
        call.source.manager.skip_input_data = skipPieces;
        call.source.manager.resync_to_restart = jpeg_resync_to_restart;
        call.source.manager.term_source = endSource;
        call.source.manager.bytes_in_buffer = 0;
        call.source.manager.next_input_byte = nullptr;
        call.info.src = &call.source.manager;
    } else {
        jpeg_mem_src(&call.info, reinterpret_cast<const unsigned char *>(input.bytes.data()),
                     static_cast<unsigned long>(input.bytes.size()));
    }
    jpeg_read_header(&call.info, TRUE);
}

bool inks(const jpeg_decompress_struct &info)
{
    return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

// Runs `work` on the JPEG once its header is read, behind the call's jump target. `work` must
// make nothing that owns a resource: a jump out of libjpeg passes its destructors by.
template <typename Work>
bool guarded(const JpegInput &input, char *message, const Work &work)
{
    Call call{};
    prepare(call, message);
    if (setjmp(call.failure.jump) != 0) {
        jpeg_destroy_decompress(&call.info);
        return false;
    }
    open(call, input);
    work(call.info);
    jpeg_destroy_decompress(&call.info);
    return true;
}

} // namespace

bool ReadJpegFacts(const JpegInput &input, JpegFacts &facts, char *message)
{
    return guarded(input, message, [&facts](jpeg_decompress_struct &info) {
        facts.size = QSize(int(info.image_width), int(info.image_height));
        facts.cmyk = inks(info);
    });
}

bool DecodeJpegRows(const JpegInput &input, const JpegRowsWanted &wanted, char *message)
{
    return guarded(input, message, [&wanted](jpeg_decompress_struct &info) {
        info.out_color_space = wanted.cmyk ? JCS_CMYK : kRgb32Layout;
        info.scale_num = 1;
        info.scale_denom = unsigned(wanted.denominator);
        jpeg_start_decompress(&info);
        // Cut from the left edge, each row begins with the picture's first pixel.
        JDIMENSION left = 0;
        JDIMENSION width = JDIMENSION(wanted.size.width());
        if (width < info.output_width)
            jpeg_crop_scanline(&info, &left, &width);
        if (qsizetype(width) * 4 > wanted.rowBytes || info.output_height < JDIMENSION(wanted.size.height()))
            failWith(reinterpret_cast<j_common_ptr>(&info), "unexpected output size");
        JSAMPROW row[1] = {wanted.row};
        while (info.output_scanline < JDIMENSION(wanted.size.height())) {
            uchar *line = wanted.into + qsizetype(info.output_scanline) * wanted.bytesPerLine;
            jpeg_read_scanlines(&info, row, 1);
            std::memcpy(line, wanted.row, std::size_t(wanted.size.width()) * 4);
        }
        // Rows below those asked for are never read.
        jpeg_abort_decompress(&info);
    });
}

} // namespace picture
