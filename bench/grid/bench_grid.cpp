// "ﾃｰﾌﾞﾙ"'s filling of the thumbnail grid: 60 hits whose 4000 x 3000 JPEG pictures, about 3 MB
// each (smoother and smaller with LUMADEX_BENCH_SMALL), are stored inside the photo database,
// laid into stretched 100 x 100 cells.
// ratio_fill: FillMultiView over raw SQLite reading the 60 blobs on an open connection plus
// TurboJPEG decoding each at the smallest scale that covers 100 x 100. The record page is not
// on screen, so no full-size decode of the walk's last record follows the filling.
// ratio_refill: a second FillMultiView, its decodes kept by the page, over the same baseline.
// ratio_repaint: painting the whole filled grid over the same baseline. A repaint that changes
// what a cell holds, as a decode would, fails the run.

#include "bench/GuiBenchmarkMain.h"
#include "bench/RawSqlite.h"
#include "bench/SampleFile.h"
#include "bench/SideBySide.h"
#include "database/pages/SearchPage.h"
#include "kit/ExtArr.h"
#include "viewers/LmMulti.h"

#include <QCheckBox>
#include <QImage>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <turbojpeg.h>

#include <stdexcept>
#include <vector>

namespace {

constexpr QSize kPictureSize{4000, 3000};
constexpr QSize kCell{100, 100};
constexpr int kHits = database::SearchPage::kGridHits;

bool small() { return qEnvironmentVariableIsSet("LUMADEX_BENCH_SMALL"); }

using bench::Connection;
using bench::Statement;

// Ramps with grain: the grain is what makes a camera's picture weigh about 3 MB.
QByteArray cameraJpeg(int grain)
{
    QImage image(kPictureSize, QImage::Format_RGB32);
    quint32 noise = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int n = grain ? int(noise >> 24) % grain : 0;
            line[x] = qRgb((x / 16 + n) & 0xff, (y / 12 + n) & 0xff, ((x + y) / 28 + n) & 0xff);
        }
    }
    return bench::EncodeJpeg(image, 90);
}

// The frame's search grid, with the columns whose widths the page takes over.
QTableView *frameGrid(QWidget &TabKensaku)
{
    auto *grid = new QTableView(&TabKensaku);
    grid->setModel(new QStandardItemModel(0, 6, grid));
    (new QVBoxLayout(&TabKensaku))->addWidget(grid);
    return grid;
}

// The search page and the grid window as the program has them, the database open and
// searched, pictures stretched.
class Program final : public bench::RecordPageProgram {
public:
    explicit Program(bench::SampleFile &file)
        : RecordPageProgram(file)
        , FormMulti(log, messages)
        , placeholder(frameGrid(TabKensaku))
        , search(dm, file.session().database(database::kPhotoAlias), photo, page, FormMulti, messages, STB,
                 TabKensaku, *placeholder)
    {
        attachSample();
        search.BindUserFields(true);
        stretch.setChecked(true);
        search.setFileListStretch(&stretch);
        search.RunSearch();
        if (search.HitCount() != kHits)
            throw std::runtime_error("the search missed hits");
    }

    // The cells' pictures, each the kept decode.
    std::vector<QImage> cellPictures() const
    {
        std::vector<QImage> pictures;
        for (int k = 0; k < kHits; ++k)
            pictures.push_back(FormMulti.ArImage->GetCntrl(k)->picture());
        return pictures;
    }

    viewers::TFormMulti FormMulti;
    QCheckBox stretch;
    QWidget TabKensaku;
    QTableView *placeholder;
    database::SearchPage search;
};

bench::SampleFile &photoFile()
{
    static bench::SampleFile file(kHits, cameraJpeg(small() ? 0 : 16));
    return file;
}

// The baseline: each hit's blob read by its serial and decoded by TurboJPEG at the smallest
// scale that still covers a cell.
class RawFill final {
public:
    explicit RawFill(const QString &file)
        : connection_(file), blob_(connection_.get(), "SELECT \"画像\" FROM \"Sample_\" WHERE \"連番\"=?"),
          decoder_(tjInitDecompress())
    {
    }
    ~RawFill() { tjDestroy(decoder_); }

