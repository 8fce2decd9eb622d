// bench_picture: the picture layer's JPEG decodes beside the plain ways of doing the same,
// both timed in the same iterations so each ratio holds on a noisy machine.

#include "bench/SideBySide.h"
#include "platform/picture/Picture.h"

#include <QBuffer>
#include <QImage>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <turbojpeg.h>

namespace {

constexpr int kPreviewEdge = 160;

QSize pictureSize()
{
    return qEnvironmentVariable("LUMADEX_BENCH_SMALL") == QLatin1String("1") ? QSize(1600, 1200)
                                                                            : QSize(4000, 3000);
}

// Smooth light with grain, so the entropy decoder has a photo's amount of work.
QByteArray photoLikeJpeg(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    std::minstd_rand grain(7);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int light = 40 + 160 * x / size.width();
            line[x] = qRgb(qBound(0, light + noise(grain), 255),
                           qBound(0, 200 - 150 * y / size.height() + noise(grain), 255),
                           qBound(0, (light + 120) / 2 + noise(grain), 255));
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return jpeg;
}

QImage fitPreview(const QImage &image)
{
    return image.scaled(kPreviewEdge, kPreviewEdge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void BM_Preview(benchmark::State &state)
{
    const QByteArray jpeg = photoLikeJpeg(pictureSize());
    const QSize preview = pictureSize().scaled(kPreviewEdge, kPreviewEdge, Qt::KeepAspectRatio);
    bench::SideBySide timing;
    for (auto _ : state) {
        timing.ours(
            [&] { return fitPreview(picture::Picture::FromBlob(jpeg).DecodeScaled(preview)); });
        timing.baseline([&] { return fitPreview(picture::Picture::FromBlob(jpeg).Decode()); });
    }
    timing.report(state, "ratio_preview");
}
BENCHMARK(BM_Preview)->Unit(benchmark::kMillisecond);

struct TjDestroy {
    void operator()(void *handle) const { tjDestroy(handle); }
};

// TurboJPEG as a caller would use it bare: one handle for all pictures, a fresh buffer for
// each, the same pixel layout as ours.
std::unique_ptr<unsigned char[]> decodeDirectly(tjhandle handle, const QByteArray &jpeg)
{
    const auto *data = reinterpret_cast<const unsigned char *>(jpeg.constData());
    const auto size = static_cast<unsigned long>(jpeg.size());
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    tjDecompressHeader3(handle, data, size, &width, &height, &subsampling, &colorspace);
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[size_t(width) * height * 4]);
    tjDecompress2(handle, data, size, pixels.get(), width, 0, height, TJPF_BGRX, 0);
    return pixels;
}

void BM_FullDecode(benchmark::State &state)
{
    const QByteArray jpeg = photoLikeJpeg(pictureSize());
    const std::unique_ptr<void, TjDestroy> handle(tjInitDecompress());
    bench::SideBySide timing;
    for (auto _ : state) {
        timing.ours([&] { return picture::Picture::FromBlob(jpeg).Decode(); });
        timing.baseline([&] { return decodeDirectly(handle.get(), jpeg); });
    }
    timing.report(state, "ratio_full_decode");
}
BENCHMARK(BM_FullDecode)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
