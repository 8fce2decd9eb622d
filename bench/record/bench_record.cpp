// Recording one big page: the parser takes every link of a 16 MiB page holding 300,000
// distinct page addresses apart, makes each absolute, counts it to its host and lists it. The
// baseline is raw SQLite inserting the same rows into the same table and indexes in one
// transaction; ratio_record_page is ours over it.
//
// Taking a long picture list: a channel takes every waiting picture row, one assignment after
// another. The baseline is raw SQLite reading the waiting rows in order once and marking each
// started; ratio_pick_pictures is ours over it, and stays flat as the list grows.

#include "bench/FreshProgram.h"
#include "bench/GuiBenchmarkMain.h"
#include "bench/RawSqlite.h"
#include "bench/SideBySide.h"
#include "collect/lists/ListText.h"
#include "collect/lists/ListWriters.h"
#include "collect/lists/RunState.h"
#include "collect/settings/LmSettin.h"
#include "collect/web/Crawler.h"
#include "data/ShippedSchema.h"
#include "platform/db/Session.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <vector>

namespace {

constexpr QByteArrayView kPageUrl = "http://hosta/gallery/index.html";

bool small() { return qEnvironmentVariableIsSet("LUMADEX_BENCH_SMALL"); }

QByteArray linkOf(int i) { return "p/" + QByteArray::number(i).rightJustified(6, '0') + ".html"; }

// `links` distinct page links, with text between them, filled up to `size` bytes.
QByteArray makePage(int links, qsizetype size)
{
    QByteArray page = "<html><body>\n";
    page.reserve(size);
    for (int i = 0; i < links; ++i)
        page += "<a href=\"" + linkOf(i) + "\">item " + QByteArray::number(i) + "</a>\n";
    const QByteArray filler = "<p>more text to read</p>\n";
    while (page.size() + filler.size() <= size)
        page += filler;
    return page;
}

using bench::check;

// A new data file in `folder` with the shipped tables, opened raw as the program's engine sets it up.
sqlite3 *openNewDataFile(const QString &folder)
{
    {
        db::Session session(folder);
        session.setShippedSchema("Photo", data::shippedSchema());
        session.database("Photo");
    }
    sqlite3 *db = nullptr;
    check(sqlite3_open(QFile::encodeName(folder + "/Photo.sqlite").constData(), &db), db);
    check(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr), db);
    return db;
}

// The same rows, already absolute, inserted straight into a new data file's _Link table with
// one prepared statement in one transaction.
class RawInsert final {
public:
    RawInsert(const QString &folder, int links)
    {
        urls_.reserve(size_t(links));
        for (int i = 0; i < links; ++i)
            urls_.push_back("http://hosta/gallery/" + linkOf(i));
        db_ = openNewDataFile(folder);
        check(sqlite3_prepare_v2(db_,
                                 "INSERT INTO \"_Link\"(\"No\",\"Link\",\"URL\",\"Host\",\"Date\",\"Mode\",\"Comment\") "
                                 "VALUES(?,?,?,?,?,?,?)",
                                 -1, &insert_, nullptr),
              db_);
    }
    ~RawInsert()
    {
        sqlite3_finalize(insert_);
        sqlite3_close(db_);
    }
    RawInsert(const RawInsert &) = delete;
    RawInsert &operator=(const RawInsert &) = delete;

    int run()
    {
        check(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db_);
        for (size_t i = 0; i < urls_.size(); ++i) {
            sqlite3_bind_int(insert_, 1, int(i) + 1);
            sqlite3_bind_int(insert_, 2, 0);
            sqlite3_bind_text(insert_, 3, urls_[i].constData(), int(urls_[i].size()), SQLITE_STATIC);
            sqlite3_bind_text(insert_, 4, "hosta", 5, SQLITE_STATIC);
            sqlite3_bind_text(insert_, 5, date_.constData(), int(date_.size()), SQLITE_STATIC);
            sqlite3_bind_int(insert_, 6, 0);
            sqlite3_bind_text(insert_, 7, "----", 4, SQLITE_STATIC);
            check(sqlite3_step(insert_), db_);
            sqlite3_reset(insert_);
        }
        check(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr), db_);
        return int(urls_.size());
    }

private:
    std::vector<QByteArray> urls_;
    const QByteArray date_ = QDate::currentDate().startOfDay().toString("yyyy-MM-ddTHH:mm:ss.zzz").toUtf8();
    sqlite3 *db_ = nullptr;
    sqlite3_stmt *insert_ = nullptr;
};

int listedRows(collect::TDM3 &dm3)
{
    db::Table &links = dm3.TaLink3;
    links.Open();
    return links.RecordCount();
}

