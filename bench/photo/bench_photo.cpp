// The record page on a database of 30,000 records (1,000 with LUMADEX_BENCH_SMALL) whose
// pictures are stored inside it, all of one small JPEG's bytes.
// ratio_open: pointing the cursors at the database's tables, binding its user fields and showing
// the first record with its picture, over raw SQLite preparing and stepping the statements that
// read that row and its picture's blob on an open connection, plus a direct decode.
// ratio_switch: the whole switch of the database list (catalogue, password, tables, the item
// list rewritten) and the first picture, over the same raw read.
// ratio_walk: stepping through every record with the page's navigator, each step showing its
// picture, over a raw SQLite walk that reads each row, its picture's blob and decodes it.
// rss_third_mb and rss_end_mb: the resident size after a third of the walk and at its end, so
// memory that grows with the records walked shows as a difference.

#include "bench/GuiBenchmarkMain.h"
#include "bench/RawSqlite.h"
#include "bench/SampleFile.h"
#include "bench/SideBySide.h"
#include "database/model/DataMod.h"
#include "database/model/PhotoDatabase.h"
#include "database/pages/DatabasePages.h"
#include "database/pages/PhotoSources.h"
#include "database/pages/RecordPage.h"
#include "platform/dataui/NavigatorBar.h"
#include "platform/db/Session.h"
#include "platform/picture/Picture.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StatusBar.h"
#include "tests/support/ProcessMemory.h"
#include "tests/support/RecordingLog.h"
#include "viewers/ViewWindows.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace {


int recordCount() { return qEnvironmentVariableIsSet("LUMADEX_BENCH_SMALL") ? 1000 : 30000; }

using bench::Connection;
using bench::Statement;

QByteArray smallJpeg()
{
    QImage image(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 2, y * 3, (x + y) % 256));
    return bench::EncodeJpeg(image, 85);
}

// The record page as the program has it, on the data file.
class Program final : public bench::RecordPageProgram {
public:
    explicit Program(bench::SampleFile &file)
        : RecordPageProgram(file)
        , pages({EditDBName, Button17, PagePhoto, TabGazou, TabKensaku, TabShinkiDB, TabSheet2}, log, STB, messages,
                dm, photo)
    {
        page.followSwitches(pages);
    }

    // Points the cursors at the database's tables, binds its user fields and shows its first
    // record with its picture, as a switch does once the catalogue has let it through.
    QSize open()
    {
        attachSample();
        page.ShowOpenedRecord();
        sources.DtPhoto.Sync();
        return page.RecordPicture().size();
    }
    // The whole switch as the database list makes it: catalogue, password, tables, item list.
    QSize switchTo()
    {
        if (!pages.SwitchDatabase(bench::kSampleDatabase))
            throw std::runtime_error("the database did not open");
        sources.DtPhoto.Sync();
        return page.RecordPicture().size();
    }

    QPushButton Button17;
    QTabWidget PagePhoto;
    QWidget TabKensaku, TabShinkiDB, TabSheet2;
    database::DatabasePages pages;
};

bench::SampleFile &photoFile()
{
    static bench::SampleFile file(recordCount(), smallJpeg());
    return file;
}

QSize decode(const void *bytes, int size)
{
    return picture::Picture::FromBlob(QByteArray(static_cast<const char *>(bytes), size)).Decode().size();
}

// The raw read of the first record and its picture that both opening benchmarks are held to.
QSize readFirstRaw(sqlite3 *db)
{
    Statement first(db, "SELECT * FROM \"Sample\" ORDER BY \"連番\" LIMIT 1");
    first.step();
    Statement blob(db, "SELECT \"画像\" FROM \"Sample_\" WHERE \"連番\"=?");
    sqlite3_bind_int(blob.get(), 1, sqlite3_column_int(first.get(), 0));
    blob.step();
    return decode(sqlite3_column_blob(blob.get(), 0), sqlite3_column_bytes(blob.get(), 0));
}

void openAgainstRawRead(benchmark::State &state, QSize (Program::*open)(), const char *ratioName)
{
    Program program(photoFile());
    Connection connection(photoFile().file());
    bench::SideBySide sides;
    for (auto _ : state) {
        sides.ours([&] { return (program.*open)(); });
        sides.baseline([&] { return readFirstRaw(connection.get()); });
    }
    sides.report(state, ratioName);
}

void BM_OpenAndShowFirstRecord(benchmark::State &state) { openAgainstRawRead(state, &Program::open, "ratio_open"); }

void BM_SwitchAndShowFirstRecord(benchmark::State &state)
{
    openAgainstRawRead(state, &Program::switchTo, "ratio_switch");
}

void BM_WalkEveryRecord(benchmark::State &state)
{
    Program program(photoFile());
    program.open();
    program.photo.setRecordPageReady(true);
    Connection connection(photoFile().file());
    sqlite3 *db = connection.get();
    Statement rows(db, "SELECT * FROM \"Sample\" ORDER BY \"連番\"");
    Statement blob(db, "SELECT \"画像\" FROM \"Sample_\" WHERE \"連番\"=?");
    const int records = recordCount();
    double rssThird = 0;
    double rssEnd = 0;
    bench::SideBySide sides;
    for (auto _ : state) {
        program.dm.TaPhoto.First();
        program.sources.DtPhoto.Sync();
        sides.ours([&] {
            for (int step = 1; step < records; ++step) {
                program.page.DBNavigator5->Next->click();
                if (step == records / 3)
                    rssThird = support::residentMb();
            }
            rssEnd = support::residentMb();
            return program.page.RecordPicture().size();
        });
        sides.baseline([&] {
            QSize size;
            while (rows.step()) {
                sqlite3_bind_int(blob.get(), 1, sqlite3_column_int(rows.get(), 0));
                blob.step();
                size = decode(sqlite3_column_blob(blob.get(), 0), sqlite3_column_bytes(blob.get(), 0));
                blob.reset();
            }
            rows.reset();
            return size;
        });
        if (program.dm.TaPhoto.FieldByName(database::kSerialField).AsInteger() != records)
            state.SkipWithError("the walk did not reach the last record");
    }
    sides.report(state, "ratio_walk");
    state.counters["rss_third_mb"] = rssThird;
    state.counters["rss_end_mb"] = rssEnd;
}

} // namespace

BENCHMARK(BM_OpenAndShowFirstRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchAndShowFirstRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkEveryRecord)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv) { return RunGuiBenchmarks(argc, argv); }