    qsizetype fill()
    {
        qsizetype bytes = 0;
        for (int serial = 1; serial <= kHits; ++serial) {
            sqlite3_bind_int(blob_.get(), 1, serial);
            blob_.step();
            bytes += decode(static_cast<const unsigned char *>(sqlite3_column_blob(blob_.get(), 0)),
                            sqlite3_column_bytes(blob_.get(), 0))
                         .sizeInBytes();
            blob_.reset();
        }
        return bytes;
    }

private:
    QImage decode(const unsigned char *jpeg, int size)
    {
        int width = 0, height = 0, subsampling = 0, colourspace = 0;
        if (tjDecompressHeader3(decoder_, jpeg, size, &width, &height, &subsampling, &colourspace) != 0)
            throw std::runtime_error(tjGetErrorStr2(decoder_));
        QSize scaled(width, height);
        for (int denominator : {2, 4, 8}) {
            const tjscalingfactor factor{1, denominator};
            const QSize smaller(TJSCALED(width, factor), TJSCALED(height, factor));
            if (smaller.width() < kCell.width() || smaller.height() < kCell.height())
                break;
            scaled = smaller;
        }
        QImage image(scaled, QImage::Format_RGB32);
        if (tjDecompress2(decoder_, jpeg, size, image.bits(), scaled.width(), int(image.bytesPerLine()),
                          scaled.height(), TJPF_BGRX, 0) != 0)
            throw std::runtime_error(tjGetErrorStr2(decoder_));
        return image;
    }

    Connection connection_;
    Statement blob_;
    tjhandle decoder_;
};

void reportPictures(benchmark::State &state, const Program &program)
{
    state.counters["picture_mb"] = double(photoFile().pictureBytes()) / (1024 * 1024);
    state.counters["cell_kb"] = double(program.cellPictures().front().sizeInBytes()) / 1024;
}

const int kIterations = small() ? 1 : 3;

// Argument 1: every round from the stored pictures (ratio_fill); 0: from the page's kept decodes.
void BM_FillGrid(benchmark::State &state)
{
    const bool cold = state.range(0) != 0;
    Program program(photoFile());
    RawFill raw(photoFile().file());
    // The first titles of a process pay for the fonts; the filling should not.
    program.search.FillMultiView();
    bench::SideBySide sides;
    for (auto _ : state) {
        // As after any write to the file, the page's picture cache starts empty.
        if (cold)
            photoFile().session().database(database::kPhotoAlias).afterWrite();
        sides.ours([&] {
            program.search.FillMultiView();
            return program.cellPictures().back().size();
        });
        sides.baseline([&] { return raw.fill(); });
        for (const QImage &picture : program.cellPictures())
            if (picture.isNull())
                state.SkipWithError("a cell was left empty");
    }
    sides.report(state, cold ? "ratio_fill" : "ratio_refill");
    reportPictures(state, program);
}
BENCHMARK(BM_FillGrid)->Arg(1)->Arg(0)->Iterations(kIterations)->Unit(benchmark::kMillisecond);

void BM_RepaintFilledGrid(benchmark::State &state)
{
    Program program(photoFile());
    RawFill raw(photoFile().file());
    program.search.FillMultiView();
    const std::vector<QImage> filled = program.cellPictures();
    QWidget &grid = *program.FormMulti.Scroll->widget();
    bench::SideBySide sides;
    for (auto _ : state) {
        sides.ours([&] { return grid.grab().size(); });
        sides.baseline([&] { return raw.fill(); });
    }
    const std::vector<QImage> painted = program.cellPictures();
    for (int k = 0; k < kHits; ++k)
        if (painted[size_t(k)].cacheKey() != filled[size_t(k)].cacheKey())
            state.SkipWithError("the repaint changed what a cell holds");
    sides.report(state, "ratio_repaint");
    reportPictures(state, program);
}
BENCHMARK(BM_RepaintFilledGrid)->Iterations(kIterations)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunGuiBenchmarks(argc, argv);
}