void BM_RecordPage(benchmark::State &state)
{
    const int links = small() ? 3'000 : 300'000;
    const qsizetype size = small() ? 160 * 1024 : 16 * 1024 * 1024;
    const QByteArray page = makePage(links, size);
    bench::SideBySide timing;
    for (auto _ : state) {
        QTemporaryDir raw;
        bench::FreshProgram ours;
        LumadexMain &program = ours.program();
        program.FormSetting().CheckJPEG()->setChecked(true);
        collect::RunState &run = program.RunState();
        run.FStartHost = "hosta";
        collect::CrawlChannel &channel = program.Crawler().Channels()[1];
        channel.grSource = page;
        channel.grURL = kPageUrl.toByteArray();
        channel.grHost = "hosta";
        channel.grLevel = 0;
        RawInsert baseline(raw.path(), links);

        timing.ours([&] {
            program.Crawler().Parser().ParsePage(1);
            return run.FFoundCount;
        });
        timing.baseline([&] { return baseline.run(); });
        if (listedRows(program.DM3()) != links || run.FFoundCount != links)
            state.SkipWithError("the page's links were not all listed");
    }
    timing.report(state, "ratio_record_page");
    state.counters["links"] = links;
    state.counters["page_mb"] = double(page.size()) / (1024.0 * 1024.0);
}

BENCHMARK(BM_RecordPage)->Iterations(1)->Unit(benchmark::kSecond);

QByteArray pictureOf(int i) { return "http://hosta/i/" + QByteArray::number(i).rightJustified(6, '0') + ".jpg"; }

// Raw SQLite over a data file of `count` waiting picture rows: each taken in No order, marked started.
class RawPick final {
public:
    RawPick(const QString &folder, int count)
    {
        db_ = openNewDataFile(folder);
        check(sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr), db_);
        sqlite3_stmt *insert = nullptr;
        check(sqlite3_prepare_v2(db_, "INSERT INTO \"_LinkIMG\"(\"No\",\"URL\",\"Host\",\"Mode\") VALUES(?,?,'hosta',0)",
                                 -1, &insert, nullptr),
              db_);
        for (int i = 1; i <= count; ++i) {
            const QByteArray url = pictureOf(i);
            sqlite3_bind_int(insert, 1, i);
            sqlite3_bind_text(insert, 2, url.constData(), int(url.size()), SQLITE_TRANSIENT);
            check(sqlite3_step(insert), db_);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        check(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr), db_);
    }
    ~RawPick() { sqlite3_close(db_); }
    RawPick(const RawPick &) = delete;
    RawPick &operator=(const RawPick &) = delete;

    int run()
    {
        sqlite3_stmt *select = nullptr;
        sqlite3_stmt *update = nullptr;
        check(sqlite3_prepare_v2(db_, "SELECT \"URL\" FROM \"_LinkIMG\" WHERE \"Mode\"=0 ORDER BY \"No\"", -1, &select,
                                 nullptr),
              db_);
        check(sqlite3_prepare_v2(db_, "UPDATE \"_LinkIMG\" SET \"Mode\"=1 WHERE \"URL\"=?", -1, &update, nullptr), db_);
        int taken = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            sqlite3_bind_text(update, 1, reinterpret_cast<const char *>(sqlite3_column_text(select, 0)),
                              sqlite3_column_bytes(select, 0), SQLITE_TRANSIENT);
            check(sqlite3_step(update), db_);
            sqlite3_reset(update);
            ++taken;
        }
        sqlite3_finalize(select);
        sqlite3_finalize(update);
        return taken;
    }

private:
    sqlite3 *db_ = nullptr;
};

void BM_PickPictures(benchmark::State &state)
{
    const int count = int(state.range(0));
    bench::SideBySide timing;
    for (auto _ : state) {
        QTemporaryDir raw;
        bench::FreshProgram ours;
        LumadexMain &program = ours.program();
        program.ListWriters().Batch([&] {
            for (int i = 1; i <= count; ++i)
                program.ListWriters().WritePictureRecord("hosta", pictureOf(i), collect::opInsert, core::mdNotVisited);
        });
        RawPick baseline(raw.path(), count);
        int taken = 0;
        timing.ours([&] {
            int no = 0;
            QByteArray url;
            while (program.Crawler().Machine().PickNextPicture(1, no, url))
                ++taken;
            return taken;
        });
        timing.baseline([&] { return baseline.run(); });
        if (taken != count)
            state.SkipWithError("not every picture row was taken");
    }
    timing.report(state, "ratio_pick_pictures");
    state.counters["rows"] = count;
}

BENCHMARK(BM_PickPictures)->Arg(small() ? 500 : 2'000)->Arg(small() ? 2'000 : 8'000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunGuiBenchmarks(argc, argv);
}
