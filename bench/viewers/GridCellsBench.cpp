// bench_grid_cells: the 60 cells of the thumbnail grid filled from large JPEGs, against a
// full-size decode per cell, the most a cell could otherwise hold. Reports time ratios and the
// bytes each cell keeps beside the full decode's.

#include "bench/SideBySide.h"
#include "platform/picture/Picture.h"
#include "tests/support/pictures/TestPictures.h"
#include "viewers/CellPicture.h"
#include "viewers/GridLayout.h"

#include <benchmark/benchmark.h>

namespace {

QSize pictureSize()
{
    return qEnvironmentVariable("LUMADEX_BENCH_SMALL") == QLatin1String("1") ? QSize(1600, 1200)
                                                                            : QSize(4000, 3000);
}

class Cells final {
public:
    Cells() : picture_(picture::Picture::FromBlob(
                  picture_test::Encode(picture_test::Gradient(pictureSize()), "JPG")))
    {
    }

    // Both give the bytes the 60 cells hold.
    qsizetype fill(bool stretch) const
    {
        qsizetype bytes = 0;
        for (int k = 0; k < viewers::kGridCells; ++k)
            bytes += viewers::KeptCellPicture(picture_, stretch).sizeInBytes();
        return bytes;
    }
    qsizetype decodeFull() const
    {
        qsizetype bytes = 0;
        for (int k = 0; k < viewers::kGridCells; ++k)
            bytes += picture_.Decode().sizeInBytes();
        return bytes;
    }

private:
    picture::Picture picture_;
};

void fillAgainstFullDecode(benchmark::State &state, bool stretch, const char *ratioName)
{
    const Cells cells;
    bench::SideBySide timing;
    qsizetype kept = 0;
    qsizetype full = 0;
    for (auto _ : state) {
        timing.ours([&] { return kept = cells.fill(stretch); });
        timing.baseline([&] { return full = cells.decodeFull(); });
    }
    timing.report(state, ratioName);
    state.counters["kept_kb_per_cell"] = double(kept) / viewers::kGridCells / 1024;
    state.counters["full_kb_per_cell"] = double(full) / viewers::kGridCells / 1024;
}

// Reduced to fit, through the DCT-scaled decode.
void BM_FillStretched(benchmark::State &state)
{
    fillAgainstFullDecode(state, true, "ratio_stretched");
}
BENCHMARK(BM_FillStretched)->Unit(benchmark::kMillisecond);

// The top left at full scale: the decode is the baseline's, the memory kept is not.
void BM_FillUnstretched(benchmark::State &state)
{
    fillAgainstFullDecode(state, false, "ratio_unstretched");
}
BENCHMARK(BM_FillUnstretched)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
