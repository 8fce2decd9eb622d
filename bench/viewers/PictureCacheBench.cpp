// bench_picture_cache: the 60-cell grid filled through the picture cache against decoding
// every cell at its DCT scale, as a grid without a cache would on each refill.

#include "bench/SideBySide.h"
#include "platform/picture/Picture.h"
#include "tests/support/pictures/TestPictures.h"
#include "viewers/PictureCache.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kCells = 60;
constexpr QSize kCell{100, 100};

QSize pictureSize()
{
    return qEnvironmentVariable("LUMADEX_BENCH_SMALL") == QLatin1String("1") ? QSize(1600, 1200)
                                                                            : QSize(4000, 3000);
}

// Each cell its own key over the same bytes, so every cell is a decode of its own. Both fills
// give the pixels' bytes they handed out.
class Grid final {
public:
    Grid() : jpeg_(picture_test::Encode(picture_test::Gradient(pictureSize()), "JPG")) {}

    qsizetype fillThrough(viewers::PictureCache &cache) const
    {
        const viewers::PictureCache::Loader load = [this] {
            return picture::Picture::FromBlob(jpeg_);
        };
        qsizetype bytes = 0;
        for (int cell = 0; cell < kCells; ++cell)
            bytes += cache.picture(QString::number(cell), kCell, load).sizeInBytes();
        return bytes;
    }
    qsizetype decodeEach() const
    {
        qsizetype bytes = 0;
        for (int cell = 0; cell < kCells; ++cell)
            bytes += picture::Picture::FromBlob(jpeg_).DecodeScaled(kCell).sizeInBytes();
        return bytes;
    }

private:
    QByteArray jpeg_;
};

void reportKept(benchmark::State &state, const viewers::PictureCache &cache)
{
    state.counters["kept_kb_per_cell"] = double(cache.bytesUsed()) / kCells / 1024;
}

// A repaint after the first fill: every cell a hit.
void BM_GridRefill(benchmark::State &state)
{
    const Grid grid;
    viewers::PictureCache cache(qsizetype(256) << 20);
    grid.fillThrough(cache);
    bench::SideBySide timing;
    for (auto _ : state) {
        timing.ours([&] { return grid.fillThrough(cache); });
        timing.baseline([&] { return grid.decodeEach(); });
    }
    timing.report(state, "ratio_refill");
    reportKept(state, cache);
}
BENCHMARK(BM_GridRefill)->Unit(benchmark::kMillisecond);

// The first fill: every cell a miss, so the ratio is the cache's own cost over the decodes.
void BM_GridFirstFill(benchmark::State &state)
{
    const Grid grid;
    viewers::PictureCache cache(qsizetype(256) << 20);
    bench::SideBySide timing;
    for (auto _ : state) {
        cache.clear();
        timing.ours([&] { return grid.fillThrough(cache); });
        timing.baseline([&] { return grid.decodeEach(); });
    }
    timing.report(state, "ratio_first_fill");
    reportKept(state, cache);
}
BENCHMARK(BM_GridFirstFill)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
